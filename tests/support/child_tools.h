// What tests of child programs need: small shell scripts to run, environment variables set for
// one test, and standard error caught while the program writes to it.
#pragma once
#include <optional>
#include <string>

// Writes an executable /bin/sh script with the body and gives its path.
std::string WriteScript(const std::string& path, const std::string& body);

// Sets (or, with nullopt, removes) an environment variable until the end of the scope.
class ScopedEnv {
 public:
  ScopedEnv(const std::string& name, std::optional<std::string> value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> before_;
};

// Sends standard error (descriptor 2) into a file until Take, which gives back what came.
class StderrCapture {
 public:
  StderrCapture();
  ~StderrCapture();
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;
  std::string Take();

 private:
  int saved_ = -1;
  std::string path_;
};

// The exit code of a forked child that ran body and ended with its result (-1 when it did not
// exit normally). The body must not return into the test framework.
int RunInChildProcess(int (*body)());
