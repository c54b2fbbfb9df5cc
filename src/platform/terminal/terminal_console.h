// The console on a real terminal: keys and mouse from the terminal's input, video memory shown
// through the renderer, time from the monotonic clock, the speaker through ALSA.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/pc/console.h"
#include "platform/terminal/speaker_alsa.h"
#include "platform/terminal/term_input.h"
#include "platform/terminal/term_output.h"
#include "platform/terminal/terminal_modes.h"

// What the environment says about the terminal (TERM, COLORTERM, NO_COLOR).
struct TerminalTraits {
  bool color = true;      // colours can be shown
  bool trueColor = false; // 24-bit SGR colours can be shown
  bool colors256 = false; // xterm's 256 colours can be shown (TERM ends in 256color)
  bool xtermLike = true;  // mouse reports and the kitty keyboard query are understood
};
TerminalTraits TraitsFromEnvironment();

class TerminalConsole : public Console {
 public:
  // Takes over the terminal on standard input and output; nothing when they are not a terminal.
  static std::unique_ptr<TerminalConsole> Open(std::string& error);
  ~TerminalConsole() override;

  ConsoleEvent ReadEvent() override;
  bool EventPending() override;
  bool WaitForEvent(unsigned ms) override;
  void Present() override;
  void Bell() override;
  void Delay(unsigned ms) override;
  std::uint64_t Milliseconds() override;
  void Sound(unsigned hz) override;
  void NoSound() override;
  bool HasMouse() const override { return traits_.xtermLike; }
  bool HasColor() const override { return traits_.color; }
  void SuspendForChild() override;
  void ResumeAfterChild() override;
  void SaveTerminalCursor() override;
  void RestoreTerminalCursor() override;

 private:
  TerminalConsole(std::unique_ptr<TerminalModes> modes, TerminalTraits traits);
  void EnterModes();
  void AskMainCursorAgain();
  bool AwaitMainCursor();
  std::string SetupBytes() const;
  std::string UndoBytes() const;
  ColorMode Mode() const;
  void Pump(int timeoutMs);
  void Decode();
  void UsePixelMouse();
  void CheckSize();
  bool SizeChanged() const;
  void ApplySize();
  void Write(std::string_view bytes);
  void FlushBells();

  std::unique_ptr<TerminalModes> modes_;
  TerminalTraits traits_;
  TermDecoder decoder_;
  TermState shown_;
  std::deque<ConsoleEvent> events_;
  Speaker speaker_;
  std::uint64_t startMs_ = 0;
  std::uint64_t lastInputMs_ = 0;  // when the last input bytes arrived (for the ESC timeout)
  bool tooSmall_ = false;          // the size notice is up
  int terminalCols_ = ScreenCols, terminalRows_ = ScreenRows;  // the size last read, within the largest screen
  bool keyboardProtocol_ = false;  // the kitty keyboard protocol's disambiguation is pushed
  bool suspended_ = false;
  bool pixelMouseKnown_ = false;  // the terminal said it has SGR-Pixels
  bool pixelMouse_ = false;       // mouse reports come in pixels
  // The main screen's cursor when the program took the terminal (1-based), from the terminal's
  // answer; 0 until it came.
  int mainRow_ = 0, mainCol_ = 0;
  std::uint64_t cursorAskedMs_ = 0;  // when the main screen's cursor was asked
  int cellWidth_ = 0, cellHeight_ = 0;  // a cell's size in pixels; 0 while not known
  std::size_t pendingBells_ = 0;   // bells rung since the last frame, written with the next one
};

// The terminal console for the program's entry, or nothing (error says why).
std::unique_ptr<Console> MakeTerminalConsole(std::string& error);
