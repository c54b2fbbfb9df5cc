// Screen primitives: video detection and, beneath the interpreter, filling, scrolling, inserting
// and deleting within a rectangle of a document, the drawing as a canvas: positions are the
// drawing's, 1-based from its upper-left corner, and a rectangle is cut at the drawing's edges.
#pragma once
#include <cstdint>

#include "platform/base/cell.h"
#include "platform/base/document.h"
#include "platform/base/rect.h"

// What DetectVideo found, kept for the whole run.
struct VideoAdapter {
  // Adapter code of the video BIOS display combination: 7 VGA monochrome, 8 VGA colour (0 none).
  std::uint8_t VideoType = 0;
  std::uint8_t ScreenCols = 0;  // text columns, 40-132
  std::uint8_t ScreenRows = 0;  // text rows, 8-66
};
extern VideoAdapter Adapter;

// Detects the adapter and the screen size; run once, first thing at start-up.
void DetectVideo();

// A rectangle, both corners included, cut at the drawing's edges (a corner left of or above the
// drawing starts at its edge); empty when nothing of it lies on the drawing.
Rect DrawingArea(const Document& doc, int x1, int y1, int x2, int y2);

// Every cell of the rectangle becomes c.
void FillRegion(Document& doc, int x1, int y1, int x2, int y2, Cell c);
// The rectangle's contents move up (down) n rows; the rows that come in are blank. n = 0, or n at
// least the height, blanks the whole rectangle.
void ScrollUpRegion(Document& doc, int x1, int y1, int x2, int y2, int n, Cell blank);
void ScrollDownRegion(Document& doc, int x1, int y1, int x2, int y2, int n, Cell blank);

// n copies of c come in at (x, y) and the rest of the row moves right; the cells pushed past the
// row's end are lost. Outside the drawing nothing happens.
void InsertCellsAt(Document& doc, int x, int y, int n, Cell c);
// n cells at (x, y) go and the rest of the row moves left; blanks come in at the row's end.
void DeleteCellsAt(Document& doc, int x, int y, int n, Cell blank);
