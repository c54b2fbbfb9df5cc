// The screen primitives: rectangles of a document's screen (its last 23 rows) cut at the screen's
// edges, cells pushed and pulled along a row, scrolling; and the PC's screen: absolute cells and
// what video detection answers.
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

TEST_F(ScreenPrimitivesTest, InsertAndDeleteActOnTheScreenRowOfATallerDocument) {
  // In a document of 30 rows, screen row 1 is document row 8.
  UseDocument(30);
  Put(1, 8, "ABC", 0x1E);
  InsertCellsAt(doc, 2, 1, 1, Cell{'x', 0x47});
  EXPECT_EQ(RowText(8), "AxBC");
  EXPECT_EQ(At(2, 8), (Cell{'x', 0x47}));
  EXPECT_EQ(At(3, 8), (Cell{'B', 0x1E}));
  DeleteCellsAt(doc, 1, 1, 1, Cell{' ', 0x47});
  EXPECT_EQ(RowText(8), "xBC");
  EXPECT_EQ(At(80, 8), (Cell{' ', 0x47}));
  EXPECT_THAT(UnmarkedRows(1, 7), ::testing::IsEmpty());
}

TEST_F(ScreenPrimitivesTest, InsertAndDeleteShiftTheRowByTheirCount) {
  Put(1, 3, "ABCDEFGH", 0x1E);
  Put(79, 3, "YZ", 0x1E);
  InsertCellsAt(doc, 3, 3, 4, Cell{' ', 0x20});
  EXPECT_EQ(RowText(3), "AB    CDEFGH");
  EXPECT_EQ(At(3, 3), (Cell{' ', 0x20}));
  EXPECT_EQ(At(80, 3), (Cell{' ', 0x03})) << "Y and Z pushed past the row's end";
  DeleteCellsAt(doc, 2, 3, 6, Cell{' ', 0x47});
  EXPECT_EQ(RowText(3), "ADEFGH");
  EXPECT_EQ(At(74, 3), (Cell{' ', 0x03}));
  EXPECT_EQ(At(75, 3), (Cell{' ', 0x47}));
  EXPECT_EQ(At(80, 3), (Cell{' ', 0x47}));
  // A count beyond the row's rest blanks the rest.
  InsertCellsAt(doc, 4, 3, 255, Cell{'#', 0x20});
  EXPECT_EQ(RowText(3), "ADE" + std::string(77, '#'));
}

TEST_F(ScreenPrimitivesTest, AtTheLastColumnInsertOnlyReplacesAndDeleteOnlyBlanks) {
  Put(78, 4, "XYZ", 0x1E);
  InsertCellsAt(doc, 80, 4, 1, Cell{'q', 0x20});
  EXPECT_EQ(At(79, 4), (Cell{'Y', 0x1E}));
  EXPECT_EQ(At(80, 4), (Cell{'q', 0x20}));
  DeleteCellsAt(doc, 80, 4, 1, Cell{' ', 0x20});
  EXPECT_EQ(At(79, 4), (Cell{'Y', 0x1E}));
  EXPECT_EQ(At(80, 4), (Cell{' ', 0x20}));
}

TEST_F(ScreenPrimitivesTest, InsertAndDeleteOffTheScreenDoNothing) {
  UseDocument(30);
  Fill(1, 8, 80, 30, 'x', 0x1E);
  InsertCellsAt(doc, 0, 1, 1, Cell{'q', 0x20});
  InsertCellsAt(doc, 81, 1, 1, Cell{'q', 0x20});
  InsertCellsAt(doc, 1, 24, 1, Cell{'q', 0x20});
  InsertCellsAt(doc, 1, 0, 1, Cell{'q', 0x20});
  DeleteCellsAt(doc, 1, 0, 1, Cell{' ', 0x20});
  DeleteCellsAt(doc, 81, 23, 1, Cell{' ', 0x20});
  for (int y = 8; y <= 30; ++y) EXPECT_EQ(RowText(y), std::string(80, 'x')) << "row " << y;
  EXPECT_THAT(UnmarkedRows(1, 7), ::testing::IsEmpty());
}

// A rectangle operation, the cells it should leave changed (in screen positions, inclusive;
// none when x1 > x2) and what they should hold.
struct RectCase {
  const char* name;
  std::function<void(Document&)> op;
  int x1, y1, x2, y2;
  Cell want;
};

TEST_F(ScreenPrimitivesTest, RectanglesAreCutAtTheScreensEdges) {
  const Cell hash{'#', 0x47}, blank{' ', 0x47};
  const RectCase cases[] = {
      {"fill inside", [&](Document& d) { FillRegion(d, 3, 4, 5, 6, hash); }, 3, 4, 5, 6, hash},
      {"fill past the right edge stops there", [&](Document& d) { FillRegion(d, 78, 2, 200, 2, hash); }, 78, 2, 80, 2, hash},
      {"fill past the bottom stops there", [&](Document& d) { FillRegion(d, 1, 22, 1, 99, hash); }, 1, 22, 1, 23, hash},
      {"fill starting below the bottom does nothing", [&](Document& d) { FillRegion(d, 1, 24, 80, 30, hash); }, 1, 1, 0, 0, {}},
      {"fill starting right of the edge does nothing", [&](Document& d) { FillRegion(d, 81, 1, 90, 5, hash); }, 1, 1, 0, 0, {}},
      {"fill with x1 > x2 does nothing", [&](Document& d) { FillRegion(d, 5, 1, 4, 5, hash); }, 1, 1, 0, 0, {}},
      {"fill with y1 > y2 does nothing", [&](Document& d) { FillRegion(d, 1, 5, 80, 4, hash); }, 1, 1, 0, 0, {}},
      {"fill from column and row 0 starts at the screen's corner", [&](Document& d) { FillRegion(d, 0, 0, 2, 2, hash); },
       1, 1, 2, 2, hash},
      {"scroll up by 0 blanks the rectangle", [&](Document& d) { ScrollUpRegion(d, 2, 2, 4, 4, 0, blank); }, 2, 2, 4, 4, blank},
      {"scroll down by the height blanks it", [&](Document& d) { ScrollDownRegion(d, 2, 2, 4, 4, 3, blank); }, 2, 2, 4, 4, blank},
      {"scroll up by more than the height blanks it", [&](Document& d) { ScrollUpRegion(d, 2, 2, 4, 4, 200, blank); }, 2, 2,
       4, 4, blank},
      {"scroll below the screen does nothing", [&](Document& d) { ScrollUpRegion(d, 1, 24, 80, 25, 1, blank); }, 1, 1, 0, 0, {}},
  };
  for (int rows : {23, 40}) {
    for (const RectCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", a document of " + std::to_string(rows) + " rows");
      UseDocument(rows);
      const int top = rows - 22;
      Fill(1, top, 80, rows, 'x', 0x1E);
      c.op(doc);
      for (int y = 1; y <= 23; ++y)
        for (int x = 1; x <= 80; ++x) {
          const bool in = x >= c.x1 && x <= c.x2 && y >= c.y1 && y <= c.y2;
          const Cell want = in ? c.want : Cell{'x', 0x1E};
          if (!(At(x, y + top - 1) == want)) {
            ADD_FAILURE() << "at screen " << x << "," << y << ": " << ShowCell(At(x, y + top - 1)) << ", want "
                          << ShowCell(want);
            x = 81, y = 24;
          }
        }
      EXPECT_THAT(UnmarkedRows(1, top - 1), ::testing::IsEmpty()) << "rows above the screen";
      EXPECT_EQ(doc.Rows(), rows);
    }
  }
}

TEST_F(ScreenPrimitivesTest, ScrollingMovesTheContentsAndBlanksTheRowsThatComeIn) {
  for (int y = 1; y <= 6; ++y) Put(1, y, std::string(4, static_cast<char>('0' + y)), 0x1E);
  const Cell blank{' ', 0x30};
  ScrollUpRegion(doc, 2, 2, 3, 5, 2, blank);  // columns 2-3 of rows 2-5 move up two rows
  EXPECT_EQ(RowText(1), "1111");
  EXPECT_EQ(RowText(2), "2442");
  EXPECT_EQ(RowText(3), "3553");
  EXPECT_EQ(RowText(4), "4  4");
  EXPECT_EQ(RowText(5), "5  5");
  EXPECT_EQ(At(2, 4), blank);
  EXPECT_EQ(RowText(6), "6666");

  ScrollDownRegion(doc, 1, 1, 80, 6, 1, blank);
  EXPECT_EQ(At(1, 1), blank);
  EXPECT_EQ(RowText(2), "1111");
  EXPECT_EQ(RowText(3), "2442");
  EXPECT_EQ(RowText(6), "5  5");
  EXPECT_EQ(RowText(7), "");  // the row below the rectangle is untouched
}

TEST_F(ScreenPrimitivesTest, EveryOperationKeepsInsideTheScreenOfATallerDocument) {
  UseDocument(40);
  const int edges[] = {0, 1, 2, 22, 23, 24, 79, 80, 81, 255};
  for (int a : edges)
    for (int b : edges) {
      const Cell c{'#', static_cast<std::uint8_t>(a ^ b)};
      FillRegion(doc, a, b, b, a, c);
      FillRegion(doc, 0, 0, a, b, c);
      ScrollUpRegion(doc, a, b, 255, 255, b, c);
      ScrollDownRegion(doc, 0, 0, a, b, a, c);
      InsertCellsAt(doc, a, b, b, c);
      DeleteCellsAt(doc, b, a, a, c);
    }
  EXPECT_THAT(UnmarkedRows(1, 17), ::testing::IsEmpty());
  EXPECT_EQ(doc.Rows(), 40);
}

TEST_F(ScreenPrimitivesTest, OnATallerDocumentTheRectanglesCoverJustItsScreen) {
  UseDocument(30);
  FillRegion(doc, 0, 0, 255, 255, Cell{'#', 0x12});
  EXPECT_THAT(UnmarkedRows(1, 7), ::testing::IsEmpty());
  for (int y = 8; y <= 30; ++y)
    for (int x = 1; x <= 80; ++x) ASSERT_EQ(At(x, y), (Cell{'#', 0x12})) << x << "," << y;
}

TEST(PcScreenTest, VideoDetectionAnswersVgaColourOrMonochromeAt80By25) {
  Video.color = true;
  DetectVideo();
  EXPECT_EQ(Adapter.VideoType, 8);
  EXPECT_EQ(Adapter.ScreenCols, 80);
  EXPECT_EQ(Adapter.ScreenRows, 25);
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
    Adapter = VideoAdapter{};
    Run();
    EXPECT_EQ(Adapter.VideoType, color ? 8 : 7);
    EXPECT_EQ(Adapter.ScreenCols, 80);
    EXPECT_EQ(Adapter.ScreenRows, 25);
  }
}

}  // namespace
