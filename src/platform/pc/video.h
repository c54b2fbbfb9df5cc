// The simulated PC's text-mode video memory: 80x25 cells and the hardware cursor.
// Everything on screen lives here; a console backend only shows it.
#pragma once
#include <cstdint>

#include "platform/base/cell.h"
#include "platform/base/colour.h"
#include "platform/base/geometry.h"

// Cursor shape classes as the toolkit names them.
enum CursorClass : std::uint8_t {
  CursorUnderline = 0,  // the normal cursor; on a terminal its own default shape
  CursorHalfBlock = 1,
  CursorFullBlock = 2,
  CursorHidden = 3,
};

// The software mouse pointer as the renderer draws it over a cell, leaving video memory alone.
struct PointerView {
  bool visible = false;
  int x = 0, y = 0;  // 1-based screen position; (0, 0) until the mouse has reported one
  std::uint8_t ch = 4;
  std::uint8_t attr = 0x4F;
  // Shows the cell under it in reversed colours instead of ch in attr.
  bool reversed = false;
};

struct VideoMemory {
  Cell cells[ScreenRows][ScreenCols];
  int cursorX = 1, cursorY = 1;  // 1-based screen position of the hardware cursor
  std::uint8_t cursorShape = CursorUnderline;
  bool color = true;  // false on a monochrome screen
  // Attribute bit 7 shows a bright background instead of blinking (the VGA's blink bit off: iCE
  // colours).
  bool iceColors = false;
  // The drawing's 16 colours, which the attributes of palette cells name.
  Palette palette = DefaultPalette;
  PointerView pointer;

  // The cell at 1-based screen column x and row y.
  Cell& At(int x, int y) { return cells[y - 1][x - 1]; }
  const Cell& At(int x, int y) const { return cells[y - 1][x - 1]; }
  // Blanks the whole screen in the given attribute and homes the cursor.
  void Reset(std::uint8_t attr = 0x07);
};

extern VideoMemory Video;

// True when (x, y) is a 1-based screen position.
constexpr bool OnScreen(int x, int y) { return x >= 1 && x <= ScreenCols && y >= 1 && y <= ScreenRows; }
