// The half-block rules: which glyph and colours a cell ends with for each pair of pixels, with
// and without iCE colours, and the pixels read back from a cell.
#include "paint/half_blocks.h"

#include <gtest/gtest.h>

#include "support/editor_fixture.h"

namespace {

// Checks the mapping between two stacked pixels and one text cell in both directions.
// HalfBlockCell packs an upper and a lower colour into a glyph and an attribute, PixelColor reads
// one half back, and WithPixel repaints one half of an existing cell. A table pins exact cells, a
// round trip runs all 16 x 16 colour pairs, and the last test reads cells that hold other glyphs.
// The foreground sits in the low four bits of the attribute and the background above it, so 0x1C
// is colour 12 on colour 1.
TEST(HalfBlocks, EachPairOfPixelsHasItsCell) {
  struct Case {
    const char* name;
    int upper, lower;
    bool ice;
    // The half being painted decides the result only where two different bright colours meet
    // without iCE: that half keeps its colour and the other one gives way.
    int painted;
    Cell want;
  };
  const Case cases[] = {
      {"two black pixels: a blank", 0, 0, false, UpperHalf, {' ', 0x07}},
      {"two dark pixels alike: a blank in that background", 4, 4, false, LowerHalf, {' ', 0x47}},
      {"two bright pixels alike: a full block", 12, 12, false, UpperHalf, {FullBlock, 0x0C}},
      {"two bright alike in iCE: a blank on a bright background", 12, 12, true, UpperHalf, {' ', 0xC7}},
      {"bright over dark: upper half block", 12, 1, false, LowerHalf, {UpperHalfBlock, 0x1C}},
      {"dark over bright: lower half block, the bright one in front", 1, 12, false, UpperHalf, {LowerHalfBlock, 0x1C}},
      {"dark over dark: upper half block", 2, 5, false, UpperHalf, {UpperHalfBlock, 0x52}},
      {"dark over bright in iCE: upper half block on a bright background", 1, 12, true, UpperHalf, {UpperHalfBlock, 0xC1}},
      {"two bright in iCE: both shown", 12, 14, true, LowerHalf, {UpperHalfBlock, 0xEC}},
      {"two bright, upper painted: the lower one's dark twin", 12, 14, false, UpperHalf, {UpperHalfBlock, 0x6C}},
      {"two bright, lower painted: the upper one's dark twin", 12, 14, false, LowerHalf, {LowerHalfBlock, 0x4E}},
      {"white over black", 15, 0, false, UpperHalf, {UpperHalfBlock, 0x0F}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HalfBlockCell(c.upper, c.lower, c.ice, c.painted), c.want);
  }
}

TEST(HalfBlocks, ACellShowsThePixelsItWasMadeFrom) {
  for (bool ice : {false, true})
    for (int upper = 0; upper < 16; ++upper)
      for (int lower = 0; lower < 16; ++lower)
        for (int painted : {UpperHalf, LowerHalf}) {
          SCOPED_TRACE(testing::Message() << "ice " << ice << " upper " << upper << " lower " << lower);
          const Cell c = HalfBlockCell(upper, lower, ice, painted);
          EXPECT_TRUE(ice || (c.attr & 0x80) == 0) << "no blinking without iCE colours";
          // Without iCE the background has three colour bits, so two different bright colours
          // cannot share a cell. Two equal ones can, as a full block in the foreground colour.
          const bool bothBright = !ice && upper >= 8 && lower >= 8 && upper != lower;
          // The half that was not painted loses its bright bit: with upper 12, lower 14 and the
          // lower painted, the upper reads back as 12 & 7 = 4.
          const int wantUpper = bothBright && painted == LowerHalf ? upper & 7 : upper;
          const int wantLower = bothBright && painted == UpperHalf ? lower & 7 : lower;
          EXPECT_EQ(PixelColor(c, UpperHalf, ice), wantUpper);
          EXPECT_EQ(PixelColor(c, LowerHalf, ice), wantLower);
        }
}

TEST(HalfBlocks, PixelsOfCellsNotMadeOfHalfBlocks) {
  struct Case {
    const char* name;
    Cell cell;
    bool ice;
    int upper, lower;
  };
  const Case cases[] = {
      {"a letter counts as its background", {'A', 0x1E}, false, 1, 1},
      {"a full block is its foreground", {FullBlock, 0x1E}, false, 14, 14},
      {"the blink bit is no colour without iCE", {' ', 0x97}, false, 1, 1},
      {"it is a bright background in iCE", {' ', 0x97}, true, 9, 9},
      {"a lower half block", {LowerHalfBlock, 0x2A}, false, 2, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PixelColor(c.cell, UpperHalf, c.ice), c.upper);
    EXPECT_EQ(PixelColor(c.cell, LowerHalf, c.ice), c.lower);
  }
  // Painting one half of a letter's cell keeps its background in the other half.
  EXPECT_EQ(WithPixel(Cell{'A', 0x1E}, LowerHalf, 12, false), (Cell{LowerHalfBlock, 0x1C}));
}

}  // namespace
