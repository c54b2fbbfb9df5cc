#include "screenfile/screen_primitives.h"

#include <algorithm>

#include "platform/pc/video.h"
#include "platform/toolkit/window.h"

VideoAdapter Adapter;

namespace {

constexpr std::uint8_t VgaMono = 7;
constexpr std::uint8_t VgaColor = 8;

// The column count of the current video mode, or 80 when it lies outside 40-132.
std::uint8_t ValidCols(int cols) { return static_cast<std::uint8_t>(cols < 40 || cols > 132 ? 80 : cols); }
// The row count from the BIOS's last-row byte plus one, or 25 when it lies outside 8-66.
std::uint8_t ValidRows(int rows) { return static_cast<std::uint8_t>(rows < 8 || rows > 66 ? 25 : rows); }

}  // namespace

void DetectVideo() {
  Adapter.VideoType = Video.color ? VgaColor : VgaMono;
  Adapter.ScreenCols = ValidCols(ScreenCols);
  Adapter.ScreenRows = ValidRows(ScreenRows);
}

Rect DrawingArea(const Document& doc, int x1, int y1, int x2, int y2) { return Rect{x1, y1, x2, y2}.Within(doc.Bounds()); }

void FillRegion(Document& doc, int x1, int y1, int x2, int y2, Cell c) { doc.Fill(DrawingArea(doc, x1, y1, x2, y2), c); }

void ScrollUpRegion(Document& doc, int x1, int y1, int x2, int y2, int n, Cell blank) {
  doc.ScrollUp(DrawingArea(doc, x1, y1, x2, y2), n, blank);
}

void ScrollDownRegion(Document& doc, int x1, int y1, int x2, int y2, int n, Cell blank) {
  doc.ScrollDown(DrawingArea(doc, x1, y1, x2, y2), n, blank);
}

void InsertCellsAt(Document& doc, int x, int y, int n, Cell c) {
  if (doc.Contains(x, y)) doc.InsertCells(x, y, doc.Cols(), n, c);
}

void DeleteCellsAt(Document& doc, int x, int y, int n, Cell blank) {
  if (doc.Contains(x, y)) doc.DeleteCells(x, y, doc.Cols(), n, blank);
}
