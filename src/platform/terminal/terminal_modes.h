// The terminal's modes while the program runs (raw input, the alternate screen, mouse reports),
// and their restore on every way out: the destructor, exit(), and every signal whose default
// action ends the program (the hooks of platform/base/process_signals.h run after the restore).
// SIGTSTP gives the terminal back and stops the program; SIGCONT takes it again.
#pragma once
#include <memory>
#include <string>
#include <string_view>

// Mouse reports in the SGR form: presses, releases, and motion only while a button is held
// (1002; never all motion, 1003, so a mouse that only moves makes the program write nothing).
constexpr std::string_view MouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
// Mouse reports in pixels (SGR-Pixels), for a terminal that has the mode.
constexpr std::string_view PixelMouseOn = "\x1b[?1016h";
// Every mouse mode the program may have set taken back, the pixel form first.
constexpr std::string_view MouseOff = "\x1b[?1016l\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l";
// The questions whether the terminal has SGR-Pixels (DECRQM) and how large a cell is in pixels.
constexpr std::string_view PixelMouseQuery = "\x1b[?1016$p\x1b[16t";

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
  // the foreground and ended without giving it back), the foreground is taken back first. first
  // goes out once before the set-up bytes (a query whose answer must find input raw).
  void Enter(std::string_view setup, std::string_view undo, std::string_view first = {});
  // Replaces the set-up and undo bytes (a mode was added while running); the set-up bytes are
  // written again when the program continues after being stopped.
  void SetBytes(std::string_view setup, std::string_view undo);
  // Writes the undo bytes and gives back the original modes, remembering whether the program had
  // the terminal's foreground; safe to call when not entered.
  void Leave();
  bool entered() const;

  // True once after each change of the terminal's size (SIGWINCH).
  static bool TakeResize();
  // True once after the program continued from a stop with the terminal taken again.
  static bool TakeContinued();
  // A descriptor that becomes readable when a signal wants the input loop's attention.
  int WakeFd() const;
  // Empties that descriptor.
  void DrainWake();
  // The terminal went away: give it back as far as possible and end as SIGHUP does.
  [[noreturn]] void Hangup();

 private:
  TerminalModes() = default;
};
