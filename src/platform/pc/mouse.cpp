/*
 * Changes only the pointer record in Video and draws nothing; the renderer puts the pointer over
 * the cells.
 */
#include "platform/pc/mouse.h"

#include "platform/pc/console.h"
#include "platform/pc/video.h"

bool MousePresent() { return Con().HasMouse(); }
void HidePointer() { Video.pointer.visible = false; }
void ShowPointer() { Video.pointer.visible = MousePresent(); }
void ShowPointerIfMouse() {
  if (MousePresent()) ShowPointer();
}
bool PointerVisible() { return Video.pointer.visible; }
int PointerX() { return Video.pointer.x; }
int PointerY() { return Video.pointer.y; }

void MovePointer(int x, int y) {
  // A position off the screen, such as (0, 5), leaves the pointer where it was.
  if (!OnScreen(x, y)) return;
  Video.pointer.x = x;
  Video.pointer.y = y;
}

void SetTextPointer(std::uint8_t ch, std::uint8_t colorAttr, std::uint8_t monoAttr) {
  Video.pointer.ch = ch;
  // Chosen at the call: a later change of Video.color does not alter it.
  Video.pointer.attr = Video.color ? colorAttr : monoAttr;
  Video.pointer.reversed = false;
}

void SetPointerReversed(bool on) { Video.pointer.reversed = on; }
