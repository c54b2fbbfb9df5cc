// Video memory of the terminal's size: the bounds of a size, the cells and cursor kept across a
// change.
#include "platform/pc/video.h"

#include <gtest/gtest.h>

namespace {

// Writes the position into the cell, so that a cell out of place shows where it came from. Both
// numbers fit a byte, since the test marks no more than 120 by 40.
Cell Marker(int x, int y) { return Cell{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)}; }

TEST(VideoMemory, ASizeIsAtLeastTheOriginalScreenAndAtMostTheLargest) {
  struct Case {
    int cols, rows;
    bool taken;
  };
  // The refused sizes break one limit on one axis while the other axis is valid, apart from 0x0,
  // so each bound has to be checked by itself.
  for (Case c : {Case{80, 25, true}, Case{200, 60, true}, Case{MaxScreenCols, MaxScreenRows, true}, Case{79, 60, false},
                 Case{200, 24, false}, Case{MaxScreenCols + 1, 60, false}, Case{200, MaxScreenRows + 1, false},
                 Case{0, 0, false}}) {
    SCOPED_TRACE(testing::Message() << c.cols << "x" << c.rows);
    VideoMemory v;
    // No case asks for 120x40, so finding it afterwards proves that a refused SetSize left the old
    // size alone.
    ASSERT_TRUE(v.SetSize(120, 40));
    EXPECT_EQ(v.SetSize(c.cols, c.rows), c.taken);
    EXPECT_EQ(v.Cols(), c.taken ? c.cols : 120);
    EXPECT_EQ(v.Rows(), c.taken ? c.rows : 40);
    EXPECT_TRUE(v.Contains(v.Cols(), v.Rows()));
    EXPECT_FALSE(v.Contains(v.Cols() + 1, 1));
    EXPECT_FALSE(v.Contains(1, v.Rows() + 1));
  }
}

TEST(VideoMemory, CellsKeepTheirPlaceAcrossAChangeOfSize) {
  VideoMemory v;
  ASSERT_TRUE(v.SetSize(120, 40));
  for (int y = 1; y <= 40; ++y)
    for (int x = 1; x <= 120; ++x) v.At(x, y) = Marker(x, y);
  v.cursorX = 110;
  v.cursorY = 35;
  ASSERT_TRUE(v.SetSize(90, 30));
  EXPECT_EQ(v.cursorX, 110) << "the cursor is the windows' to place";
  EXPECT_EQ(v.cursorY, 35);
  ASSERT_TRUE(v.SetSize(200, 60));
  // Shrinking to 90x30 drops what lay outside for good: (91, 1) held Marker(91, 1) and comes back
  // blank.
  for (int y = 1; y <= 60; ++y)
    for (int x = 1; x <= 200; ++x)
      ASSERT_EQ(v.At(x, y), x <= 90 && y <= 30 ? Marker(x, y) : (Cell{' ', 0x07})) << x << "," << y;
  v.Reset(0x1E);
  EXPECT_EQ(v.Cols(), 200) << "a reset keeps the size";
  EXPECT_EQ(v.At(200, 60), (Cell{' ', 0x1E}));
}

}  // namespace
