/*
 * Both helpers fork and let the child open the path itself, since a flock belongs to an open file
 * description and an inherited descriptor would share the parent's lock. LockHolder reports the
 * result over one pipe and keeps the child waiting on another; OtherProcessCanLock answers through
 * the exit status.
 */
#include "support/other_process.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

LockHolder::LockHolder(const std::string& path, int lockOperation) {
  int ready[2], release[2];
  if (pipe(ready) != 0 || pipe(release) != 0) throw std::runtime_error("pipe failed");
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    close(ready[0]);
    close(release[1]);
    int fd = open(path.c_str(), O_RDONLY);
    // Without LOCK_NB in lockOperation, this waits for a conflicting lock, and the parent's
    // constructor waits with it.
    char ok = fd >= 0 && flock(fd, lockOperation) == 0 ? 1 : 0;
    if (write(ready[1], &ok, 1) != 1) _exit(2);
    char c;
    [[maybe_unused]] ssize_t got = read(release[0], &c, 1);  // returns when the parent writes or ends
    _exit(0);
  }
  // With its own write end closed, the parent's read sees end of file if the child dies before
  // reporting.
  close(ready[1]);
  close(release[0]);
  release_ = release[1];
  char ok = 0;
  if (read(ready[0], &ok, 1) == 1) holding_ = ok == 1;
  close(ready[0]);
}

LockHolder::~LockHolder() {
  [[maybe_unused]] ssize_t written = write(release_, "x", 1);
  close(release_);
  int status;
  waitpid(pid_, &status, 0);
}

bool OtherProcessCanLock(const std::string& path, int lockOperation) {
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    int fd = open(path.c_str(), O_RDONLY);
    _exit(fd >= 0 && flock(fd, lockOperation | LOCK_NB) == 0 ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
