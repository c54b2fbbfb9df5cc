// Helpers for the area tests: whole drawings read and written cell by cell, scripted markings,
// and the key table's translations.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/toolkit/command_processor.h"
#include "platform/pc/video.h"
#include "support/editor_fixture.h"

constexpr int DrawCols = 80, DrawRows = 23;

// The 23 x 80 cells of the editing window, [row - 1][column - 1].
using Drawing = std::array<std::array<Cell, DrawCols>, DrawRows>;

// The cells of the editing window now.
Drawing ReadDrawing();
// Puts a whole drawing into the editing window (from a scripted action).
void WriteDrawing(const Drawing& d);
// A drawing in which neighbouring cells differ in character and attribute, with every attribute
// (blinking ones included) somewhere.
Drawing PatternDrawing();
// A drawing of random characters and attributes from a seed.
Drawing RandomDrawing(unsigned seed);
// The cell (x, y) of a drawing, 1-based.
inline Cell& At(Drawing& d, int x, int y) { return d[y - 1][x - 1]; }
inline const Cell& At(const Drawing& d, int x, int y) { return d[y - 1][x - 1]; }
// The screen's rows 1 and 2.
std::vector<Cell> StatusLineCells();
// The command of every key under the editor's key table.
std::vector<CommandCode> AllTranslations();

// What a copy or move of the source rectangle shows with the image's upper-left corner at (x, y):
// the drawing before, the source blanked in blankAttr when moving, and the source's cells at
// (x, y) cut at the window's edges, in reversed colours while the image still hangs at the cursor.
Drawing Composed(const Drawing& before, int x1, int y1, int x2, int y2, int x, int y, bool moving,
                 std::uint8_t blankAttr, bool reversed);

// Fails with the first differing cells, by position.
::testing::AssertionResult SameDrawing(const Drawing& got, const Drawing& want);

class AreaFixture : public EditorFixture {
 protected:
  // The outcome of a MarkArea called straight from a scripted action.
  struct Marked {
    bool done = false;
    bool ok = false;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  };

  // Scripts a call of MarkArea; the events scripted after it answer the marking.
  void CallMarkArea(Marked& m);
  // Keys that move the cursor from anywhere to (x, y) with the free first-phase moves.
  void GoTo(int x, int y);
  // Keys that move the cursor right and down by (dx, dy) steps.
  void Steps(int dx, int dy);
  // Keys that mark (x1, y1)-(x2, y2) in a marking that has just begun.
  void Mark(int x1, int y1, int x2, int y2);
  // Puts the drawing into the editing window when the editor has started.
  void Prepare(const Drawing& d);
};
