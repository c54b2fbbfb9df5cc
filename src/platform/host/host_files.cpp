#include "platform/host/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t BlockSize = 64 * 1024;

using Failure = HostFileRead::Failure;

// The failure an ordinary file's kind or size gives: none for an ordinary file within the bound.
Failure KindFailure(const struct stat& st, std::size_t maxBytes) {
  if (S_ISDIR(st.st_mode)) return Failure::IsDirectory;
  if (!S_ISREG(st.st_mode)) return Failure::NotRegular;
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) return Failure::TooLarge;
  return Failure::None;
}

// The failure of a system call that opened or examined the name.
HostFileRead Failed(int error) {
  HostFileRead r;
  r.failed = error == ENOENT || error == ENOTDIR ? Failure::NotFound : Failure::Unreadable;
  if (r.failed == Failure::Unreadable) r.detail = std::strerror(error);
  return r;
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

}  // namespace

HostFileRead ReadWholeHostFile(const std::string& path, std::size_t maxBytes) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return Failed(errno);
  if (Failure kind = KindFailure(st, maxBytes); kind != Failure::None) return {{}, kind, {}};
  OpenFile file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) return Failed(errno);
  if (fstat(file.get(), &st) != 0) return Failed(errno);
  if (Failure kind = KindFailure(st, maxBytes); kind != Failure::None) return {{}, kind, {}};
  HostFileRead read;
  read.bytes.reserve(static_cast<std::size_t>(st.st_size));
  std::uint8_t block[BlockSize];
  while (true) {
    const ssize_t n = ::read(file.get(), block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Failed(errno);
    if (n == 0) return read;
    if (read.bytes.size() + static_cast<std::size_t>(n) > maxBytes) return {{}, Failure::TooLarge, {}};
    read.bytes.insert(read.bytes.end(), block, block + n);
  }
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
  if (value && value[0] == '/') return value;
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/') return "";
  return std::string(home) + "/" + underHome;
}
