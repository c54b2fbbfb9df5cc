// The terminal's modes while the program runs (raw input, the alternate screen, mouse reports),
// and their restore on every way out: the destructor, exit(), and every signal whose default
// action ends the program (the hooks of platform/base/process_signals.h run after the restore).
// SIGTSTP gives the terminal back and stops the program; SIGCONT takes it again.
#pragma once
#include <memory>
#include <string>
#include <string_view>

class TerminalModes {
 public:
  // Remembers the modes of the terminal on fd in and installs the signal handlers; nothing when
  // in is not a terminal (error says why). Only one may exist at a time.
  static std::unique_ptr<TerminalModes> Take(int in, int out, std::string& error);
  ~TerminalModes();
  TerminalModes(const TerminalModes&) = delete;
  TerminalModes& operator=(const TerminalModes&) = delete;

  // Raw input (no echo, no signal or flow-control keys, no output processing), then the bytes
  // that set up the screen; undo are the bytes that take those settings back. When the program
  // had the terminal's foreground at the last Leave and has lost it since (a child made itself
  // the foreground and ended without giving it back), the foreground is taken back first.
  void Enter(std::string_view setup, std::string_view undo);
  // Replaces the set-up and undo bytes (a mode was added while running); the set-up bytes are
  // written again when the program continues after being stopped.
  void SetBytes(std::string_view setup, std::string_view undo);
  // Writes the undo bytes and gives back the original modes, remembering whether the program had
  // the terminal's foreground; safe to call when not entered.
  void Leave();
  bool entered() const;

  // True once after each change of the terminal's size (SIGWINCH).
  static bool TakeResize();
  // A descriptor that becomes readable when a signal wants the input loop's attention.
  int WakeFd() const;
  // Empties that descriptor.
  void DrainWake();
  // The terminal went away: give it back as far as possible and end as SIGHUP does.
  [[noreturn]] void Hangup();

 private:
  TerminalModes() = default;
};
