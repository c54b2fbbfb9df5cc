#include "platform/host/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/process_signals.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/dos_names.h"

namespace {

using Step = ReplaceResult::Step;

// How many links are followed before the name counts as a loop (the kernel's own bound).
constexpr int MaxLinkHops = 40;
// The temporary file's name: short, so that it fits beside a name of any length.
constexpr char TemporaryPrefix[] = ".velmor-";
constexpr int TemporaryAttempts = 100;

// The temporary file being written, for the ending hook: a signal that ends the program removes
// it. Written with the ending signals held, read only by the hook.
struct Pending {
  volatile sig_atomic_t active = 0;
  int dirFd = -1;
  char name[32] = {};
};
Pending pending;

// The ending hook: removes the temporary file a signal interrupted. Async-signal-safe.
void RemovePendingTemporary(int) {
  if (pending.active) unlinkat(pending.dirFd, pending.name, 0);
  pending.active = 0;
}

// A descriptor closed at the end of its scope.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { Close(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Takes another descriptor, closing the one held.
  void Reset(int fd) {
    Close();
    fd_ = fd;
  }
  // Closes now; the close's own result (0, or -1 with errno).
  int Close() {
    int r = fd_ >= 0 ? ::close(fd_) : 0;
    fd_ = -1;
    return r;
  }

 private:
  int fd_;
};

// The entry a host path ends at once links are followed ("" and the DOS error on a failure);
// exists tells whether it is there, st what it is.
std::string FollowLinks(std::string path, bool& exists, struct stat& st, int& error) {
  for (int hops = 0;; ++hops) {
    if (lstat(path.c_str(), &st) != 0) {
      exists = false;
      if (errno == ENOENT) return path;  // a new file, or the file a dangling link names
      error = DosErrorFromErrno(errno);
      return {};
    }
    exists = true;
    if (!S_ISLNK(st.st_mode)) return path;
    if (hops == MaxLinkHops) {
      error = DosError::PathNotFound;
      return {};
    }
    std::vector<char> link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
    ssize_t n = readlink(path.c_str(), link.data(), link.size());
    if (n < 0 || static_cast<std::size_t>(n) >= link.size()) {
      error = n < 0 ? DosErrorFromErrno(errno) : DosError::PathNotFound;
      return {};
    }
    std::string target(link.data(), static_cast<std::size_t>(n));
    std::size_t slash = path.rfind('/');
    if (target.empty() || target[0] != '/') target = (slash == std::string::npos ? "" : path.substr(0, slash + 1)) + target;
    path = target;
  }
}

// A host path split into its directory ("." for none) and its last component.
void SplitHostPath(const std::string& path, std::string& dir, std::string& base) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    dir = ".";
    base = path;
  } else {
    dir = slash == 0 ? "/" : path.substr(0, slash);
    base = path.substr(slash + 1);
  }
}

// Opens the directory for making the temporary file in it and for flushing the rename.
int OpenDirectory(const std::string& dir) {
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Without read permission the directory can still be written; it is then not flushed.
  if (fd < 0 && errno == EACCES) fd = open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  return fd;
}

// Makes a new temporary file in the directory, owner-only, never through a link, and records it
// for the ending hook; its descriptor, or -1 with errno.
int MakeTemporary(int dirFd) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < TemporaryAttempts; ++attempt) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    unsigned tag = static_cast<unsigned>(getpid()) * 2654435761u ^ static_cast<unsigned>(now.tv_nsec) ^ (++counter * 40503u);
    EndingSignalsHeld held;
    std::snprintf(pending.name, sizeof pending.name, "%s%08x", TemporaryPrefix, tag);
    int fd = openat(dirFd, pending.name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      pending.dirFd = dirFd;
      pending.active = 1;
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

// Puts the ending hook that removes an interrupted temporary file in place, once.
void HookTemporaryRemoval() {
  static const bool added = AddEndingHook(RemovePendingTemporary);
  static_cast<void>(added);
}

// Throws the temporary file away.
void DropTemporary() {
  EndingSignalsHeld held;
  if (pending.active) unlinkat(pending.dirFd, pending.name, 0);
  pending.active = 0;
}

// The permission bits a new file gets: read and write as far as the umask allows.
mode_t NewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Writes all the bytes; 0 or errno.
int WriteAllBytes(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return ENOSPC;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

// A character device gets the bytes straight, through the file services.
ReplaceResult WriteToDevice(std::string_view name, std::string_view bytes) {
  DosFile file;
  file.Assign(name);
  if (int error = file.Rewrite(1)) {
    file.IoResult();
    return {Step::Start, error};
  }
  file.Write(bytes);
  // A failed write is still pending: the close then writes nothing more and reports it.
  int error = file.Close();
  file.IoResult();
  if (error != 0) return {Step::Write, error};
  return {};
}

// The checks an existing file must pass before it may be replaced, made on it opened for
// writing: may this program write it, is it not read-only, does no other program's lock keep
// it. The descriptor holds the sharing lock until the replacement is done.
int OpenForReplacing(const std::string& path, Fd& held) {
  int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return DosErrorFromErrno(errno);
  held.Reset(fd);
  struct stat st;
  if (fstat(fd, &st) != 0) return DosErrorFromErrno(errno);
  if (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0) return DosError::AccessDenied;
  return TakeSharingLock(fd, FileMode);
}

// Gives the bytes their place under the temporary file's name: renamed over the target, or with
// Keep put there only while the name is free. 0, or the errno of the failure.
int PutInPlace(int dirFd, const std::string& base, ExistingFile existing) {
  if (existing == ExistingFile::Replace)
    return renameat(dirFd, pending.name, dirFd, base.c_str()) == 0 ? 0 : errno;
  if (renameat2(dirFd, pending.name, dirFd, base.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without the non-replacing rename: a new link fails as well when the name is
  // taken, and the temporary name goes after it.
  if (linkat(dirFd, pending.name, dirFd, base.c_str(), 0) != 0) return errno;
  unlinkat(dirFd, pending.name, 0);
  return 0;
}

// The replacement once the name is a host path; writeDevice writes a character device.
ReplaceResult ReplaceHostPath(const std::string& host, std::string_view bytes, ExistingFile existing,
                              const std::function<ReplaceResult()>& writeDevice) {
  bool exists = false;
  struct stat st {};
  int error = 0;
  std::string target = FollowLinks(host, exists, st, error);
  if (error) return {Step::Start, error};
  if (existing == ExistingFile::Keep && (exists || target != host)) return {Step::Start, DosError::FileExists};
  if (exists && S_ISCHR(st.st_mode)) return writeDevice();
  if (exists && !S_ISREG(st.st_mode)) return {Step::Start, DosError::AccessDenied};

  Fd old;
  if (exists)
    if (int denied = OpenForReplacing(target, old)) return {Step::Start, denied};
  std::string dir, base;
  SplitHostPath(target, dir, base);
  Fd dirFd(OpenDirectory(dir));
  if (dirFd.get() < 0) return {Step::Start, errno == ENOENT ? DosError::PathNotFound : DosErrorFromErrno(errno)};
  HookTemporaryRemoval();
  Fd temporary(MakeTemporary(dirFd.get()));
  if (temporary.get() < 0) return {Step::Start, errno == ENOENT ? DosError::PathNotFound : DosErrorFromErrno(errno)};

  if (exists) {
    // Owner and group as they were where this program may set them; the permission bits after.
    if ((st.st_uid != geteuid() || st.st_gid != getegid()) && fchown(temporary.get(), st.st_uid, st.st_gid) != 0) {
      // Not allowed: the new file belongs to this program's user.
    }
    fchmod(temporary.get(), st.st_mode & 07777);
  } else {
    fchmod(temporary.get(), NewFileMode());
  }
  int failure = WriteAllBytes(temporary.get(), bytes);
  if (!failure && fsync(temporary.get()) != 0) failure = errno;
  if (temporary.Close() != 0 && !failure) failure = errno;
  if (failure) {
    DropTemporary();
    return {Step::Write, failure == EBADF ? DosError::InvalidHandle : DosError::DiskWriteError};
  }
  {
    EndingSignalsHeld held;
    if (int placeError = PutInPlace(dirFd.get(), base, existing)) {
      unlinkat(dirFd.get(), pending.name, 0);
      pending.active = 0;
      return {Step::Write, DosErrorFromErrno(placeError)};
    }
    pending.active = 0;
  }
  fsync(dirFd.get());  // the rename itself onto the disk; a directory that cannot be flushed is no failure
  return {};
}

// A character device named by its host path gets the bytes straight.
ReplaceResult WriteToHostDevice(const std::string& host, std::string_view bytes) {
  Fd device(open(host.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
  if (device.get() < 0) return {Step::Start, DosErrorFromErrno(errno)};
  fcntl(device.get(), F_SETFL, fcntl(device.get(), F_GETFL) & ~O_NONBLOCK);
  if (int failure = WriteAllBytes(device.get(), bytes)) return {Step::Write, DosErrorFromErrno(failure)};
  if (device.Close() != 0) return {Step::Write, DosErrorFromErrno(errno)};
  return {};
}

}  // namespace

ReplaceResult ReplaceFileContent(std::string_view name, std::string_view bytes) {
  std::string host;
  if (int error = ResolveName(name, NameUse::Create, host)) return {Step::Start, error};
  return ReplaceHostPath(host, bytes, ExistingFile::Replace, [&] { return WriteToDevice(name, bytes); });
}

ReplaceResult ReplaceHostFileContent(const std::string& hostPath, std::string_view bytes, ExistingFile existing) {
  if (hostPath.empty()) return {Step::Start, DosError::FileNotFound};
  return ReplaceHostPath(hostPath, bytes, existing, [&] { return WriteToHostDevice(hostPath, bytes); });
}
