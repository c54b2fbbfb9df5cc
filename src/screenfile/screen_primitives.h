// Screen primitives beneath the interpreter: video detection, single cells at absolute screen
// positions, and filling, scrolling, inserting and deleting within a rectangle of the current
// window (the whole screen when no window is current). New cells take the output attribute.
#pragma once
#include <cstdint>

// What DetectVideo found, kept for the whole run.
struct VideoAdapter {
  // Adapter code of the video BIOS display combination: 7 VGA monochrome, 8 VGA colour (0 none).
  std::uint8_t VideoType = 0;
  std::uint8_t ScreenCols = 0;  // text columns, 40-132
  std::uint8_t ScreenRows = 0;  // text rows, 8-66
  // The segment of the text buffer: B000h for the monochrome adapters, B800h for the others.
  std::uint16_t VideoBuffer = 0;
};
extern VideoAdapter Adapter;

// Detects the adapter and the screen size; run once, first thing at start-up.
void DetectVideo();

// The cell word at an absolute screen position (character low, attribute high); 0 off the screen.
std::uint16_t GetScreenCell(int x, int y);
// Stores a cell word at an absolute screen position; off the screen nothing happens.
void PutScreenCell(int x, int y, std::uint16_t cell);

// Rectangles in window positions, both corners included, cut at the window's edges.
// Every cell gets ch in the output attribute.
void FillRegion(int x1, int y1, int x2, int y2, std::uint8_t ch);
// The contents move up (down) n rows; the rows that come in are blank. n = 0, or n at least the
// height, blanks the whole rectangle.
void ScrollUpRegion(int x1, int y1, int x2, int y2, int n);
void ScrollDownRegion(int x1, int y1, int x2, int y2, int n);

// Inserts ch at window position (x, y); the rest of the row moves right and its last cell is lost.
void InsertCellAt(int x, int y, std::uint8_t ch);
// Removes the cell at (x, y); the rest of the row moves left and its last cell becomes a blank.
void DeleteCellAt(int x, int y);
