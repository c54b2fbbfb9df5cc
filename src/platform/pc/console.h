// The console the simulated PC talks to: input events, showing video memory, time, sound.
// The terminal backend serves users; the headless console serves tests.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/pc/keys.h"

// Mouse buttons held, as ConsoleEvent::buttons counts them.
constexpr std::uint8_t LeftButton = 1, RightButton = 2;

struct ConsoleEvent {
  // MouseRelease comes when a button goes up; MouseMove while the pointer moves (with buttons
  // held, a drag).
  enum Kind : std::uint8_t { KeyPress, MouseButton, MouseMove, MouseRelease };
  Kind kind = KeyPress;
  // The key word; for MouseButton one of Key::MouseLeft/Right/Both and the wheel's four (with
  // Shift sideways), for MouseRelease the button that went up (Key::MouseLeft or Key::MouseRight).
  KeyWord key = 0;
  int x = 0, y = 0;  // 1-based screen cell of the pointer, for mouse events
  bool pasted = false;  // a key typed by a paste rather than at the keyboard
  // For mouse events: the buttons held after it (LeftButton | RightButton), and Shift held.
  std::uint8_t buttons = 0;
  bool shift = false;
  // Where the terminal reports the pointer in pixels: its pixel within the cell (0-based) and the
  // cell's size; cellHeight 0 when only the cell is known.
  int pixelX = 0, pixelY = 0;
  int cellWidth = 0, cellHeight = 0;
  bool unshown = false;  // a character code page 437 cannot show, typed as '?'

  // The half of its cell the pointer is on: 0 the upper, 1 the lower, -1 not known.
  int Half() const { return cellHeight <= 0 ? -1 : pixelY * 2 < cellHeight ? 0 : 1; }
};

class Console {
 public:
  virtual ~Console() = default;
  // Waits for the next event; the frame is shown first.
  virtual ConsoleEvent ReadEvent() = 0;
  // True when an event is waiting (never blocks).
  virtual bool EventPending() = 0;
  // Waits up to ms for an event without taking it: false when none came in that time (the frame is
  // shown first). A console that cannot wait so answers true at once.
  virtual bool WaitForEvent(unsigned ms) {
    (void)ms;
    return true;
  }
  // Shows video memory now (animations and music pause with the frame on screen).
  virtual void Present() = 0;
  virtual void Bell() = 0;
  virtual void Delay(unsigned ms) = 0;
  virtual std::uint64_t Milliseconds() = 0;
  virtual void Sound(unsigned hz) = 0;
  virtual void NoSound() = 0;
  virtual bool HasMouse() const = 0;
  virtual bool HasColor() const = 0;
  // Hands the terminal to a child program (cooked mode, normal screen, StartCursor) and takes it back.
  virtual void SuspendForChild() = 0;
  virtual void ResumeAfterChild() = 0;
  // While the terminal is handed to a child: remembers where its cursor stands, and puts it
  // back there (around the messages written after the child ends).
  virtual void SaveTerminalCursor() = 0;
  virtual void RestoreTerminalCursor() = 0;
};

// The console in use; set once by the program's entry or by a test.
Console& Con();
void SetConsole(Console* console);

// What brings video memory up to date before the screen is shown or input is awaited: the
// editor draws its view of the drawing there. Nothing is run when none is set.
void SetScreenUpdate(std::function<void()> update);
void UpdateScreen();
// Shows the screen now (at the pauses of animations and music): video memory brought up to
// date, then the frame.
void ShowFrame();

// The PC's services over the console in use.
void Delay(unsigned ms);
void Sound(unsigned hz);
void NoSound();
void Bell();

// Ends the program with a DOS exit code. Thrown, so every window, terminal mode and arena
// block is given back by its owner on the way out; caught by the entry point (and by tests).
struct ProgramHalt {
  int code;
};
[[noreturn]] void Halt(int code);
