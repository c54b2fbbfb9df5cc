// A program running on a pseudo-terminal behind the in-memory terminal emulator: tests write
// key sequences, read the screen and wait for the exit. Waits end when a condition holds; their
// bounds on time and output are only a safety net against a hung program.
#pragma once
#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "e2e/virtual_terminal.h"

struct PtyOptions {
  std::string program;
  std::vector<std::string> args;
  std::string term = "xterm-256color";
  std::string colorTerm = "truecolor";  // empty: COLORTERM unset
  std::vector<std::pair<std::string, std::string>> env;  // further variables for the program
  std::vector<std::string> unset;                         // variables the program must not see
  std::string directory;                                 // the program's working directory
  int cols = 80, rows = 25;
  std::string before;  // text on the terminal's main screen before the program starts
  long fileSizeLimit = -1;  // RLIMIT_FSIZE for the program in bytes (ulimit -f), -1 for none
};

// How the program ended.
struct ExitStatus {
  int code = -1;    // the exit code when it exited
  int signal = 0;   // the signal that ended it, else 0
};

class PtySession {
 public:
  explicit PtySession(const PtyOptions& options);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  VirtualTerminal& screen() { return vt_; }
  pid_t pid() const { return pid_; }
  // Writes bytes to the program as typed on the terminal.
  void Send(std::string_view bytes);
  // Feeds the program's output to the screen until the condition holds; false when the program
  // ended or the safety bound passed first (what says which, for the failure message).
  bool WaitFor(const std::function<bool(const VirtualTerminal&)>& condition, std::string* what = nullptr);
  bool WaitForText(std::string_view text);
  // Changes the terminal's size (the program gets SIGWINCH).
  void Resize(int cols, int rows);
  void Kill(int signal);
  // Feeds the output until the program ends and gives its status; nothing when it did not end
  // within the safety bound.
  std::optional<ExitStatus> WaitExit();
  // The terminal's modes (stty) as they are now, and as they were before the program started.
  termios Modes() const;
  const termios& ModesAtStart() const { return startModes_; }
  // Every byte the program wrote so far.
  const std::string& output() const { return output_; }
  // A picture of the screen for failure messages.
  std::string Dump() const;

 private:
  // Reads output for up to timeoutMs into the screen; false when the terminal side closed.
  bool PumpOnce(int timeoutMs);
  VirtualTerminal vt_;
  int master_ = -1;
  pid_t pid_ = -1;
  termios startModes_{};
  bool closed_ = false;
  std::string output_;
  std::optional<ExitStatus> status_;
};
