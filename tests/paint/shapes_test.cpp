// The pure parts of the drawing tools: lines without gaps, rectangles, ellipses, and the flood
// fill on a drawing (four-way, and on the largest drawing without running out of stack).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

#include "paint/flood_fill.h"
#include "paint/raster.h"
#include "support/editor_fixture.h"

namespace {

using Points = std::vector<GridPoint>;

std::set<std::pair<int, int>> AsSet(const Points& points) {
  std::set<std::pair<int, int>> s;
  for (const GridPoint& p : points) s.insert({p.x, p.y});
  return s;
}

TEST(Raster, LinesGoFromEndToEndWithoutGaps) {
  const std::pair<GridPoint, GridPoint> lines[] = {
      {{10, 6}, {30, 6}}, {{5, 2}, {12, 20}}, {{40, 20}, {3, 1}}, {{7, 7}, {7, 7}}, {{1, 1}, {9, 2}}, {{3, 9}, {3, 1}},
  };
  for (const auto& [a, b] : lines) {
    SCOPED_TRACE(testing::Message() << a.x << "," << a.y << " to " << b.x << "," << b.y);
    for (bool rook : {false, true}) {
      const Points p = rook ? RookLinePoints(a, b) : LinePoints(a, b);
      ASSERT_FALSE(p.empty());
      EXPECT_EQ(p.front(), a);
      EXPECT_EQ(p.back(), b);
      for (std::size_t i = 1; i < p.size(); ++i) {
        const int dx = std::abs(p[i].x - p[i - 1].x), dy = std::abs(p[i].y - p[i - 1].y);
        EXPECT_LE(std::max(dx, dy), 1) << "a step of one cell";
        if (rook) {
          EXPECT_EQ(dx + dy, 1) << "a row or a column at a time";
        }
      }
      // Every row and every column between the ends holds a point of the line.
      for (int y = std::min(a.y, b.y); y <= std::max(a.y, b.y); ++y)
        EXPECT_TRUE(std::any_of(p.begin(), p.end(), [y](GridPoint q) { return q.y == y; })) << "row " << y;
      for (int x = std::min(a.x, b.x); x <= std::max(a.x, b.x); ++x)
        EXPECT_TRUE(std::any_of(p.begin(), p.end(), [x](GridPoint q) { return q.x == x; })) << "column " << x;
    }
  }
  EXPECT_EQ(LinePoints({10, 6}, {30, 6}).size(), 21u);
  EXPECT_EQ(LinePoints({1, 1}, {5, 5}).size(), 5u) << "a diagonal is one point a row";
}

TEST(Raster, RectanglesAreTheirOutlineOrTheirWhole) {
  const Points outline = RectanglePoints({8, 9}, {3, 4}, false);
  EXPECT_EQ(outline.size(), 20u);  // 6 x 6, less the 4 x 4 inside
  for (const GridPoint& p : outline) EXPECT_TRUE(p.x == 3 || p.x == 8 || p.y == 4 || p.y == 9);
  EXPECT_EQ(RectanglePoints({3, 4}, {8, 9}, true).size(), 36u);
  EXPECT_EQ(RectanglePoints({5, 5}, {5, 5}, false).size(), 1u);
  EXPECT_EQ(RectanglePoints({2, 5}, {9, 5}, false).size(), 8u) << "one row, each cell once";
}

TEST(Raster, EllipsesFillTheirBoxSymmetrically) {
  const std::pair<GridPoint, GridPoint> boxes[] = {{{10, 5}, {30, 15}}, {{1, 1}, {8, 4}}, {{4, 4}, {4, 9}}, {{2, 3}, {3, 4}}};
  for (const auto& [a, b] : boxes) {
    SCOPED_TRACE(testing::Message() << a.x << "," << a.y << " to " << b.x << "," << b.y);
    const auto outline = AsSet(EllipsePoints(a, b, false));
    const auto whole = AsSet(EllipsePoints(a, b, true));
    ASSERT_FALSE(outline.empty());
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
    for (const auto& [x, y] : whole) {
      minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
      // Mirrored across both axes of the box, a point is a point of the ellipse.
      EXPECT_TRUE(whole.count({a.x + b.x - x, y}) && whole.count({x, a.y + b.y - y}));
    }
    EXPECT_EQ(std::make_pair(minX, maxX), std::make_pair(a.x, b.x)) << "it touches both sides";
    EXPECT_EQ(std::make_pair(minY, maxY), std::make_pair(a.y, b.y)) << "and the top and bottom";
    for (const auto& p : outline) EXPECT_TRUE(whole.count(p));
    if (b.x - a.x > 4 && b.y - a.y > 4) {
      EXPECT_LT(outline.size(), whole.size());
      EXPECT_FALSE(outline.count({(a.x + b.x) / 2, (a.y + b.y) / 2})) << "the outline leaves the middle alone";
    }
  }
}

TEST(FloodFill, FillsTheFourWayConnectedCellsOfOneCharacterAndColour) {
  // A ring of '#' with a gap only at a corner: a four-way fill does not leave through it.
  Document doc(10, Cell{' ', 0x07}, 12);
  for (const GridPoint& p : RectanglePoints({2, 2}, {8, 7}, false)) doc.Put(p.x, p.y, Cell{'#', 0x07});
  doc.Put(8, 7, Cell{' ', 0x07});              // the corner gap: diagonal only
  doc.Put(5, 4, Cell{' ', 0x17});              // same character, another colour: a wall
  EXPECT_EQ(FillCells(doc, 4, 4, Cell{'x', 0x4E}), 4u * 5u - 1u);
  for (int y = 1; y <= 10; ++y)
    for (int x = 1; x <= 12; ++x) {
      const bool inside = x >= 3 && x <= 7 && y >= 3 && y <= 6 && !(x == 5 && y == 4);
      EXPECT_EQ(doc.At(x, y).ch == 'x', inside) << x << "," << y;
    }
  EXPECT_EQ(FillCells(doc, 4, 4, Cell{'x', 0x4E}), 0u) << "filling with what is there changes nothing";
  EXPECT_EQ(FillCells(doc, 13, 1, Cell{'x', 0x4E}), 0u) << "off the drawing";
}

TEST(FloodFill, TheLargestDrawingFillsWithoutRecursion) {
  // 1,000 x 9,999 cells in a serpent of one-cell corridors: a fill that recursed, or kept a point
  // per cell on the call stack, would overflow it.
  const int cols = 1000, rows = 9999;
  Document doc(rows, Cell{' ', 0x07}, cols);
  for (int y = 2; y <= rows; y += 2)
    for (int x = 1; x <= cols; ++x)
      if (x != ((y / 2) % 2 ? cols : 1)) doc.Put(x, y, Cell{'#', 0x07});
  const std::size_t open = static_cast<std::size_t>(cols) * rows - static_cast<std::size_t>(cols - 1) * (rows / 2);
  EXPECT_EQ(FillCells(doc, 1, 1, Cell{'.', 0x07}), open);
  EXPECT_EQ(doc.At(cols, rows).ch, '.');
  EXPECT_EQ(doc.At(500, 2).ch, '#');
}

}  // namespace
