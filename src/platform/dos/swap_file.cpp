#include "platform/dos/swap_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/base/process_signals.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/dos_names.h"

namespace {

constexpr int CreateFlags = O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
constexpr mode_t OwnerOnly = 0600;

// True when the name denotes the same file as the open descriptor.
bool NameIsFile(const std::string& path, int fd) {
  struct stat byName, byFd;
  return lstat(path.c_str(), &byName) == 0 && fstat(fd, &byFd) == 0 && byName.st_dev == byFd.st_dev &&
         byName.st_ino == byFd.st_ino;
}

// Takes an earlier file of the name out of the way: only a plain file that no other program
// holds locked is deleted. 0, or the DOS error that keeps the new file from being made.
int RemoveEarlierFile(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    // A file without read permission cannot be looked into; a plain one is still replaced.
    struct stat st;
    if (errno == EACCES && lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
      return unlink(path.c_str()) == 0 ? 0 : DosErrorFromErrno(errno);
    return errno == ELOOP ? DosError::AccessDenied : DosErrorFromErrno(errno);
  }
  struct stat st;
  int error = 0;
  if (fstat(fd, &st) != 0) error = DosErrorFromErrno(errno);
  else if (!S_ISREG(st.st_mode)) error = DosError::AccessDenied;
  else if (flock(fd, LOCK_EX | LOCK_NB) != 0) error = DosError::AccessDenied;
  else if (NameIsFile(path, fd) && unlink(path.c_str()) != 0) error = DosErrorFromErrno(errno);
  close(fd);
  return error;
}

// Moves count bytes with one system call after another (read or write), through interruptions:
// the number moved before the end of the file or an error.
template <class Byte, class Call>
std::size_t Transfer(Byte* data, std::size_t count, Call call) {
  std::size_t done = 0;
  while (done < count) {
    ssize_t n = call(data + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

// The swap file's host path while one exists, for the ending path: the memory image it holds is
// no use to anybody once the program has ended.
char livePath[4096] = {};
volatile std::sig_atomic_t pathSet = 0;

// Deletes the swap file when a signal ends the program. Async-signal-safe.
void RemoveOnEnding(int) {
  if (pathSet) unlink(livePath);
}

void NoteLivePath(const std::string& path) {
  pathSet = 0;
  if (path.size() >= sizeof livePath) return;
  std::memcpy(livePath, path.c_str(), path.size() + 1);
  pathSet = 1;
  AddEndingHook(RemoveOnEnding);
}

}  // namespace

std::unique_ptr<SwapFile> SwapFile::Create(std::string_view name, int& error) {
  std::string path;
  error = ResolveName(name, NameUse::Create, path);
  if (error != 0) return nullptr;
  int fd = open(path.c_str(), CreateFlags, OwnerOnly);
  if (fd < 0 && errno == EEXIST) {
    error = RemoveEarlierFile(path);
    if (error != 0) return nullptr;
    fd = open(path.c_str(), CreateFlags, OwnerOnly);
  }
  if (fd < 0) {
    error = DosErrorFromErrno(errno);
    return nullptr;
  }
  // The mode exactly, whatever the umask; then the lock that keeps other programs out.
  if (fchmod(fd, OwnerOnly) != 0 || flock(fd, LOCK_EX | LOCK_NB) != 0) {
    error = DosErrorFromErrno(errno);
    if (NameIsFile(path, fd)) unlink(path.c_str());
    close(fd);
    return nullptr;
  }
  NoteLivePath(path);
  return std::unique_ptr<SwapFile>(new SwapFile(fd, std::move(path)));
}

SwapFile::~SwapFile() {
  pathSet = 0;
  if (NameIsFile(hostPath_, fd_)) unlink(hostPath_.c_str());
  close(fd_);
}

bool SwapFile::Rewind() { return lseek(fd_, 0, SEEK_SET) == 0; }

std::size_t SwapFile::Write(const void* data, std::size_t count) {
  return Transfer(static_cast<const char*>(data), count, [this](const char* p, std::size_t n) { return write(fd_, p, n); });
}

std::size_t SwapFile::Read(void* data, std::size_t count) {
  return Transfer(static_cast<char*>(data), count, [this](char* p, std::size_t n) { return read(fd_, p, n); });
}

bool SwapFile::Commit() { return fsync(fd_) == 0; }
