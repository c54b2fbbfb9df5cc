// A console without a terminal, for tests: scripted keys and mouse events, a virtual clock,
// and a record of bells, tones and frames.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/pc/console.h"

// Thrown by ReadEvent when the script has no events left, so a test never hangs.
struct ScriptExhausted {};

class HeadlessConsole : public Console {
 public:
  struct Tone {
    unsigned hz;  // 0 for a pause
    std::uint64_t ms;
    friend bool operator==(const Tone&, const Tone&) = default;
  };

  // A console of the given screen size (80x25 when not given), which it gives video memory.
  explicit HeadlessConsole(bool color = true, bool mouse = true, int cols = ScreenCols, int rows = ScreenRows);

  // Script building.
  HeadlessConsole& Keys(std::initializer_list<KeyWord> keys);
  HeadlessConsole& Key(KeyWord k);
  // Each byte of the text as a typed character key.
  HeadlessConsole& Type(const std::string& text);
  // Each byte of the text as a key typed by a paste; a line feed as Enter.
  HeadlessConsole& Paste(const std::string& text);
  // A key that arrives only when the virtual clock reaches ms: until then no event is pending, and
  // a program that waits for it waits until then.
  HeadlessConsole& KeyAt(std::uint64_t ms, KeyWord k);
  HeadlessConsole& Click(KeyWord button, int screenX, int screenY);
  HeadlessConsole& MoveMouse(int screenX, int screenY);
  // A drag: a button pressed at a cell (Shift held or not), the pointer moved with it held, the
  // button let go.
  HeadlessConsole& Press(KeyWord button, int screenX, int screenY, bool shift = false);
  HeadlessConsole& Drag(int screenX, int screenY);
  HeadlessConsole& Release(int screenX, int screenY);
  // The last mouse event scripted has its pointer on a pixel of its cell, cells being
  // cellWidth x cellHeight pixels (a terminal's SGR-Pixels report).
  // An event as a terminal's decoder gives it.
  HeadlessConsole& Event(const ConsoleEvent& e);
  HeadlessConsole& AtPixel(int pixelX, int pixelY, int cellWidth = 8, int cellHeight = 16);
  // The user does nothing for ms (on the virtual clock): a program waiting that long for input
  // finds none.
  HeadlessConsole& Idle(unsigned ms);
  // Runs an action when the program comes to read this point of the script (to prepare or
  // inspect the screen in the middle of a run).
  HeadlessConsole& Do(std::function<void()> action);
  // The terminal takes a new size when the program comes to read this point of the script: video
  // memory gets it, and the program lays its screen out anew at once, as on a real terminal.
  HeadlessConsole& Resize(int cols, int rows);
  std::size_t Pending() const { return script_.size(); }
  // Runs an action each time the program shows a frame itself (the pauses of animations and music).
  void OnPresent(std::function<void()> action) { onPresent_ = std::move(action); }

  ConsoleEvent ReadEvent() override;
  bool EventPending() override;
  bool WaitForEvent(unsigned ms) override;
  void Present() override {
    ++frames_;
    if (onPresent_) onPresent_();
  }
  void Bell() override { ++bells_; }
  void Delay(unsigned ms) override;
  // Each look at the clock finds it ms later than the last: the program's own work taking time.
  void WorkTakesTime(unsigned ms) { workMs_ = ms; }
  std::uint64_t Milliseconds() override { return now_ += workMs_; }
  void Sound(unsigned hz) override;
  void NoSound() override;
  bool HasMouse() const override { return mouse_; }
  bool HasColor() const override { return color_; }
  void SuspendForChild() override { ++suspends_; }
  void ResumeAfterChild() override { ++resumes_; }
  void SaveTerminalCursor() override { ++cursorSaves_; }
  void RestoreTerminalCursor() override { ++cursorRestores_; }

  int bells() const { return bells_; }
  int frames() const { return frames_; }
  int suspends() const { return suspends_; }
  int resumes() const { return resumes_; }
  int cursorSaves() const { return cursorSaves_; }
  int cursorRestores() const { return cursorRestores_; }
  std::uint64_t now() const { return now_; }
  // The tones played so far; a tone still sounding is closed at the current time.
  std::vector<Tone> Tones() const;

 private:
  struct Step {
    ConsoleEvent event;
    std::function<void()> action;
    std::uint64_t idleMs = 0;  // a stretch of no input, in place of an event
    std::uint64_t at = 0;      // the virtual time from which the event is there
  };
  static bool IsEvent(const Step& s) { return !s.action && s.idleMs == 0; }
  std::deque<Step> script_;
  std::function<void()> onPresent_;
  bool color_, mouse_;
  std::uint8_t held_ = 0;      // the buttons a scripted drag holds
  KeyWord heldKey_ = 0;        // the button pressed last
  int bells_ = 0, frames_ = 0, suspends_ = 0, resumes_ = 0, cursorSaves_ = 0, cursorRestores_ = 0;
  std::uint64_t now_ = 0;
  unsigned workMs_ = 0;
  std::vector<Tone> tones_;
  unsigned soundingHz_ = 0;
  std::uint64_t soundStart_ = 0;
  void CloseTone();
};
