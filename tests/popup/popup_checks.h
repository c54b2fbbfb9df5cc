// Checks on pop-ups read back from video memory.
#pragma once
#include <cstdint>
#include <string>

#include "platform/pc/arena.h"
#include "platform/pc/video.h"

namespace popup_checks {

// The first cell of rows from..to where two screens differ, as "x,y", or "" when they are alike.
inline std::string FirstDifference(const VideoMemory& a, const VideoMemory& b, int fromRow = 1,
                                   int toRow = ScreenRows) {
  for (int y = fromRow; y <= toRow; ++y)
    for (int x = 1; x <= ScreenCols; ++x)
      if (!(a.At(x, y) == b.At(x, y))) return std::to_string(x) + "," + std::to_string(y);
  return "";
}

// The first cell of the double-line frame (x1, y1)-(x2, y2) that is not a frame character in the
// attribute, or "". The top line between its corners (it holds the header) is not looked at, nor,
// with skipRight, the right line (a scroll bar).
inline std::string FrameProblem(int x1, int y1, int x2, int y2, std::uint8_t attr, bool skipRight = false) {
  auto bad = [&](int x, int y, std::uint8_t ch) {
    const Cell& c = Video.At(x, y);
    return c.ch != ch || c.attr != attr;
  };
  auto at = [](int x, int y) { return std::to_string(x) + "," + std::to_string(y); };
  if (bad(x1, y1, 0xC9)) return at(x1, y1);
  if (bad(x2, y1, 0xBB)) return at(x2, y1);
  if (bad(x1, y2, 0xC8)) return at(x1, y2);
  if (bad(x2, y2, 0xBC)) return at(x2, y2);
  for (int x = x1 + 1; x < x2; ++x)
    if (bad(x, y2, 0xCD)) return at(x, y2);
  for (int y = y1 + 1; y < y2; ++y) {
    if (bad(x1, y, 0xBA)) return at(x1, y);
    if (!skipRight && bad(x2, y, 0xBA)) return at(x2, y);
  }
  return "";
}

// The characters of screen row y, columns from..to.
inline std::string Chars(int y, int from, int to) {
  std::string s;
  for (int x = from; x <= to; ++x) s += static_cast<char>(Video.At(x, y).ch);
  return s;
}

// The first column of from..to on row y whose attribute is not attr, or 0.
inline int OtherAttr(int y, int from, int to, std::uint8_t attr) {
  for (int x = from; x <= to; ++x)
    if (Video.At(x, y).attr != attr) return x;
  return 0;
}

// Takes every free byte of the arena, so that the next window cannot be created.
inline void FillArena() {
  while (MaxAvail() > 0 && ArenaAlloc(MaxAvail())) {
  }
}

// A drawing in every cell of the editing area: characters and colours that change cell by cell.
inline void FillDrawing() {
  for (int y = 3; y <= ScreenRows; ++y)
    for (int x = 1; x <= ScreenCols; ++x)
      Video.At(x, y) = Cell{static_cast<std::uint8_t>('!' + (x * 7 + y) % 90), static_cast<std::uint8_t>(x + y * 3)};
}

}  // namespace popup_checks
