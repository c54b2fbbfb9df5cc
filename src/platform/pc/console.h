// The console the simulated PC talks to: input events, showing video memory, time, sound.
// The terminal backend serves users; the headless console serves tests.
#pragma once
#include <cstdint>

#include "platform/pc/keys.h"

struct ConsoleEvent {
  enum Kind : std::uint8_t { KeyPress, MouseButton, MouseMove };
  Kind kind = KeyPress;
  KeyWord key = 0;   // the key word; for MouseButton one of Key::MouseLeft/Right/Both
  int x = 0, y = 0;  // 1-based screen cell of the pointer, for mouse events
};

class Console {
 public:
  virtual ~Console() = default;
  // Waits for the next event; the frame is shown first.
  virtual ConsoleEvent ReadEvent() = 0;
  // True when an event is waiting (never blocks).
  virtual bool EventPending() = 0;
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
