// The terminal renderer: the bytes that show video memory on a terminal. Only what changed since
// the last frame is sent, with short cursor moves and SGR only where the attribute changes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/colour.h"
#include "platform/pc/video.h"

// How attributes are shown: the exact colours through 24-bit SGR (the 16 as the VGA's); the 16 ANSI
// colours with a 24-bit one as the nearest of xterm's 256; the 16 with a 24-bit one as the nearest
// of them; or the monochrome attributes through bold, underline, reverse and blink.
enum class ColorMode : std::uint8_t { TrueColor, Ansi256, Ansi16, Mono };

// A rendition as the renderer keeps it: colours and blink, or the monochrome flags
// (term_output.cpp).
using Rendition = std::int64_t;

// What the terminal is to show: the cells of a screen of any size (the mouse pointer drawn in)
// and the cursor.
struct TermFrame {
  TermFrame() : TermFrame(ScreenCols, ScreenRows) {}
  TermFrame(int cols, int rows, Cell fill = Cell{' ', 0x07})
      : cols(cols), rows(rows), cells(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows), fill) {}
  // The cell at 1-based column x and row y.
  Cell& At(int x, int y) { return cells[Index(x, y)]; }
  const Cell& At(int x, int y) const { return cells[Index(x, y)]; }
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y - 1) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(x - 1);
  }

  int cols, rows;
  std::vector<Cell> cells;  // row by row
  int cursorX = 1, cursorY = 1;  // 1-based
  std::uint8_t cursorShape = CursorUnderline;
  bool iceColors = false;  // attribute bit 7 is a bright background, not blinking
  Palette palette = DefaultPalette;  // the colours the attributes name
  friend bool operator==(const TermFrame&, const TermFrame&) = default;
};

// The frame video memory shows: its cells, the pointer over its cell, and the cursor.
TermFrame ComposeFrame(const VideoMemory& video);

// What the renderer knows of the terminal after the bytes it produced were written.
struct TermState {
  bool known = false;  // false: nothing is known; the next frame repaints everything
  TermFrame frame;     // the frame on the terminal
  Rendition sgr = -1;  // the rendition SGR last set (see term_output.cpp), -1 unknown
  int shape = -1;      // the cursor class last set by DECSCUSR (0-2), -1 unknown
  bool visible = true; // whether DECTCEM shows the cursor
  int row = 1;         // the terminal's cursor row
  int col = 0;         // the terminal's cursor column, 0 when not known (after the last one)
  // Whether DECSC may hold a place and rendition within a frame: the terminal's saved cursor is
  // not needed otherwise (where the alternate screen shares it with the main screen, the console
  // knows where to put the cursor back when it leaves).
  bool savedCursorFree = false;
};

// The bytes that change the terminal from what shown says to next; shown then describes next.
// fullRepaint (or an unknown state, a frame of another size, or a change between blinking and iCE
// colours) clears the terminal and sends every cell.
std::string RenderFrame(TermState& shown, const TermFrame& next, ColorMode mode, bool fullRepaint = false);

// The bytes of the notice shown while the terminal is smaller than 80x25, for a terminal of
// cols x rows cells. The terminal state is unknown afterwards.
std::string RenderSizeNotice(int cols, int rows);
