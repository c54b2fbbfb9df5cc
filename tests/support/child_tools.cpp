/*
 * Helpers that change process-wide state and put it back: an environment variable or descriptor 2
 * is saved on construction and restored by the destructor. A function can also run in a forked
 * child, whose exit code comes back through waitpid.
 */
#include "support/child_tools.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "support/temp_dir.h"

std::string WriteScript(const std::string& path, const std::string& body) {
  {
    // The inner block closes the stream before the script can be run; Linux refuses to execute a
    // file still open for writing.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "#!/bin/sh\n" << body << "\n";
  }
  chmod(path.c_str(), 0755);
  return path;
}

ScopedEnv::ScopedEnv(const std::string& name, std::optional<std::string> value) : name_(name) {
  if (const char* old = std::getenv(name.c_str())) before_ = old;
  if (value) setenv(name.c_str(), value->c_str(), 1);
  else unsetenv(name.c_str());
}

ScopedEnv::~ScopedEnv() {
  if (before_) setenv(name_.c_str(), before_->c_str(), 1);
  else unsetenv(name_.c_str());
}

StderrCapture::StderrCapture() {
  char pattern[] = "/tmp/velmorStderrXXXXXX";
  int fd = mkstemp(pattern);
  if (fd < 0) throw std::runtime_error("mkstemp failed");
  path_ = pattern;
  saved_ = dup(STDERR_FILENO);
  dup2(fd, STDERR_FILENO);
  close(fd);
}

StderrCapture::~StderrCapture() {
  Take();
  unlink(path_.c_str());
}

std::string StderrCapture::Take() {
  if (saved_ >= 0) {
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    // Marks descriptor 2 as restored, so a second Take, or the destructor's, only reads the file
    // again.
    saved_ = -1;
  }
  return ReadHostFile(path_);
}

int RunInChildProcess(int (*body)()) {
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  // _exit skips the exit handlers and stream buffers inherited from the parent, which would
  // otherwise run or be flushed twice.
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
