#include "screenfile/screen_primitives.h"

#include <algorithm>

#include "platform/pc/video.h"
#include "platform/toolkit/window.h"

VideoAdapter Adapter;

namespace {

constexpr std::uint8_t VgaMono = 7;
constexpr std::uint8_t VgaColor = 8;

// True when screen position (x, y) lies on the screen.
bool OnTheScreen(int x, int y) { return x >= 1 && x <= DrawingCols && y >= 1 && y <= ViewRows; }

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

Rect ScreenToDocument(const Document& doc, int x1, int y1, int x2, int y2) {
  const int top = ScreenTop(doc);
  return Rect{x1, y1 + top - 1, x2, y2 + top - 1}.Within(Rect{1, top, DrawingCols, doc.Rows()});
}

void FillRegion(Document& doc, int x1, int y1, int x2, int y2, Cell c) { doc.Fill(ScreenToDocument(doc, x1, y1, x2, y2), c); }

void ScrollUpRegion(Document& doc, int x1, int y1, int x2, int y2, int n, Cell blank) {
  doc.ScrollUp(ScreenToDocument(doc, x1, y1, x2, y2), n, blank);
}

void ScrollDownRegion(Document& doc, int x1, int y1, int x2, int y2, int n, Cell blank) {
  doc.ScrollDown(ScreenToDocument(doc, x1, y1, x2, y2), n, blank);
}

void InsertCellsAt(Document& doc, int x, int y, int n, Cell c) {
  if (OnTheScreen(x, y)) doc.InsertCells(x, y + ScreenTop(doc) - 1, DrawingCols, n, c);
}

void DeleteCellsAt(Document& doc, int x, int y, int n, Cell blank) {
  if (OnTheScreen(x, y)) doc.DeleteCells(x, y + ScreenTop(doc) - 1, DrawingCols, n, blank);
}
