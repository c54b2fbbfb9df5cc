#include "screenfile/screen_primitives.h"

#include <algorithm>

#include "platform/pc/video.h"
#include "platform/toolkit/window.h"

VideoAdapter Adapter;

namespace {

constexpr std::uint8_t VgaMono = 7;
constexpr std::uint8_t VgaColor = 8;
constexpr std::uint16_t MonoSegment = 0xB000;
constexpr std::uint16_t ColorSegment = 0xB800;

// The current window's interior in absolute 1-based screen positions (the screen without one).
struct Edges {
  int left, top, right, bottom;
};
Edges CurrentEdges() {
  if (const Window* w = CurrentWindow()) return {w->X1(), w->Y1(), w->X2(), w->Y2()};
  return {1, 1, ScreenCols, ScreenRows};
}

// A window rectangle in absolute positions, cut at the window's edges; empty when x1 > x2 or y1 > y2.
struct Rect {
  int x1, y1, x2, y2;
  bool Empty() const { return x1 > x2 || y1 > y2; }
  int Height() const { return y2 - y1 + 1; }
};
Rect WindowRect(int x1, int y1, int x2, int y2) {
  const Edges e = CurrentEdges();
  return {std::max(x1 + e.left - 1, e.left), std::max(y1 + e.top - 1, e.top), std::min(x2 + e.left - 1, e.right),
          std::min(y2 + e.top - 1, e.bottom)};
}

std::uint16_t CellWord(std::uint8_t ch, std::uint8_t attr) { return static_cast<std::uint16_t>(attr << 8 | ch); }
std::uint16_t Blank() { return CellWord(' ', OutputAttr()); }

// Copies the cells of one absolute row from column from to column to, for the columns x1..x2.
void CopyRowCells(int fromRow, int toRow, int x1, int x2) {
  for (int x = x1; x <= x2; ++x) PutScreenCell(x, toRow, GetScreenCell(x, fromRow));
}
void BlankRow(int row, int x1, int x2) {
  for (int x = x1; x <= x2; ++x) PutScreenCell(x, row, Blank());
}

// The column count of the current video mode, or 80 when it lies outside 40-132.
std::uint8_t ValidCols(int cols) { return static_cast<std::uint8_t>(cols < 40 || cols > 132 ? 80 : cols); }
// The row count from the BIOS's last-row byte plus one, or 25 when it lies outside 8-66.
std::uint8_t ValidRows(int rows) { return static_cast<std::uint8_t>(rows < 8 || rows > 66 ? 25 : rows); }

}  // namespace

void DetectVideo() {
  Adapter.VideoType = Video.color ? VgaColor : VgaMono;
  Adapter.ScreenCols = ValidCols(ScreenCols);
  Adapter.ScreenRows = ValidRows(ScreenRows);
  const bool mono = Adapter.VideoType == 1 || Adapter.VideoType == 5 || Adapter.VideoType == 7 || Adapter.VideoType == 11;
  Adapter.VideoBuffer = mono ? MonoSegment : ColorSegment;
}

std::uint16_t GetScreenCell(int x, int y) {
  if (!OnScreen(x, y)) return 0;
  const Cell& c = Video.At(x, y);
  return CellWord(c.ch, c.attr);
}

void PutScreenCell(int x, int y, std::uint16_t cell) {
  if (OnScreen(x, y)) Video.At(x, y) = Cell{static_cast<std::uint8_t>(cell & 0xFF), static_cast<std::uint8_t>(cell >> 8)};
}

void FillRegion(int x1, int y1, int x2, int y2, std::uint8_t ch) {
  const Rect r = WindowRect(x1, y1, x2, y2);
  for (int y = r.y1; y <= r.y2; ++y)
    for (int x = r.x1; x <= r.x2; ++x) PutScreenCell(x, y, CellWord(ch, OutputAttr()));
}

void ScrollUpRegion(int x1, int y1, int x2, int y2, int n) {
  const Rect r = WindowRect(x1, y1, x2, y2);
  if (r.Empty()) return;
  if (n <= 0 || n >= r.Height()) n = r.Height();
  for (int y = r.y1; y + n <= r.y2; ++y) CopyRowCells(y + n, y, r.x1, r.x2);
  for (int y = r.y2 - n + 1; y <= r.y2; ++y) BlankRow(y, r.x1, r.x2);
}

void ScrollDownRegion(int x1, int y1, int x2, int y2, int n) {
  const Rect r = WindowRect(x1, y1, x2, y2);
  if (r.Empty()) return;
  if (n <= 0 || n >= r.Height()) n = r.Height();
  for (int y = r.y2; y - n >= r.y1; --y) CopyRowCells(y - n, y, r.x1, r.x2);
  for (int y = r.y1; y < r.y1 + n; ++y) BlankRow(y, r.x1, r.x2);
}

void InsertCellAt(int x, int y, std::uint8_t ch) {
  const Edges e = CurrentEdges();
  const int col = x + e.left - 1, row = y + e.top - 1;
  if (col < e.left || col > e.right || row < e.top || row > e.bottom) return;
  for (int c = e.right; c > col; --c) PutScreenCell(c, row, GetScreenCell(c - 1, row));
  PutScreenCell(col, row, CellWord(ch, OutputAttr()));
}

void DeleteCellAt(int x, int y) {
  const Edges e = CurrentEdges();
  const int col = x + e.left - 1, row = y + e.top - 1;
  if (col < e.left || col > e.right || row < e.top || row > e.bottom) return;
  for (int c = col; c < e.right; ++c) PutScreenCell(c, row, GetScreenCell(c + 1, row));
  PutScreenCell(e.right, row, Blank());
}
