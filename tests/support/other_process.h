// Another program touching a file: a child process that holds a flock until released, and a
// child that tries to take one.
#pragma once
#include <sys/types.h>

#include <string>

class LockHolder {
 public:
  // Forks a child that opens the host file and takes the lock (LOCK_EX or LOCK_SH).
  LockHolder(const std::string& path, int lockOperation);
  // Lets the child release the lock and end, and waits for it.
  ~LockHolder();
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;
  // True when the child holds the lock.
  bool holding() const { return holding_; }

 private:
  pid_t pid_ = -1;
  int release_ = -1;  // write end of the pipe the child waits on
  bool holding_ = false;
};

// True when another process could take the lock (LOCK_EX or LOCK_SH) at once.
bool OtherProcessCanLock(const std::string& path, int lockOperation);
