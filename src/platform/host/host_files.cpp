/*
 * Turns a name into a host path, and that path into either a failure kind or the file's bytes.
 * LookAtNamedFile and ReadNamedFile begin with the same steps, HostPathOf, stat and KindFailure,
 * so both judge a name by the same rules. The read then opens the file, runs KindFailure again on
 * the descriptor, takes the sharing lock and only then calls ReadToEnd. Once opened, the
 * descriptor is closed by OpenFile on whichever return is taken.
 */
#include "platform/host/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/dos/dos_files.h"
#include "platform/dos/dos_names.h"
#include "platform/dos/file_helpers.h"

namespace {

constexpr std::size_t BlockSize = 64 * 1024;

using Failure = HostFileRead::Failure;

// The failure a file's kind or size gives: none for an ordinary file within the bound.
Failure KindFailure(const struct stat& st, std::size_t maxBytes) {
  if (S_ISDIR(st.st_mode)) return Failure::IsDirectory;
  if (!S_ISREG(st.st_mode)) return Failure::NotRegular;
  // Comes after the kind tests because st_size is a content length only for a regular file here; a
  // size equal to maxBytes passes.
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) return Failure::TooLarge;
  return Failure::None;
}

HostFileRead Failed(Failure failure, std::string detail = {}) { return {{}, failure, std::move(detail)}; }

// The failure of a system call that opened or examined the name.
HostFileRead FailedWith(int error, Failure otherwise) {
  if (error == ENOENT || error == ENOTDIR) return Failed(Failure::NotFound);
  return Failed(otherwise, std::strerror(error));
}

// A descriptor closed at the end of its scope.
class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// The host path a name stands for; false when it can stand for none.
bool HostPathOf(std::string_view name, NameSpelling spelling, std::string& path) {
  if (name.empty()) return false;
  if (spelling == NameSpelling::Host) {
    path = std::string(name);
    // The path goes to the system through c_str(), which would stop at an embedded NUL and name a
    // different, shorter path.
    return path.find('\0') == std::string::npos;
  }
  return ResolveName(name, NameUse::Open, path) == DosError::None;
}

// Reads the open file to its end, within the bound.
HostFileRead ReadToEnd(int fd, std::size_t expected, std::size_t maxBytes) {
  HostFileRead read;
  // Only a hint from fstat: the loop runs until read returns 0, so a file that has since grown or
  // shrunk is still read to its real end.
  read.bytes.reserve(expected);
  std::uint8_t block[BlockSize];
  while (true) {
    const ssize_t n = ::read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      read.failed = Failure::ReadFailed;
      read.detail = std::strerror(errno);
      return read;
    }
    if (n == 0) return read;
    // Tested before the insert, so bytes never exceeds maxBytes. With a bound of 100000 and a file
    // grown to 120000, a first block of 65536 fits, the next 54464 would not, and the result is
    // TooLarge with no bytes.
    if (read.bytes.size() + static_cast<std::size_t>(n) > maxBytes) return Failed(Failure::TooLarge);
    read.bytes.insert(read.bytes.end(), block, block + n);
  }
}

}  // namespace

HostFileRead::Failure LookAtNamedFile(std::string_view name, NameSpelling spelling, std::size_t maxBytes) {
  std::string path;
  if (!HostPathOf(name, spelling, path)) return Failure::NotFound;
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return FailedWith(errno, Failure::CannotOpen).failed;
  return KindFailure(st, maxBytes);
}

HostFileRead ReadNamedFile(std::string_view name, NameSpelling spelling, std::size_t maxBytes) {
  std::string path;
  if (!HostPathOf(name, spelling, path)) return Failed(Failure::NotFound);
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return FailedWith(errno, Failure::CannotOpen);
  if (Failure kind = KindFailure(st, maxBytes); kind != Failure::None) return Failed(kind);
  OpenFile file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) return FailedWith(errno, Failure::CannotOpen);
  // Refills st from the descriptor, since the path may name another file by now; the size given to
  // ReadToEnd comes from here.
  if (fstat(file.get(), &st) != 0) return FailedWith(errno, Failure::CannotOpen);
  if (Failure kind = KindFailure(st, maxBytes); kind != Failure::None) return Failed(kind);
  if (RetryWhileLocked([&file] { return TakeSharingLock(file.get(), FileModeRead | ShareDenyNone); }) != 0)
    return Failed(Failure::Locked);
  return ReadToEnd(file.get(), static_cast<std::size_t>(st.st_size), maxBytes);
}

bool HostEntryExists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

bool IsHostDirectory(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string UserDirectory(const char* variable, const char* underHome) {
  const char* value = std::getenv(variable);
  // An empty or relative value counts as unset: "conf" with HOME "/home/u" and underHome ".config"
  // gives "/home/u/.config".
  if (value && value[0] == '/') return value;
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/') return "";
  return std::string(home) + "/" + underHome;
}
