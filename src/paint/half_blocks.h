// Half-block pixels: each cell of the drawing holds two pixels, its upper and lower half, shown
// by ▀, ▄, █ or a blank in the colours of the two.
#pragma once
#include <cstdint>

#include "editor/drawing_tools.h"
#include "platform/base/cell.h"

constexpr std::uint8_t UpperHalfBlock = 0xDF, LowerHalfBlock = 0xDC;
enum : int { UpperHalf = 0, LowerHalf = 1 };

// The colour (0 to 15) of a cell's half: the foreground where its glyph covers the half, the
// background elsewhere (bright backgrounds only in iCE colours). A cell of any other character
// counts as its background in both halves.
int PixelColor(Cell c, int half, bool ice);
// True when a colour can be a cell's background: a dark one, or any in iCE colours.
constexpr bool CanBeBackground(int color, bool ice) { return ice || color < 8; }
// The cell that shows an upper and a lower pixel colour. Without iCE colours two bright pixels
// cannot both show: the one just painted (painted, UpperHalf or LowerHalf) keeps its colour and
// the other shows its dark counterpart (the colour less 8).
Cell HalfBlockCell(int upper, int lower, bool ice, int painted);
// The cell with one of its halves painted in a colour.
Cell WithPixel(Cell c, int half, int color, bool ice);
