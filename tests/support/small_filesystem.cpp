/*
 * A forked holder mounts a tmpfs in its own user and mount namespaces, reports "ok" or a reason
 * over one pipe, then blocks on a second. The mount lives as long as the holder does, so the
 * destructor ends it by closing that second pipe. The parent reaches the files through the
 * holder's root under /proc.
 */
#include "support/small_filesystem.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Writes text to a file of /proc; false when it cannot.
bool WriteProcFile(const char* path, const std::string& text) {
  int fd = open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  return ok;
}

// In the holder: a namespace of its own with the tmpfs mounted; "" or why it failed.
std::string MountInOwnNamespace(const std::string& mountPoint, std::size_t bytes) {
  // Both ids are read before unshare, because afterwards they show as the overflow id until the
  // maps are written.
  const uid_t uid = getuid();
  const gid_t gid = getgid();
  if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return std::string("unshare: ") + std::strerror(errno);
  // An unprivileged process may write gid_map only after setgroups is denied.
  WriteProcFile("/proc/self/setgroups", "deny");
  // For user 1000 the line is "0 1000 1": one id, with root inside standing for that user outside,
  // so files belong to the user running the test.
  if (!WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1\n")) return "uid_map";
  if (!WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1\n")) return "gid_map";
  // Nothing mounted here may reach the system's own mount namespace.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return std::string("private: ") + std::strerror(errno);
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  if (mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, options.c_str()) != 0)
    return std::string("mount: ") + std::strerror(errno);
  return "";
}

}  // namespace

SmallFilesystem::SmallFilesystem(const std::string& mountPoint, std::size_t bytes) {
  int ready[2], release[2];
  // Close-on-exec keeps programs started by a test from inheriting the release pipe's write end,
  // which would leave the holder waiting.
  if (pipe2(ready, O_CLOEXEC) != 0) return;
  if (pipe2(release, O_CLOEXEC) != 0) {
    close(ready[0]);
    close(ready[1]);
    return;
  }
  holder_ = fork();
  if (holder_ == 0) {
    close(ready[0]);
    close(release[1]);
    std::string why = MountInOwnNamespace(mountPoint, bytes);
    if (why.empty()) why = "ok";
    [[maybe_unused]] ssize_t n = write(ready[1], why.data(), why.size());
    close(ready[1]);
    char c;
    // Nothing is ever written here; the read returns 0 once the parent closes its end or dies.
    while (read(release[0], &c, 1) > 0) {
    }
    _exit(0);
  }
  close(ready[1]);
  close(release[0]);
  release_ = release[1];
  char buf[256];
  ssize_t n = read(ready[0], buf, sizeof buf);
  close(ready[0]);
  why_ = n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : "the holder ended";
  ok_ = why_ == "ok";
  path_ = "/proc/" + std::to_string(holder_) + "/root" + mountPoint;
}

SmallFilesystem::~SmallFilesystem() {
  // Must come before waitpid, since the holder exits only on this close.
  if (release_ >= 0) close(release_);
  if (holder_ > 0) {
    int status;
    waitpid(holder_, &status, 0);
  }
}

void SmallFilesystem::Fill(const std::string& name) const {
  int fd = open((path_ + "/" + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;
  std::vector<char> block(4096, 'f');
  // Whole blocks go first for speed; the loop ends when a write fails for lack of space.
  while (write(fd, block.data(), block.size()) > 0) {
  }
  // The last pages may hold less than a block.
  while (write(fd, block.data(), 1) > 0) {
  }
  close(fd);
}
