#include "platform/host/recovery_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/base/fd_write.h"

namespace {

// Makes the directory (and its parents) owner-only when it is missing; true when it is one the
// store may use: a real directory of the user's, which nobody else may write into.
bool UsableDirectory(const std::string& dir, std::string& why) {
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(dir, ec))) {
    std::filesystem::create_directories(dir, ec);
    if (ec) {
      why = "cannot make " + dir;
      return false;
    }
    chmod(dir.c_str(), 0700);
  }
  struct stat st {};
  if (lstat(dir.c_str(), &st) != 0) {
    why = "cannot look at " + dir;
    return false;
  }
  if (S_ISLNK(st.st_mode)) why = dir + " is a link";
  else if (!S_ISDIR(st.st_mode)) why = dir + " is not a directory";
  else if (st.st_uid != geteuid()) why = dir + " is not yours";
  else if (st.st_mode & (S_IWGRP | S_IWOTH)) why = dir + " is open to others";
  return why.empty();
}

// How often a lock file that went away under the open is opened again.
constexpr int MaxRetries = 16;

// True when the name still stands for the open file: an editor that ends removes its lock file
// while it holds the lock, so a lock won on a file that is no longer there is worth nothing.
bool StillNamed(int fd, const std::string& path) {
  struct stat open {}, named {};
  return fstat(fd, &open) == 0 && lstat(path.c_str(), &named) == 0 && open.st_ino == named.st_ino &&
         open.st_dev == named.st_dev;
}

// Writes all of the bytes; false on a failure.
bool WriteFully(int fd, std::string_view bytes) { return WriteAll(fd, bytes); }

}  // namespace

std::unique_ptr<RecoveryStore> RecoveryStore::Open(const std::string& directory, std::string_view key, int firstSlot,
                                                   std::string& why) {
  why.clear();
  if (!UsableDirectory(directory, why)) return nullptr;
  const std::string base = directory + "/" + std::string(key) + "-";
  int retries = 0;
  for (int slot = firstSlot; slot < Slots; ++slot) {
    const std::string lock = base + std::to_string(slot) + ".lock";
    const int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      why = "cannot open " + lock;
      return nullptr;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {  // another editor has this slot
      close(fd);
      continue;
    }
    if (!StillNamed(fd, lock)) {  // its editor ended and took the file away meanwhile: try again
      close(fd);
      if (++retries > MaxRetries) {
        why = "cannot lock " + lock;
        return nullptr;
      }
      --slot;
      continue;
    }
    std::unique_ptr<RecoveryStore> store(new RecoveryStore);
    store->slot_ = slot;
    store->lockFd_ = fd;
    store->lockPath_ = lock;
    store->snapshot_ = base + std::to_string(slot) + ".snap";
    store->temporary_ = base + std::to_string(slot) + ".tmp";
    store->OpenSignalFile();
    return store;
  }
  why = "every slot is in use";
  return nullptr;
}

RecoveryStore::~RecoveryStore() {
  if (signalFd_ >= 0) {
    close(signalFd_);
    unlink(temporary_.c_str());
  }
  if (lockFd_ >= 0) {
    unlink(lockPath_.c_str());  // while the lock is held: see StillNamed
    close(lockFd_);
  }
}

void RecoveryStore::OpenSignalFile() {
  signalFd_ = open(temporary_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
}

bool RecoveryStore::Exists() const {
  struct stat st {};
  return lstat(snapshot_.c_str(), &st) == 0;
}

bool RecoveryStore::Read(std::string& bytes) const {
  const int fd = open(snapshot_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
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
  const std::string fresh = snapshot_ + ".new";
  const int fd = open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool written = WriteFully(fd, bytes) && fsync(fd) == 0;
  const bool closed = close(fd) == 0;
  if (written && closed && rename(fresh.c_str(), snapshot_.c_str()) == 0) return true;
  unlink(fresh.c_str());
  return false;
}

void RecoveryStore::Remove() { unlink(snapshot_.c_str()); }

void RecoveryStore::WriteFromSignal(std::span<const std::string_view> pieces) const {
  if (signalFd_ < 0) return;
  if (ftruncate(signalFd_, 0) != 0 || lseek(signalFd_, 0, SEEK_SET) != 0) return;
  for (std::string_view piece : pieces)
    if (!RawWrite(signalFd_, piece.data(), piece.size())) return;
  if (fsync(signalFd_) != 0) return;
  rename(temporary_.c_str(), snapshot_.c_str());
}
