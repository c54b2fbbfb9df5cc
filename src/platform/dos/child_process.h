// Running another program: the environment it inherits, the child process and its wait, the
// interrupt keys while it runs, and the raw output to standard error beside it.
#pragma once
#include <csignal>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The value of a variable of the editor's environment ("" when it is not set).
std::string EnvironmentValue(std::string_view name);

// Starts the program at path (no search along PATH) with the arguments after its name, with the
// editor's environment and its terminal, and waits for it to end. 0 when it ran (its own exit
// code is not fetched), else the DOS error code of why it could not be started: 2 not found,
// 3 path not found, 5 access denied, 8 not enough memory, 11 not a program, ...
int RunChildProgram(const std::string& path, const std::vector<std::string>& args);

// Called in the editor's process once a child has started, before it is waited for; tests look
// at the editor's own memory and files then. An empty function removes it.
void SetChildStartedObserver(std::function<void()> observer);

// While it lives, Ctrl-C and Ctrl-\ (SIGINT and SIGQUIT) do nothing to this program; the
// handlers in force before are put back when it goes. Children still get the default action.
class InterruptKeysIgnored {
 public:
  InterruptKeysIgnored();
  ~InterruptKeysIgnored();
  InterruptKeysIgnored(const InterruptKeysIgnored&) = delete;
  InterruptKeysIgnored& operator=(const InterruptKeysIgnored&) = delete;

 private:
  struct sigaction previousInterrupt_ {};
  struct sigaction previousQuit_ {};
};

// Writes the bytes to standard error as they are (no buffering, nothing added).
void WriteStandardError(std::string_view bytes);
