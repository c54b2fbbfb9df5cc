// The simulated PC's text-mode video memory: a screen of the terminal's size (80x25 at least) and
// the hardware cursor. Everything on screen lives here; a console backend only shows it.
#pragma once
#include <cstdint>
#include <vector>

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

class VideoMemory {
 public:
  VideoMemory() : cells_(static_cast<std::size_t>(ScreenCols) * ScreenRows, Cell{' ', 0x07}) {}

  int Cols() const { return cols_; }
  int Rows() const { return rows_; }
  // True when (x, y) is a 1-based position on the screen.
  bool Contains(int x, int y) const { return x >= 1 && x <= cols_ && y >= 1 && y <= rows_; }
  // Makes the screen cols x rows (within 80x25 and MaxScreenCols x MaxScreenRows): the cells both
  // sizes have keep their place, new ones are blank in attribute 7; the cursor stays where it was
  // (where the windows are laid out anew, the current one puts it back on the screen). False, and
  // nothing changes, for a size outside those bounds.
  bool SetSize(int cols, int rows);

  // The cell at 1-based screen column x and row y.
  Cell& At(int x, int y) { return cells_[Index(x, y)]; }
  const Cell& At(int x, int y) const { return cells_[Index(x, y)]; }
  // The cells of row y (1-based), Cols() of them.
  const Cell* Row(int y) const { return &cells_[Index(1, y)]; }
  // Blanks the whole screen in the given attribute and homes the cursor; the size stays.
  void Reset(std::uint8_t attr = 0x07);

  int cursorX = 1, cursorY = 1;  // 1-based screen position of the hardware cursor
  std::uint8_t cursorShape = CursorUnderline;
  bool color = true;  // false on a monochrome screen
  // Attribute bit 7 shows a bright background instead of blinking (the VGA's blink bit off: iCE
  // colours).
  bool iceColors = false;
  // The drawing's 16 colours, which the attributes of palette cells name.
  Palette palette = DefaultPalette;
  PointerView pointer;

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y - 1) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(x - 1);
  }
  int cols_ = ScreenCols, rows_ = ScreenRows;
  std::vector<Cell> cells_;
};

extern VideoMemory Video;

// True when (x, y) is a 1-based position on the screen in use.
inline bool OnScreen(int x, int y) { return Video.Contains(x, y); }
