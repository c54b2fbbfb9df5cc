/*
 * Defines the one shared screen; Reset hides the pointer but leaves color as it was.
 */
#include "platform/pc/video.h"

VideoMemory Video;

void VideoMemory::Reset(std::uint8_t attr) {
  for (auto& row : cells)
    for (auto& c : row) c = Cell{' ', attr};
  cursorX = cursorY = 1;
  cursorShape = CursorUnderline;
  iceColors = false;
  pointer = PointerView{};
}
