// The mouse as the toolkit offers it: presence, the software text pointer and its position.
#pragma once
#include <cstdint>

bool MousePresent();
// Hiding and showing only set a flag, so nested hides and shows are harmless.
void HidePointer();
void ShowPointer();
// Shows the pointer again when a mouse is present (the closing step of every screen routine).
void ShowPointerIfMouse();
// Hides the pointer for a scope (a routine that writes to the screen) and shows it again, when a
// mouse is present, on every way out.
class HiddenPointer {
 public:
  HiddenPointer() { HidePointer(); }
  ~HiddenPointer() { ShowPointerIfMouse(); }
  HiddenPointer(const HiddenPointer&) = delete;
  HiddenPointer& operator=(const HiddenPointer&) = delete;
};
bool PointerVisible();
// Pointer position, 1-based screen coordinates.
int PointerX();
int PointerY();
void MovePointer(int x, int y);
// A software text pointer: the cell under it shows character ch in the attribute for the screen.
void SetTextPointer(std::uint8_t ch, std::uint8_t colorAttr, std::uint8_t monoAttr);
// A pointer that shows the cell under it in reversed colours (on), or the text pointer (off).
void SetPointerReversed(bool on);
