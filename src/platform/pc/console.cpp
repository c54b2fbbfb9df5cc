/*
 * Passes the PC's services on to one console held by plain pointer and not owned here; SetConsole
 * must come before the first of them, while the screen update hook may stay null.
 */
#include "platform/pc/console.h"

namespace {
Console* current = nullptr;
void (*screenUpdate)() = nullptr;
}

Console& Con() { return *current; }
void SetConsole(Console* console) { current = console; }

void SetScreenUpdate(void (*update)()) { screenUpdate = update; }
void UpdateScreen() {
  if (screenUpdate) screenUpdate();
}
void ShowFrame() {
  UpdateScreen();
  current->Present();
}

void Delay(unsigned ms) { current->Delay(ms); }
void Sound(unsigned hz) { current->Sound(hz); }
void NoSound() { current->NoSound(); }
void Bell() { current->Bell(); }

void Halt(int code) { throw ProgramHalt{code}; }
