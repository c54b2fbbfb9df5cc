/*
 * Forwards the PC's services to one program-wide console, held by pointer and not owned, and keeps
 * the hook that brings video memory up to date.
 */
#include "platform/pc/console.h"

#include <utility>

namespace {
Console* current = nullptr;
std::function<void()> screenUpdate;
}

// SetConsole must have run first, as current starts out null.
Console& Con() { return *current; }
void SetConsole(Console* console) { current = console; }

void SetScreenUpdate(std::function<void()> update) { screenUpdate = std::move(update); }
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
