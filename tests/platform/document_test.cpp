// The drawing grid and its view: rows that grow and stop at the limit, rectangles cut at the
// edges, row and cell shifts; the view following the cursor and drawing beneath pop-ups.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/base/document.h"
#include "platform/toolkit/document_view.h"
#include "support/toolkit_fixture.h"

namespace {

// Exercises the drawing grid, the view that shows it in a window, and the record of changed rows
// the grid keeps. Small helpers put text into a Document and read rows back as strings, while the
// heavier tests run the same operation on a slower model, a cell-by-cell scroll or a plain vector
// of rows, and compare. The view tests draw through a Window into Video, so the toolkit must be up
// before the window exists and a Refresh comes before the screen is read. Grid coordinates start
// at 1 and a Rect includes both its corners.
constexpr Cell Blank{' ', 0x03};

// The characters of a row of the document, trailing blanks dropped.
std::string RowText(const Document& d, int y) {
  std::string s;
  for (const Cell& c : d.Row(y)) s += static_cast<char>(c.ch);
  // In a row of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is an
  // empty string.
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

// Writes one cell per byte and never wraps to the next row. Text that runs past the width is
// dropped by Put, as it is for any cell outside the grid.
void PutText(Document& d, int x, int y, const std::string& text, std::uint8_t attr = 0x1E) {
  for (std::size_t i = 0; i < text.size(); ++i) d.Put(x + static_cast<int>(i), y, Cell{static_cast<std::uint8_t>(text[i]), attr});
}

TEST(Document, KeepsItsRowsWithinTheLimits) {
  Document d;
  EXPECT_EQ(d.Rows(), ViewRows);
  EXPECT_EQ(d.At(1, 1), Blank);
  EXPECT_FALSE(d.Resize(ViewRows - 1, Blank)) << "never shorter than the view";
  EXPECT_TRUE(d.Resize(Document::MaxRows, Cell{'.', 0x07}));
  EXPECT_EQ(d.At(80, Document::MaxRows), (Cell{'.', 0x07})) << "new rows take the given blank";
  EXPECT_FALSE(d.AddRow(Blank)) << "no row beyond the limit";
  EXPECT_EQ(d.Rows(), Document::MaxRows);
  // Unlike Resize, which refuses a height below the view's, Clear raises the 5 rows asked for to
  // ViewRows.
  d.Clear(5, Blank);
  EXPECT_EQ(d.Rows(), ViewRows) << "a clear keeps the view's height at least";
}

TEST(Document, HasAWidthOfItsOwnWithinTheLimits) {
  Document d(30, Blank, 160);
  EXPECT_EQ(d.Cols(), 160);
  EXPECT_EQ(d.Bounds(), (Rect{1, 1, 160, 30}));
  // Ten digits from column 151 end exactly at column 160, so a width still fixed at 80 would lose
  // them all.
  PutText(d, 151, 2, "0123456789");
  EXPECT_EQ(d.At(160, 2).ch, '9') << "the last column is the width's";
  EXPECT_FALSE(d.Contains(161, 2));
  EXPECT_EQ(d.Row(2).size(), 160u);

  // Narrower: the cells past the new width go; wider again: blanks come in, the rest stays.
  ASSERT_TRUE(d.SetCols(155, Blank));
  EXPECT_EQ(RowText(d, 2), std::string(150, ' ') + "01234");
  ASSERT_TRUE(d.SetCols(200, Cell{'.', 0x07}));
  EXPECT_EQ(d.At(155, 2).ch, '4');
  // Column 156 held '5' before the cut to 155. Widening must bring in the given blank, not the old
  // cell that may still lie in storage.
  EXPECT_EQ(d.At(156, 2), (Cell{'.', 0x07}));
  EXPECT_EQ(d.Rows(), 30) << "the rows stay";

  // Outside the limits nothing changes.
  for (int cols : {0, -3, Document::MaxCols + 1}) {
    EXPECT_FALSE(d.SetCols(cols, Blank)) << cols;
    EXPECT_FALSE(d.Reset(cols, 25, Blank)) << cols;
    EXPECT_EQ(d.Cols(), 200);
  }
  EXPECT_TRUE(d.SetCols(Document::MaxCols, Blank));
  EXPECT_TRUE(d.SetCols(1, Blank));
  EXPECT_EQ(d.At(1, 2).ch, ' ');

  ASSERT_TRUE(d.Reset(40, 25, Blank));
  EXPECT_EQ(d.Bounds(), (Rect{1, 1, 40, 25}));
  const std::vector<Cell> cells(static_cast<std::size_t>(3) * 30, Cell{'x', 0x1F});
  // Width 30 and 30 rows need 900 cells and the vector holds 90, so the call is refused before the
  // drawing changes.
  EXPECT_FALSE(d.Replace(30, 30, cells)) << "fewer cells than the rows need";
  // Five rows of width 3 need exactly these 15 cells, so the count is right and the row limit
  // alone refuses the call.
  EXPECT_FALSE(d.Replace(3, 5, std::span<const Cell>(cells).first(15))) << "fewer rows than the least";
  EXPECT_EQ(d.Cols(), 40);
  const std::vector<Cell> rows(static_cast<std::size_t>(3) * ViewRows, Cell{'x', 0x1F});
  ASSERT_TRUE(d.Replace(3, ViewRows, rows));
  EXPECT_EQ(d.Cols(), 3);
  EXPECT_EQ(d.At(3, ViewRows), (Cell{'x', 0x1F}));
  Document same(ViewRows, Blank, 3), other(ViewRows, Blank, 4);
  // Without a width argument Replace keeps the current one, here 3, and takes ViewRows rows of
  // cells.
  same.Replace(ViewRows, rows);
  EXPECT_EQ(d, same);
  EXPECT_FALSE(same == other) << "two widths are two drawings";
}

TEST(Document, RowShiftsAndScrollsStopAtItsWidth) {
  Document d(ViewRows, Blank, 12);
  PutText(d, 1, 1, "abcdefghijkl");
  // The right edge of 999 is cut to the width of 12. Two blanks enter at column 3, and "kl" is
  // pushed out.
  d.InsertCells(3, 1, 999, 2, Blank);
  EXPECT_EQ(RowText(d, 1), "ab  cdefghij") << "the last two go past the width";
  d.DeleteCells(1, 1, 999, 1, Cell{'.', 0x03});
  EXPECT_EQ(RowText(d, 1), "b  cdefghij.");
  PutText(d, 1, 2, "second row");
  d.ScrollUp(d.Bounds(), 1, Blank);
  EXPECT_EQ(RowText(d, 1), "second row");
  ASSERT_TRUE(d.InsertRow(1, Blank));
  EXPECT_EQ(RowText(d, 2), "second row");
  EXPECT_EQ(d.Rows(), ViewRows + 1);
}

TEST(Document, OutsideTheGridNothingIsReadOrWritten) {
  Document d;
  const std::uint64_t before = d.Version();
  // One point just past each edge of the default 80 x 23 grid: left, right, top and bottom.
  for (auto [x, y] : {std::pair{0, 1}, {81, 1}, {1, 0}, {1, 24}}) {
    d.Put(x, y, Cell{'X', 0x4F});
    // Outside the grid At gives grey on black, which differs from the 0x03 of Blank, so the answer
    // cannot have come from a real cell here.
    EXPECT_EQ(d.At(x, y), (Cell{' ', 0x07})) << x << "," << y;
  }
  EXPECT_EQ(d.Version(), before);
  EXPECT_TRUE(d.Row(24).empty());
  // Cut to the grid, this covers columns 75 to 80 of rows 20 to 23, hence the six '#' in row 23.
  // Fill does not add rows to reach row 40.
  d.Fill(Rect{75, 20, 200, 40}, Cell{'#', 0x1F});
  EXPECT_EQ(d.Read(Rect{70, 23, 90, 30}).size(), 11u) << "a read is cut at the edges too";
  EXPECT_EQ(RowText(d, 23), std::string(74, ' ') + "######");
  d.Fill(Rect{5, 5, 4, 5}, Cell{'!', 0x1F});
  EXPECT_EQ(RowText(d, 5), "") << "an inverted rectangle is empty";
}

TEST(Document, WriteDropsTheCellsThatFallOutside) {
  Document d;
  std::vector<Cell> block(3 * 2, Cell{'B', 0x2A});
  // Only the block's first two columns fit, at 79 and 80. Its second row would be row 24, and
  // Write drops it rather than growing the document.
  d.Write(79, 23, 3, 2, block);
  EXPECT_EQ(RowText(d, 23), std::string(78, ' ') + "BB");
  EXPECT_EQ(d.Rows(), ViewRows);
  // The block covers columns -1, 0 and 1, so just its third column lands on the grid, in both
  // rows.
  d.Write(-1, 1, 3, 2, block);
  EXPECT_EQ(RowText(d, 1), "B");
  EXPECT_EQ(RowText(d, 2), "B");
}

TEST(Document, InsertRowGrowsAndAtTheLimitLosesTheLastRow) {
  Document d;
  for (int y = 1; y <= ViewRows; ++y) PutText(d, 1, y, std::to_string(y));
  EXPECT_TRUE(d.InsertRow(5, Blank));
  EXPECT_EQ(d.Rows(), ViewRows + 1);
  EXPECT_EQ(RowText(d, 5), "");
  EXPECT_EQ(RowText(d, 6), "5");
  EXPECT_EQ(RowText(d, 24), "23") << "the last row moved down, not out";
  // There are 24 rows now. InsertRow needs an existing row to push down, so it cannot append at
  // 25; AddRow does that.
  EXPECT_FALSE(d.InsertRow(25, Blank));

  d.Resize(Document::MaxRows, Blank);
  PutText(d, 1, Document::MaxRows, "last");
  PutText(d, 1, Document::MaxRows - 1, "before");
  // At the limit the height cannot grow: every row moves down by one, "before" takes the last
  // place and "last" is lost.
  d.InsertRow(1, Blank);
  EXPECT_EQ(d.Rows(), Document::MaxRows);
  EXPECT_EQ(RowText(d, Document::MaxRows), "before");
}

TEST(Document, ScrollsInsideARectangle) {
  struct Case {
    const char* name;
    bool up;
    int n;
    const char* rows;  // the first characters of rows 2 to 6 afterwards
  };
  // Rows 2 to 6 start as BCDEF. Up two moves D, E and F to the top and leaves two blanks. A count
  // of 0 is no "do nothing" here: it blanks the whole rectangle, as does a count of the height or
  // more.
  const Case cases[] = {
      {"up one", true, 1, "CDEF "},        {"up two", true, 2, "DEF  "},  {"down one", false, 1, " BCDE"},
      {"n at least the height blanks", true, 5, "     "}, {"n of 0 blanks", false, 0, "     "},
  };
  for (const Case& c : cases) {
    Document d;
    for (int y = 1; y <= 7; ++y) PutText(d, 1, y, std::string(1, static_cast<char>('A' + y - 1)) + "xyz");
    const Rect r{1, 2, 1, 6};  // only the first column scrolls
    if (c.up) d.ScrollUp(r, c.n, Blank);
    else d.ScrollDown(r, c.n, Blank);
    std::string got;
    for (int y = 2; y <= 6; ++y) got += static_cast<char>(d.At(1, y).ch);
    EXPECT_EQ(got, c.rows) << c.name;
    EXPECT_EQ(RowText(d, 1), "Axyz") << c.name;
    EXPECT_EQ(RowText(d, 7), "Gxyz") << c.name;
    EXPECT_EQ(d.At(2, 3).ch, 'x') << c.name << ": columns outside the rectangle stay";
  }
}

TEST(Document, InsertsAndDeletesCellsAlongARow) {
  Document d;
  PutText(d, 1, 1, "abcdefgh");
  d.InsertCells(3, 1, 8, 2, Cell{'_', 0x07});
  EXPECT_EQ(RowText(d, 1), "ab__cdef") << "what passes the right edge is lost";
  // Taking three cells out at column 2 removes "b__", moves "cdef" left and fills columns 6 to 8
  // with the given blank.
  d.DeleteCells(2, 1, 8, 3, Cell{'.', 0x07});
  EXPECT_EQ(RowText(d, 1), "acdef...");
  d.InsertCells(8, 1, 8, 50, Cell{'!', 0x07});
  EXPECT_EQ(RowText(d, 1), "acdef..!") << "a count past the edge only fills to it";
  // Column 80 is the last valid start, so one blank replaces one blank there. The insert at column
  // 81 starts outside the grid and must leave the row alone.
  d.DeleteCells(80, 1, DefaultDrawingCols, 1, Blank);
  d.InsertCells(81, 1, DefaultDrawingCols, 1, Blank);
  EXPECT_EQ(RowText(d, 1), "acdef..!");
}

// A cell that tells where it was first put.
Cell Tagged(int x, int y) { return Cell{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)}; }

// With at most 80 columns and 255 rows, each cell's pair of glyph and attribute is unique, so a
// cell that lands in the wrong place shows up in a comparison.
Document TaggedDocument(int rows) {
  Document doc(rows);
  for (int y = 1; y <= rows; ++y)
    for (int x = 1; x <= DefaultDrawingCols; ++x) doc.Put(x, y, Tagged(x, y));
  return doc;
}

// Scrolling as a cell-by-cell copy, the rule the fast paths must keep.
void ReferenceScroll(Document& doc, const Rect& r, int n, Cell blank, bool up) {
  const Rect in = r.Within(doc.Bounds());
  if (in.Empty()) return;
  // Shifting by the full height puts every source row outside the rectangle, so all of it comes
  // out blank.
  if (n <= 0 || n >= in.Height()) n = in.Height();
  // The copy is taken before the first Put, because an in-place loop would read rows it had
  // already overwritten when scrolling down.
  const std::vector<Cell> before = doc.Read(doc.Bounds());
  // Read gives the cells row by row, so the index holds only for documents of the default width.
  const auto old = [&](int x, int y) { return before[static_cast<std::size_t>(y - 1) * DefaultDrawingCols + (x - 1)]; };
  for (int y = in.y1; y <= in.y2; ++y)
    for (int x = in.x1; x <= in.x2; ++x) {
      // For rows 2 to 6 going up by 2, row 2 takes row 4 and row 4 takes row 6, while rows 5 and 6
      // would take 7 and 8, beyond the rectangle, and become blank.
      const int from = up ? y + n : y - n;
      doc.Put(x, y, from >= in.y1 && from <= in.y2 ? old(x, from) : blank);
    }
}

TEST(DocumentTest, GrowingAddsBlankRowsAndShrinkingKeepsTheRowsThatStay) {
  Document doc = TaggedDocument(30);
  ASSERT_TRUE(doc.Resize(45, Cell{' ', 0x1E}));
  EXPECT_EQ(doc.Rows(), 45);
  for (int y = 1; y <= 45; ++y)
    for (int x = 1; x <= DefaultDrawingCols; ++x)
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
  // A refused AddRow must leave the version as it was, since nothing in the drawing changed.
  const std::uint64_t version = doc.Version();
  EXPECT_FALSE(doc.AddRow(Cell{}));
  EXPECT_EQ(doc.Rows(), Document::MaxRows);
  EXPECT_EQ(doc.Version(), version);
}

TEST(DocumentTest, ScrollingMovesWhatACellByCellCopyMoves) {
  // The seed is fixed, so a failing round comes out the same on the next run.
  std::mt19937 random(8);
  const Cell blank{'~', 0x4F};
  for (int i = 0; i < 400; ++i) {
    const bool up = i % 2 == 0;
    // Rounds 0 and 1 of each four span the full width and rounds 2 and 3 a random range, so both
    // directions meet both shapes.
    const bool wholeRows = i % 4 < 2;
    // The ranges run past the 80 columns and 40 rows and below 1, and the corners may come out
    // inverted, so cutting, empty rectangles and counts of 0 or less are covered too.
    std::uniform_int_distribution<int> col(0, 85), row(0, 45), count(-1, 45);
    // Initialisers in braces are evaluated from left to right, which keeps the order of the random
    // draws defined.
    Rect r{wholeRows ? 1 : col(random), row(random), wholeRows ? DefaultDrawingCols : col(random), row(random)};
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
  // With the right edge at 8, inserting two at column 3 loses "gh" and leaves "ijkl" where it was.
  // A count of 0 leaves the row alone here, although it blanks the rectangle in a scroll.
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
    for (int x = 1; x <= DefaultDrawingCols; ++x) doc.Put(x, 5, Cell{static_cast<std::uint8_t>('a' + (x - 1) % 26), 0x07});
    if (c.insert) doc.InsertCells(c.x, 5, c.right, c.n, Cell{'-', 0x07});
    else doc.DeleteCells(c.x, 5, c.right, c.n, Cell{'-', 0x07});
    std::string row;
    for (int x = 1; x <= 12; ++x) row += static_cast<char>(doc.At(x, 5).ch);
    EXPECT_EQ(row, c.row);
  }
}

// Shows a 60-row document in a window that fills the screen from ViewTop down, 23 rows high. The
// window is created after the toolkit is set up and disposed of before it is torn down. Each
// document row carries its own number, so the text on screen tells which row is shown where.
class DocumentViewTest : public ToolkitFixture {
 protected:
  void SetUp() override {
    ToolkitFixture::SetUp();
    window = Window::Create(1, ViewTop, ScreenCols, ScreenRows, WindowColors{}, 0);
    window->Draw();
    view.Attach(*window);
    for (int y = 1; y <= doc.Rows(); ++y) PutText(doc, 1, y, "row" + std::to_string(y));
  }
  void TearDown() override {
    Window::Dispose(window);
    ToolkitFixture::TearDown();
  }
  // The text shown on a window row.
  std::string Shown(int row) const {
    std::string s;
    for (int x = 1; x <= 10; ++x) s += static_cast<char>(Video.At(x, ViewTop + row - 1).ch);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }

  // Declared before the view, which is built from it: members are made in this order and destroyed
  // in reverse, so the document outlives its view.
  Document doc{60, Blank};
  DocumentView view{doc};
  Window* window = nullptr;
};

TEST_F(DocumentViewTest, FollowsTheCursorWithTheLeastScrolling) {
  view.Refresh();
  EXPECT_EQ(Shown(1), "row1");
  ASSERT_TRUE(view.GotoCell(5, 24));
  // The window shows 23 rows, so row 24 becomes the last shown when the top is 24 - 23 + 1 = 2.
  EXPECT_EQ(view.Top(), 2) << "one row down from the last shown row scrolls by one";
  EXPECT_EQ(window->CursorRow(), 23);
  view.GotoCell(5, 10);
  EXPECT_EQ(view.Top(), 2) << "a shown row needs no scrolling";
  view.GotoCell(5, 1);
  EXPECT_EQ(view.Top(), 1);
  view.GotoCell(7, 60);
  EXPECT_EQ(view.Top(), 38);
  EXPECT_EQ(view.CursorX(), 7);
  EXPECT_EQ(view.CursorY(), 60);
  view.Refresh();
  EXPECT_EQ(Shown(1), "row38");
  EXPECT_EQ(Shown(23), "row60");
  EXPECT_FALSE(view.GotoCell(1, 61));
  EXPECT_FALSE(view.GotoCell(81, 5));
  EXPECT_EQ(view.CursorY(), 60) << "a cell outside the document leaves the cursor";
}

TEST_F(DocumentViewTest, FollowsTheCursorSidewaysAndShowsWhatLiesOutsideTheDocument) {
  Document wide(ViewRows, Blank, 200);
  PutText(wide, 150, 1, "far");
  DocumentView v{wide};
  v.Attach(*window);
  ASSERT_TRUE(v.GotoCell(152, 1));
  // Column 152 lands in the last of 80 window columns: 152 - 80 + 1 = 73. The 'f' at column 150
  // then shows at screen column 78, and CellAt maps that back.
  EXPECT_EQ(v.Left(), 73) << "the least scrolling that shows column 152";
  EXPECT_EQ(window->CursorCol(), 80);
  v.Refresh();
  EXPECT_EQ(Video.At(78, ViewTop).ch, 'f');
  int x = 0, y = 0;
  ASSERT_TRUE(v.CellAt(78, ViewTop, x, y));
  EXPECT_EQ(x, 150);
  v.GotoCell(100, 1);
  EXPECT_EQ(v.Left(), 73) << "a shown column needs no scrolling";
  v.ScrollSideways(500);
  // The last of 200 columns is at the window's edge when the left one is 200 - 80 + 1 = 121, so
  // the scroll of 500 stops there.
  EXPECT_EQ(v.Left(), 121) << "kept within the document";
  EXPECT_EQ(v.CursorX(), 121 + window->CursorCol() - 1) << "the cursor stays on its window column";
  v.ScrollSideways(-1000);
  EXPECT_EQ(v.Left(), 1);
  Document narrow(ViewRows, Blank, 30);
  DocumentView n{narrow};
  n.Attach(*window);
  n.Refresh();
  EXPECT_EQ(Video.At(30, ViewTop), Blank);
  EXPECT_EQ(Video.At(31, ViewTop), DocumentView::OutsideCell);
  EXPECT_EQ(Video.At(80, ScreenRows), DocumentView::OutsideCell);
  EXPECT_FALSE(n.CellAt(31, ViewTop, x, y)) << "no cell of the document there";
  n.ScrollSideways(5);
  EXPECT_EQ(n.Left(), 1) << "nothing to scroll in a document narrower than the window";
  // A highlight is drawn where its columns show, and never on the cells outside the document.
  v.GotoCell(152, 1);
  // The view is back at left column 73, so document column 100 shows at 100 - 73 + 1 = 28 and
  // column 99 just before it.
  const Rect marked{100, 1, 200, 1};
  v.Highlight(&marked);
  v.Refresh();
  EXPECT_EQ(Video.At(27, ViewTop).attr, Blank.attr) << "column 99";
  EXPECT_EQ(Video.At(28, ViewTop).attr, ReversedAttr(Blank.attr)) << "column 100, where the highlight starts";
  EXPECT_EQ(Video.At(70, ViewTop).attr, ReversedAttr(Blank.attr));
  v.Highlight(nullptr);
  // This rectangle runs from inside the 30-column document to past its edge; screen column 31 must
  // keep the outside cell, not a reversed one.
  const Rect beyond{20, 1, 60, 1};
  n.Highlight(&beyond);
  n.Refresh();
  EXPECT_EQ(Video.At(31, ViewTop), DocumentView::OutsideCell);
  view.Refresh();
}

TEST_F(DocumentViewTest, ScrollingKeepsTheCursorOnItsWindowRowAndTheViewInTheDocument) {
  view.GotoCell(3, 5);
  view.ScrollBy(3);
  EXPECT_EQ(view.Top(), 4);
  EXPECT_EQ(view.CursorY(), 8);
  view.ScrollBy(1000);
  EXPECT_EQ(view.Top(), 38);
  // The cursor was on window row 5 and stays there: 38 + 5 - 1 = 42.
  EXPECT_EQ(view.CursorY(), 42);
  view.ScrollBy(-1000);
  EXPECT_EQ(view.Top(), 1);
  EXPECT_EQ(view.CursorX(), 3);
}

TEST_F(DocumentViewTest, DrawsBeneathAWindowThatCoversIt) {
  view.Refresh();
  Window* popup = Window::Create(2, 5, 10, 6, WindowColors{}, WinClear);
  popup->Draw();
  // Remembers the pop-up's own cell at a place the next Refresh must not touch. Screen column 1 of
  // the same row is free, so it shows the change straight away.
  const Cell covered = Video.At(3, 5);
  PutText(doc, 1, 3, "changed");  // window row 3 is screen row 5, under the pop-up from column 2
  view.Refresh();
  EXPECT_EQ(Video.At(3, 5), covered) << "the pop-up stays on top";
  EXPECT_EQ(Video.At(1, 5).ch, 'c') << "the uncovered cell shows the change at once";
  popup->Erase();
  Window::Dispose(popup);
  // No Refresh comes between erasing and this check, so the text drawn while the pop-up was up
  // must have been kept beneath it.
  EXPECT_EQ(Shown(3), "changed") << "erasing the pop-up shows what changed beneath it";
}

TEST_F(DocumentViewTest, TeletypeWritingGrowsTheDocumentAndStopsAtTheLimit) {
  view.GotoCell(79, 60);
  EXPECT_TRUE(view.Write("ab", 0x4E));
  EXPECT_EQ(doc.Rows(), 61) << "the wrap after the last cell adds a row";
  EXPECT_EQ(doc.At(1, 61), (Cell{' ', 0x4E})) << "the new row is blank in the attribute";
  EXPECT_EQ(view.CursorX(), 1);
  EXPECT_EQ(view.CursorY(), 61);
  // The line feed adds row 62 and the bell character rings once. The backspace, already at column
  // 1, adds no second bell.
  EXPECT_TRUE(view.Write("x\r\n\a\b", 0x4E));
  EXPECT_EQ(doc.Rows(), 62);
  EXPECT_EQ(console.bells(), 1);

  doc.Resize(Document::MaxRows, Blank);
  view.GotoCell(80, Document::MaxRows);
  // Both letters want to wrap after column 80 of the last row. Each time the wrap is refused with
  // a bell, so 'z' overwrites 'y' and the bells go from 1 to 3.
  EXPECT_FALSE(view.Write("yz", 0x4E));
  EXPECT_EQ(doc.Rows(), Document::MaxRows);
  EXPECT_EQ(doc.At(80, Document::MaxRows).ch, 'z') << "at the limit the cursor stays on the last cell";
  EXPECT_EQ(view.CursorY(), Document::MaxRows);
  EXPECT_EQ(console.bells(), 3);
}

}  // namespace

namespace {

// Every row of a drawing, for comparing what a change did with what the drawing says it did.
std::vector<std::vector<Cell>> RowsOf(const Document& d) {
  // Copies the cells out by row number, so the snapshot stays as it was while the drawing changes
  // and does not depend on where a row is stored.
  std::vector<std::vector<Cell>> rows;
  for (int y = 1; y <= d.Rows(); ++y) rows.emplace_back(d.Row(y).begin(), d.Row(y).end());
  return rows;
}

// A drawing of rows rows and cols columns with a cell of its own everywhere, its ring turned by
// a few rows (so that row 1 is not at the start of its storage), its changes settled.
Document TurnedDocument(int rows, int cols = 12) {
  // The scroll comes first and the cells are written after it, so its blanks do not remain.
  // Attributes repeat every 251 rows in a tall drawing, but neighbouring rows always differ, so a
  // shift by one is noticed. Settling comes last, otherwise the setup itself would count as
  // changes.
  Document d(rows, Blank, cols);
  d.ScrollUp(d.Bounds(), 3, Blank);
  for (int y = 1; y <= rows; ++y)
    for (int x = 1; x <= cols; ++x) d.Put(x, y, Cell{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y % 251)});
  d.SettleChanges();
  return d;
}

// Every mutator counts the rows it changed: the rows it says it kept at the top and at the bottom
// are really the same (a whole-drawing comparison), and a change of a few rows says no more.
TEST(DocumentChanges, EveryChangeCountsTheRowsItTouched) {
  const Cell other{'#', 0x4F};
  struct Case {
    const char* name;
    int rows;
    std::function<void(Document&)> change;
    int mostRows;  // the rows the change may count as changed, at most (-1: any)
  };
  const std::vector<Cell> twoRows(24, other), oneRow(12, other);
  // The limits follow from the rows touched after cutting: PaintAttr on rows 29 to 40 of 30 may
  // count 2. Inserting at row 10 gives 31 rows, with 9 kept above and 21 below, which leaves 1.
  // Cutting rows off the end leaves no changed row among those that remain.
  const Case cases[] = {
      {"Put", 30, [&](Document& d) { d.Put(4, 7, other); }, 1},
      {"Put outside", 30, [&](Document& d) { d.Put(13, 7, other); }, 0},
      {"EditRow", 30, [&](Document& d) { d.EditRow(9)[2] = other; }, 1},
      {"Fill", 30, [&](Document& d) { d.Fill(Rect{2, 5, 6, 8}, other); }, 4},
      {"PaintAttr", 30, [&](Document& d) { d.PaintAttr(Rect{1, 29, 3, 40}, 0x70); }, 2},
      {"Write", 30, [&](Document& d) { d.Write(11, 12, 4, 2, std::vector<Cell>(8, other)); }, 2},
      {"Resize taller", 30, [&](Document& d) { d.Resize(35, other); }, 5},
      {"Resize shorter", 30, [&](Document& d) { d.Resize(25, other); }, 0},
      {"AddRow", 30, [&](Document& d) { d.AddRow(other); }, 1},
      {"Clear", 30, [&](Document& d) { d.Clear(30, other); }, -1},
      {"Reset", 30, [&](Document& d) { d.Reset(20, 40, other); }, -1},
      {"SetCols", 30, [&](Document& d) { d.SetCols(5, other); }, -1},
      {"Replace", 30, [&](Document& d) { d.Replace(25, std::vector<Cell>(25 * 12, other)); }, -1},
      {"Replace in a width", 30, [&](Document& d) { d.Replace(6, 24, std::vector<Cell>(24 * 6, other)); }, -1},
      {"ReplaceRows, as many", 30, [&](Document& d) { d.ReplaceRows(4, 2, twoRows); }, 2},
      {"ReplaceRows, more", 30, [&](Document& d) { d.ReplaceRows(4, 1, twoRows); }, 2},
      {"ReplaceRows, fewer", 30, [&](Document& d) { d.ReplaceRows(4, 3, oneRow); }, 1},
      {"InsertRow", 30, [&](Document& d) { d.InsertRow(10, other); }, 1},
      {"InsertRow at the limit", Document::MaxRows, [&](Document& d) { d.InsertRow(10, other); }, -1},
      {"InsertRow at the top at the limit", Document::MaxRows, [&](Document& d) { d.InsertRow(1, other); }, -1},
      {"ScrollUp, the whole drawing", 30, [&](Document& d) { d.ScrollUp(d.Bounds(), 2, other); }, -1},
      {"ScrollUp at the limit", Document::MaxRows, [&](Document& d) { d.ScrollUp(d.Bounds(), 1, other); }, -1},
      {"ScrollUp, a rectangle", 30, [&](Document& d) { d.ScrollUp(Rect{3, 4, 9, 9}, 2, other); }, 6},
      {"ScrollDown, the whole drawing", 30, [&](Document& d) { d.ScrollDown(d.Bounds(), 4, other); }, -1},
      {"ScrollDown, whole rows", 30, [&](Document& d) { d.ScrollDown(Rect{1, 20, 12, 30}, 1, other); }, 11},
      {"InsertCells", 30, [&](Document& d) { d.InsertCells(3, 17, 12, 2, other); }, 1},
      {"DeleteCells", 30, [&](Document& d) { d.DeleteCells(3, 17, 8, 2, other); }, 1},
      {"a copy", 30, [&](Document& d) { d = TurnedDocument(30); }, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Document d = TurnedDocument(c.rows);
    const auto before = RowsOf(d);
    const int beforeCols = d.Cols();
    c.change(d);
    const auto after = RowsOf(d);
    const Document::RowChanges& changes = d.Changes();
    const int oldRows = static_cast<int>(before.size()), newRows = static_cast<int>(after.size());
    const int common = std::min(oldRows, newRows);
    // Rows of different widths cannot be matched, so the drawing has to report itself as reshaped,
    // and the row counts are not looked at.
    if (d.Cols() != beforeCols) {
      EXPECT_TRUE(changes.reshaped) << "the width changed";
      continue;
    }
    // The check goes one way: differing rows must be reported, while a report without a visible
    // difference is allowed.
    if (before != after) {
      EXPECT_TRUE(changes.Any()) << "a change the drawing did not count";
    }
    // The first changed row is capped just past the shorter of the two heights, as there is no
    // pair of rows to compare beyond it.
    const int first = std::min(changes.first, common + 1);
    for (int y = 1; y < first; ++y) ASSERT_EQ(before[y - 1], after[y - 1]) << "row " << y << " counted as kept";
    // Rows already counted as kept at the top are taken off, so that none is counted twice. For an
    // insert at row 10 of 30, at most 30 - 9 = 21 can be kept at the end.
    const int same = std::min(changes.sameAtEnd, common - (first - 1));
    // Counted from the end, since rows after an insert or a cut have new numbers but the same
    // distance from the bottom.
    for (int k = 1; k <= same; ++k)
      ASSERT_EQ(before[oldRows - k], after[newRows - k]) << "row " << k << " from the end counted as kept";
    if (c.mostRows >= 0) {
      EXPECT_LE(changes.Any() ? newRows - (first - 1) - same : 0, c.mostRows);
    }
    d.SettleChanges();
    EXPECT_FALSE(d.Changes().Any());
  }
}

// The ring of rows against plain rows: random scrolls of the whole drawing (which turn the ring)
// and of parts, inserted and replaced rows, growth and cuts, at a small height and at the limit;
// each row's cells are one span.
TEST(DocumentChanges, TheRingOfRowsHoldsWhatPlainRowsHold) {
  std::mt19937 random(23);
  for (int rows : {24, Document::MaxRows - 2}) {
    constexpr int Cols = 7;
    Document d(rows, Blank, Cols);
    // The model keeps its rows in plain order and moves them by erase and insert, so a mistake in
    // turning the ring cannot be repeated in it.
    std::vector<std::vector<Cell>> model(static_cast<std::size_t>(rows), std::vector<Cell>(Cols, Blank));
    const auto row = [&](std::uint8_t tag) { return std::vector<Cell>(Cols, Cell{tag, 0x1E}); };
    for (int i = 0; i < 600; ++i) {
      SCOPED_TRACE(std::to_string(rows) + " rows, step " + std::to_string(i));
      const int height = static_cast<int>(model.size());
      const int y = std::uniform_int_distribution<int>(1, height)(random);
      // Tags run from 33 to 232 and repeat only after 200 steps, so a written row does not look
      // like a blank one.
      const std::uint8_t tag = static_cast<std::uint8_t>(i % 200 + 33);
      switch (i % 6) {
        case 0: {  // a row written, a whole-drawing scroll up by one (as at the limit)
          d.Write(1, y, Cols, 1, row(tag));
          model[y - 1] = row(tag);
          d.ScrollUp(d.Bounds(), 1, Blank);
          model.erase(model.begin());
          model.push_back(std::vector<Cell>(Cols, Blank));
          break;
        }
        // The two bottom rows fall out and two blank ones enter at the top, which turns the ring
        // the other way from the step before.
        case 1:
          d.ScrollDown(d.Bounds(), 2, Blank);
          model.pop_back();
          model.pop_back();
          model.insert(model.begin(), 2, std::vector<Cell>(Cols, Blank));
          break;
        case 2:
          // The model follows only when the drawing accepts the insert, and it drops its last row
          // where the drawing would at the limit.
          if (d.InsertRow(y, Cell{tag, 0x07})) {
            model.insert(model.begin() + (y - 1), std::vector<Cell>(Cols, Cell{tag, 0x07}));
            if (static_cast<int>(model.size()) > Document::MaxRows) model.pop_back();
          }
          break;
        case 3:
          // Two rows give way to one, so the height shrinks by one. Row y + 1 must exist, which
          // rules out starting at the last row.
          if (y + 1 <= height && d.ReplaceRows(y, 2, row(tag))) {
            model.erase(model.begin() + (y - 1), model.begin() + (y + 1));
            model.insert(model.begin() + (y - 1), row(tag));
          }
          break;
        case 4: {
          if (i % 12 == 4) d.Reserve(height + 40);  // then growing moves no row, the ring turned or not
          // Grown rows blank in a colour, or in the default blank that new room holds already.
          const Cell grown = i % 18 == 4 ? Cell{} : Cell{tag, 0x02};
          // Near the limit three more rows may not fit. Resize then returns false and the model
          // must stay as it is.
          if (d.Resize(height + 3, grown)) model.resize(model.size() + 3, std::vector<Cell>(Cols, grown));
          break;
        }
        case 5:
          // From row y to the bottom a scroll up by one is the same as removing row y and adding a
          // blank row at the end. When y is 1 it is a scroll of the whole drawing.
          d.ScrollUp(Rect{1, y, Cols, height}, 1, Blank);
          model.erase(model.begin() + (y - 1));
          model.push_back(std::vector<Cell>(Cols, Blank));
          break;
      }
      ASSERT_EQ(d.Rows(), static_cast<int>(model.size()));
      // The height is checked at every step, but comparing all rows of the tall drawing each time
      // would be slow, so that happens every 50 steps.
      if (i % 50 != 0 && rows > 100) continue;
      for (int r = 1; r <= d.Rows(); ++r) ASSERT_EQ(std::vector<Cell>(d.Row(r).begin(), d.Row(r).end()), model[r - 1]) << "row " << r;
    }
  }
}

}  // namespace
