#include "platform/host/recovery_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/base/fd_write.h"

namespace {

// Makes the directory (and its parents) owner-only when it is missing, and opens it without
// following a link; the open directory when it is one the store may use: a real directory of the
// user's, which nobody else may write into. -1, and why, otherwise.
int OpenUsableDirectory(const std::string& dir, std::string& why) {
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(dir, ec))) {
    std::filesystem::create_directories(dir, ec);
    if (ec) {
      why = "cannot make " + dir;
      return -1;
    }
    chmod(dir.c_str(), 0700);
  }
  struct stat st {};
  if (lstat(dir.c_str(), &st) != 0) {
    why = "cannot look at " + dir;
    return -1;
  }
  if (S_ISLNK(st.st_mode)) {
    why = dir + " is a link";
    return -1;
  }
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  // The checks are made on the open directory itself, so one swapped since the look above is
  // judged as it is.
  if (fd < 0 || fstat(fd, &st) != 0) why = fd < 0 && errno == ENOTDIR ? dir + " is not a directory" : "cannot open " + dir;
  else if (!S_ISDIR(st.st_mode)) why = dir + " is not a directory";
  else if (st.st_uid != geteuid()) why = dir + " is not yours";
  else if (st.st_mode & (S_IWGRP | S_IWOTH)) why = dir + " is open to others";
  if (why.empty()) return fd;
  if (fd >= 0) close(fd);
  return -1;
}

// How often a lock file that went away under the open is opened again.
constexpr int MaxRetries = 16;

// True when the name in the directory still stands for the open file: an editor that ends removes
// its lock file while it holds the lock, so a lock won on a file that is no longer there is worth
// nothing.
bool StillNamed(int fd, int dirFd, const std::string& name) {
  struct stat open {}, named {};
  return fstat(fd, &open) == 0 && fstatat(dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         open.st_ino == named.st_ino && open.st_dev == named.st_dev;
}

// Writes all of the bytes; false on a failure.
bool WriteFully(int fd, std::string_view bytes) { return WriteAll(fd, bytes); }

}  // namespace

std::unique_ptr<RecoveryStore> RecoveryStore::Open(const std::string& directory, std::string_view key, int firstSlot,
                                                   std::string& why) {
  why.clear();
  const int dirFd = OpenUsableDirectory(directory, why);
  if (dirFd < 0) return nullptr;
  const std::string base = std::string(key) + "-";
  int retries = 0;
  for (int slot = firstSlot; slot < Slots; ++slot) {
    const std::string lock = base + std::to_string(slot) + ".lock";
    const int fd = openat(dirFd, lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      why = "cannot open " + directory + "/" + lock;
      close(dirFd);
      return nullptr;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {  // another editor has this slot
      close(fd);
      continue;
    }
    if (!StillNamed(fd, dirFd, lock)) {  // its editor ended and took the file away meanwhile: try again
      close(fd);
      if (++retries > MaxRetries) {
        why = "cannot lock " + directory + "/" + lock;
        close(dirFd);
        return nullptr;
      }
      --slot;
      continue;
    }
    std::unique_ptr<RecoveryStore> store(new RecoveryStore);
    store->slot_ = slot;
    store->dirFd_ = dirFd;
    store->lockFd_ = fd;
    store->lockName_ = lock;
    store->snapshotName_ = base + std::to_string(slot) + ".snap";
    store->temporaryName_ = base + std::to_string(slot) + ".tmp";
    store->snapshot_ = directory + "/" + store->snapshotName_;
    store->OpenSignalFile();
    return store;
  }
  why = "every slot is in use";
  close(dirFd);
  return nullptr;
}

RecoveryStore::~RecoveryStore() {
  if (signalFd_ >= 0) {
    close(signalFd_);
    unlinkat(dirFd_, temporaryName_.c_str(), 0);
  }
  if (lockFd_ >= 0) {
    unlinkat(dirFd_, lockName_.c_str(), 0);  // while the lock is held: see StillNamed
    close(lockFd_);
  }
  if (dirFd_ >= 0) close(dirFd_);
}

void RecoveryStore::OpenSignalFile() {
  signalFd_ = openat(dirFd_, temporaryName_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
}

bool RecoveryStore::Exists() const {
  struct stat st {};
  return fstatat(dirFd_, snapshotName_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

std::int64_t RecoveryStore::WrittenAt() const {
  struct stat st {};
  if (fstatat(dirFd_, snapshotName_.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return -1;
  return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

bool RecoveryStore::Read(std::string& bytes) const {
  const int fd = openat(dirFd_, snapshotName_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  const bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) <= MaxBytes;
  bytes.clear();
  if (ok) {
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
  }
  close(fd);
  return ok;
}

bool RecoveryStore::Write(std::string_view bytes) {
  const std::string fresh = snapshotName_ + ".new";
  const int fd = openat(dirFd_, fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool written = WriteFully(fd, bytes) && fsync(fd) == 0;
  const bool closed = close(fd) == 0;
  if (written && closed && renameat(dirFd_, fresh.c_str(), dirFd_, snapshotName_.c_str()) == 0) return true;
  unlinkat(dirFd_, fresh.c_str(), 0);
  return false;
}

void RecoveryStore::LeaveFromSignal() {
  if (signalFd_ >= 0) {
    close(signalFd_);
    signalFd_ = -1;
    unlinkat(dirFd_, temporaryName_.c_str(), 0);
  }
  if (lockFd_ >= 0) {
    unlinkat(dirFd_, lockName_.c_str(), 0);  // while the lock is held: see StillNamed
    close(lockFd_);
    lockFd_ = -1;
  }
}

void RecoveryStore::Remove() { unlinkat(dirFd_, snapshotName_.c_str(), 0); }

void RecoveryStore::WriteFromSignal(std::span<const std::string_view> pieces) const {
  if (signalFd_ < 0) return;
  if (ftruncate(signalFd_, 0) != 0 || lseek(signalFd_, 0, SEEK_SET) != 0) return;
  for (std::string_view piece : pieces)
    if (!RawWrite(signalFd_, piece.data(), piece.size())) return;
  if (fsync(signalFd_) != 0) return;
  renameat(dirFd_, temporaryName_.c_str(), dirFd_, snapshotName_.c_str());
}
