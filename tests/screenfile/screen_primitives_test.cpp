// The screen primitives: rectangles of a drawing cut at its edges, cells pushed and pulled along a
// row, scrolling; and the PC's screen: absolute cells and what video detection answers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/pc/video.h"
#include "screenfile/screen_fixture.h"
#include "screenfile/screen_primitives.h"
#include "support/editor_fixture.h"

namespace {

class ScreenPrimitivesTest : public ScreenFixture {};

TEST_F(ScreenPrimitivesTest, InsertAndDeleteActOnTheirRowOfATallerAndWiderDrawing) {
  UseDocument(30, 160);
  Put(1, 28, "ABC", 0x1E);
  // Row 28 and column 150 lie beyond a 23-row window and an 80-column screen, so an operation that
  // took either for the drawing's edge would fail here.
  Put(150, 28, "PQ", 0x1E);
  InsertCellsAt(doc, 2, 28, 1, Cell{'x', 0x47});
  EXPECT_EQ(RowText(28).substr(0, 4), "AxBC");
  EXPECT_EQ(At(2, 28), (Cell{'x', 0x47}));
  EXPECT_EQ(At(151, 28), (Cell{'P', 0x1E})) << "cells past column 80 move on";
  // Nine more cells move P from column 151 to 160, and Q, at 152, falls off the end.
  InsertCellsAt(doc, 1, 28, 9, Cell{'#', 0x47});
  EXPECT_EQ(At(160, 28), (Cell{'P', 0x1E})) << "pushed to the drawing's last column, not lost at 80";
  // Ten deleted cells are the nine # and the A, which leaves xBC in front. The last ten columns,
  // 151 to 160, come in with the given cell.
  DeleteCellsAt(doc, 1, 28, 10, Cell{' ', 0x47});
  EXPECT_EQ(RowText(28).substr(0, 3), "xBC");
  EXPECT_EQ(At(160, 28), (Cell{' ', 0x47}));
  EXPECT_EQ(RowText(27), "");
  EXPECT_EQ(RowText(29), "");
}

TEST_F(ScreenPrimitivesTest, InsertAndDeleteShiftTheRowByTheirCount) {
  Put(1, 3, "ABCDEFGH", 0x1E);
  Put(79, 3, "YZ", 0x1E);
  // C moves from column 3 to 7. Y and Z would land on 83 and 84, so they are lost, and column 80
  // takes the untouched blank that stood at 76.
  InsertCellsAt(doc, 3, 3, 4, Cell{' ', 0x20});
  EXPECT_EQ(RowText(3), "AB    CDEFGH");
  EXPECT_EQ(At(3, 3), (Cell{' ', 0x20}));
  EXPECT_EQ(At(80, 3), (Cell{' ', 0x03})) << "Y and Z pushed past the row's end";
  // Columns 2 to 7 go: B, the four inserted blanks and C. Six cells come in at 75 to 80 with
  // attribute 47, while column 74 holds what was at 80, still in attribute 3.
  DeleteCellsAt(doc, 2, 3, 6, Cell{' ', 0x47});
  EXPECT_EQ(RowText(3), "ADEFGH");
  EXPECT_EQ(At(74, 3), (Cell{' ', 0x03}));
  EXPECT_EQ(At(75, 3), (Cell{' ', 0x47}));
  EXPECT_EQ(At(80, 3), (Cell{' ', 0x47}));
  // A count beyond the row's rest blanks the rest.
  InsertCellsAt(doc, 4, 3, 255, Cell{'#', 0x20});
  // Three cells stand before column 4, so 80 - 3 = 77 are filled, however large the count.
  EXPECT_EQ(RowText(3), "ADE" + std::string(77, '#'));
}

TEST_F(ScreenPrimitivesTest, AtTheLastColumnInsertOnlyReplacesAndDeleteOnlyBlanks) {
  // X, Y and Z take columns 78, 79 and 80. At 80 there is nothing to the right to move, so the
  // insert overwrites Z, the delete blanks the cell, and Y has to stay in both.
  Put(78, 4, "XYZ", 0x1E);
  InsertCellsAt(doc, 80, 4, 1, Cell{'q', 0x20});
  EXPECT_EQ(At(79, 4), (Cell{'Y', 0x1E}));
  EXPECT_EQ(At(80, 4), (Cell{'q', 0x20}));
  DeleteCellsAt(doc, 80, 4, 1, Cell{' ', 0x20});
  EXPECT_EQ(At(79, 4), (Cell{'Y', 0x1E}));
  EXPECT_EQ(At(80, 4), (Cell{' ', 0x20}));
}

TEST_F(ScreenPrimitivesTest, InsertAndDeleteOffTheDrawingDoNothing) {
  UseDocument(30);
  // With every cell filled, a shift or a blank in a wrong row shows up in the row comparison. The
  // calls below each use a column or row just outside the drawing: 0, 81 or 31.
  Fill(1, 1, 80, 30, 'x', 0x1E);
  InsertCellsAt(doc, 0, 1, 1, Cell{'q', 0x20});
  InsertCellsAt(doc, 81, 1, 1, Cell{'q', 0x20});
  InsertCellsAt(doc, 1, 31, 1, Cell{'q', 0x20});
  InsertCellsAt(doc, 1, 0, 1, Cell{'q', 0x20});
  DeleteCellsAt(doc, 1, 0, 1, Cell{' ', 0x20});
  DeleteCellsAt(doc, 81, 23, 1, Cell{' ', 0x20});
  DeleteCellsAt(doc, 1, 31, 1, Cell{' ', 0x20});
  for (int y = 1; y <= 30; ++y) EXPECT_EQ(RowText(y), std::string(80, 'x')) << "row " << y;
  EXPECT_EQ(doc.Rows(), 30);
}

// A rectangle operation, the cells it should leave changed (inclusive; none when x1 > x2) and
// what they should hold.
struct RectCase {
  std::string name;
  std::function<void(Document&)> op;
  int x1, y1, x2, y2;
  Cell want;
};

TEST_F(ScreenPrimitivesTest, RectanglesAreCutAtTheDrawingsEdges) {
  const Cell hash{'#', 0x47}, blank{' ', 0x47};
  struct Size {
    int cols, rows;
  };
  // A drawing of the window's height, a taller one, and one both taller and wider, so that a limit
  // fixed at 23 rows or 80 columns would fail in one of them.
  for (const Size size : {Size{80, 23}, Size{80, 40}, Size{160, 30}}) {
    const int w = size.cols, h = size.rows;
    // Built anew for each size because the bounds come from w and h; the lambdas capture these by
    // reference and run only within the same pass. Cases that should change nothing give columns 1
    // to 0, a range no cell is in, so their empty wanted cell is never compared.
    const RectCase cases[] = {
        {"fill inside", [&](Document& d) { FillRegion(d, 3, 4, 5, 6, hash); }, 3, 4, 5, 6, hash},
        {"fill past the right edge stops there", [&](Document& d) { FillRegion(d, w - 2, 2, 2000, 2, hash); }, w - 2, 2, w, 2, hash},
        {"fill past the bottom stops there", [&](Document& d) { FillRegion(d, 1, 22, 1, 99999, hash); }, 1, 22, 1, h, hash},
        {"fill starting below the bottom does nothing", [&](Document& d) { FillRegion(d, 1, h + 1, 80, h + 9, hash); }, 1, 1, 0, 0, {}},
        {"fill starting right of the edge does nothing", [&](Document& d) { FillRegion(d, w + 1, 1, w + 9, 5, hash); }, 1, 1, 0, 0, {}},
        {"fill with x1 > x2 does nothing", [&](Document& d) { FillRegion(d, 5, 1, 4, 5, hash); }, 1, 1, 0, 0, {}},
        {"fill with y1 > y2 does nothing", [&](Document& d) { FillRegion(d, 1, 5, 80, 4, hash); }, 1, 1, 0, 0, {}},
        {"fill from column and row 0 starts at the drawing's corner", [&](Document& d) { FillRegion(d, 0, 0, 2, 2, hash); },
         1, 1, 2, 2, hash},
        {"fill of rows below the window", [&](Document& d) { FillRegion(d, 1, 23, w, h, hash); }, 1, 23, w, h, hash},
        {"scroll up by 0 blanks the rectangle", [&](Document& d) { ScrollUpRegion(d, 2, 2, 4, 4, 0, blank); }, 2, 2, 4, 4, blank},
        {"scroll down by the height blanks it", [&](Document& d) { ScrollDownRegion(d, 2, 2, 4, 4, 3, blank); }, 2, 2, 4, 4, blank},
        {"scroll up by more than the height blanks it", [&](Document& d) { ScrollUpRegion(d, 2, 2, 4, 4, 200, blank); }, 2, 2,
         4, 4, blank},
        {"scroll below the drawing does nothing", [&](Document& d) { ScrollUpRegion(d, 1, h + 1, 80, h + 2, 1, blank); }, 1, 1, 0, 0, {}},
    };
    for (const RectCase& c : cases) {
      SCOPED_TRACE(c.name + ", a drawing of " + std::to_string(w) + "x" + std::to_string(h));
      // Each case starts from a drawing full of x, so nothing an earlier case drew can hide a cell
      // that was missed or wrongly changed.
      UseDocument(h, w);
      Fill(1, 1, w, h, 'x', 0x1E);
      c.op(doc);
      for (int y = 1; y <= h; ++y)
        for (int x = 1; x <= w; ++x) {
          const bool in = x >= c.x1 && x <= c.x2 && y >= c.y1 && y <= c.y2;
          const Cell want = in ? c.want : Cell{'x', 0x1E};
          if (!(At(x, y) == want)) {
            ADD_FAILURE() << "at " << x << "," << y << ": " << ShowCell(At(x, y)) << ", want " << ShowCell(want);
            // Moves both counters past their limits, which ends both loops at the first wrong
            // cell; a break would leave only the inner one and report again for each row.
            x = w + 1, y = h + 1;
          }
        }
      EXPECT_EQ(doc.Rows(), h);
      EXPECT_EQ(doc.Cols(), w);
    }
  }
}

TEST_F(ScreenPrimitivesTest, ScrollingMovesTheContentsAndBlanksTheRowsThatComeIn) {
  // Each row is its own digit four times, so the text of a row tells where its cells came from.
  for (int y = 1; y <= 6; ++y) Put(1, y, std::string(4, static_cast<char>('0' + y)), 0x1E);
  const Cell blank{' ', 0x30};
  // Rows 2 and 3 take the middle of rows 4 and 5, giving 2442 and 3553. Rows 4 and 5 have no
  // source inside the rectangle and are blanked between their outer digits.
  ScrollUpRegion(doc, 2, 2, 3, 5, 2, blank);  // columns 2-3 of rows 2-5 move up two rows
  EXPECT_EQ(RowText(1), "1111");
  EXPECT_EQ(RowText(2), "2442");
  EXPECT_EQ(RowText(3), "3553");
  EXPECT_EQ(RowText(4), "4  4");
  EXPECT_EQ(RowText(5), "5  5");
  EXPECT_EQ(At(2, 4), blank);
  EXPECT_EQ(RowText(6), "6666");

  // Works on the result of the first scroll: every row moves down one, 6666 drops out at the
  // bottom of the rectangle, and row 6 now shows the old row 5.
  ScrollDownRegion(doc, 1, 1, 80, 6, 1, blank);
  EXPECT_EQ(At(1, 1), blank);
  EXPECT_EQ(RowText(2), "1111");
  EXPECT_EQ(RowText(3), "2442");
  EXPECT_EQ(RowText(6), "5  5");
  EXPECT_EQ(RowText(7), "");  // the row below the rectangle is untouched
}

TEST_F(ScreenPrimitivesTest, EveryOperationKeepsInsideTheDrawing) {
  UseDocument(40, 100);
  // Values on and around the edges of the window, of an 80-column screen and of this 40 by 100
  // drawing, with 0 and 255 as the extremes. The 16 values make 256 pairs, and what one call draws
  // stays for the next. Only the drawing's size is compared at the end; where cells should land is
  // for the tests above.
  const int edges[] = {0, 1, 2, 22, 23, 24, 39, 40, 41, 79, 80, 81, 99, 100, 101, 255};
  for (int a : edges)
    for (int b : edges) {
      const Cell c{'#', static_cast<std::uint8_t>(a ^ b)};
      // Unless a equals b, one of the two axes runs backwards: 1 and 2 give columns 1 to 2 but
      // rows 2 to 1. The next call, from the corner 0, 0, covers the rectangles that run forwards.
      FillRegion(doc, a, b, b, a, c);
      FillRegion(doc, 0, 0, a, b, c);
      ScrollUpRegion(doc, a, b, 255, 255, b, c);
      ScrollDownRegion(doc, 0, 0, a, b, a, c);
      InsertCellsAt(doc, a, b, b, c);
      DeleteCellsAt(doc, b, a, a, c);
    }
  EXPECT_EQ(doc.Rows(), 40);
  EXPECT_EQ(doc.Cols(), 100);
}

TEST(PcScreenTest, VideoDetectionAnswersVgaColourOrMonochromeAt80By25) {
  Video.color = true;
  DetectVideo();
  EXPECT_EQ(Adapter.VideoType, 8);
  EXPECT_EQ(Adapter.ScreenCols, 80);
  EXPECT_EQ(Adapter.ScreenRows, 25);
  // The second detection has to replace the answer the first left in Adapter, so the flag is tried
  // both ways in one test.
  Video.color = false;
  DetectVideo();
  EXPECT_EQ(Adapter.VideoType, 7);
  EXPECT_EQ(Adapter.ScreenCols, 80);
  EXPECT_EQ(Adapter.ScreenRows, 25);
}

class VideoAtStartupTest : public EditorFixture {};

TEST_F(VideoAtStartupTest, TheEditorDetectsTheVideoFirst) {
  for (bool color : {false, true}) {
    SCOPED_TRACE(color ? "colour" : "monochrome");
    UseConsole(color, true);
    // Adapter is shared by both passes. Resetting it means that the values checked below were set
    // during this run and not left by the one before.
    Adapter = VideoAdapter{};
    Run();
    EXPECT_EQ(Adapter.VideoType, color ? 8 : 7);
    EXPECT_EQ(Adapter.ScreenCols, 80);
    EXPECT_EQ(Adapter.ScreenRows, 25);
  }
}

}  // namespace
