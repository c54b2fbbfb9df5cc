// The drawing grid: growing and shrinking keep the rows that stay, and scrolling and shifting cells
// move what a cell-by-cell reference moves, for whole rows and for parts of rows alike.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/base/document.h"

namespace {

// A cell that tells where it was first put.
Cell Tagged(int x, int y) { return Cell{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)}; }

Document TaggedDocument(int rows) {
  Document doc(rows);
  for (int y = 1; y <= rows; ++y)
    for (int x = 1; x <= DrawingCols; ++x) doc.Put(x, y, Tagged(x, y));
  return doc;
}

// Scrolling as a cell-by-cell copy, the rule the fast paths must keep.
void ReferenceScroll(Document& doc, const Rect& r, int n, Cell blank, bool up) {
  const Rect in = r.Within(doc.Bounds());
  if (in.Empty()) return;
  if (n <= 0 || n >= in.Height()) n = in.Height();
  const std::vector<Cell> before = doc.Read(doc.Bounds());
  const auto old = [&](int x, int y) { return before[static_cast<std::size_t>(y - 1) * DrawingCols + (x - 1)]; };
  for (int y = in.y1; y <= in.y2; ++y)
    for (int x = in.x1; x <= in.x2; ++x) {
      const int from = up ? y + n : y - n;
      doc.Put(x, y, from >= in.y1 && from <= in.y2 ? old(x, from) : blank);
    }
}

TEST(DocumentTest, GrowingAddsBlankRowsAndShrinkingKeepsTheRowsThatStay) {
  Document doc = TaggedDocument(30);
  ASSERT_TRUE(doc.Resize(45, Cell{' ', 0x1E}));
  EXPECT_EQ(doc.Rows(), 45);
  for (int y = 1; y <= 45; ++y)
    for (int x = 1; x <= DrawingCols; ++x)
      ASSERT_EQ(doc.At(x, y), y <= 30 ? Tagged(x, y) : (Cell{' ', 0x1E})) << x << "," << y;
  ASSERT_TRUE(doc.AddRow(Cell{'.', 0x20}));
  EXPECT_EQ(doc.At(80, 46), (Cell{'.', 0x20}));
  ASSERT_TRUE(doc.Resize(24, Cell{}));
  EXPECT_EQ(doc.Rows(), 24);
  EXPECT_EQ(doc.At(80, 24), Tagged(80, 24));
  EXPECT_EQ(doc.At(1, 25), (Cell{' ', 0x07})) << "past the end";
  EXPECT_FALSE(doc.Resize(Document::MinRows - 1, Cell{}));
  EXPECT_FALSE(doc.Resize(Document::MaxRows + 1, Cell{}));
  EXPECT_EQ(doc.Rows(), 24);
}

TEST(DocumentTest, AtTheLimitNoRowIsAdded) {
  Document doc(Document::MaxRows);
  const std::uint64_t version = doc.Version();
  EXPECT_FALSE(doc.AddRow(Cell{}));
  EXPECT_EQ(doc.Rows(), Document::MaxRows);
  EXPECT_EQ(doc.Version(), version);
}

TEST(DocumentTest, ScrollingMovesWhatACellByCellCopyMoves) {
  std::mt19937 random(8);
  const Cell blank{'~', 0x4F};
  for (int i = 0; i < 400; ++i) {
    const bool up = i % 2 == 0;
    const bool wholeRows = i % 4 < 2;
    std::uniform_int_distribution<int> col(0, 85), row(0, 45), count(-1, 45);
    Rect r{wholeRows ? 1 : col(random), row(random), wholeRows ? DrawingCols : col(random), row(random)};
    const int n = count(random);
    SCOPED_TRACE(std::string(up ? "up " : "down ") + std::to_string(r.x1) + "," + std::to_string(r.y1) + " " +
                 std::to_string(r.x2) + "," + std::to_string(r.y2) + " by " + std::to_string(n));
    Document fast = TaggedDocument(40), reference = TaggedDocument(40);
    if (up) fast.ScrollUp(r, n, blank);
    else fast.ScrollDown(r, n, blank);
    ReferenceScroll(reference, r, n, blank, up);
    ASSERT_TRUE(fast == reference);
  }
}

TEST(DocumentTest, InsertingAndDeletingCellsShiftTheRowOnceByTheCount) {
  struct Case {
    const char* name;
    bool insert;
    int x, right, n;
    std::string row;  // the first 12 characters of the row afterwards
  };
  const Case cases[] = {
      {"three in at column 2", true, 2, 80, 3, "a---bcdefghi"},
      {"three out at column 2", false, 2, 80, 3, "aefghijklmno"},
      {"inside a right edge at 8", true, 3, 8, 2, "ab--cdefijkl"},
      {"out inside a right edge at 8", false, 3, 8, 2, "abefgh--ijkl"},
      {"more than the rest blanks the rest", true, 10, 12, 99, "abcdefghi---"},
      {"a count of 0 does nothing", true, 2, 80, 0, "abcdefghijkl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Document doc;
    for (int x = 1; x <= DrawingCols; ++x) doc.Put(x, 5, Cell{static_cast<std::uint8_t>('a' + (x - 1) % 26), 0x07});
    if (c.insert) doc.InsertCells(c.x, 5, c.right, c.n, Cell{'-', 0x07});
    else doc.DeleteCells(c.x, 5, c.right, c.n, Cell{'-', 0x07});
    std::string row;
    for (int x = 1; x <= 12; ++x) row += static_cast<char>(doc.At(x, 5).ch);
    EXPECT_EQ(row, c.row);
  }
}

}  // namespace
