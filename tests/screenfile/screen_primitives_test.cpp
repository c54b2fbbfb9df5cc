// The screen primitives: rectangles cut at the window's edges, cells pushed and pulled along a
// row, scrolling, absolute cells, and what video detection answers.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/toolkit/window.h"
#include "screenfile/screen_fixture.h"
#include "screenfile/screen_primitives.h"
#include "support/editor_fixture.h"

namespace {

class ScreenPrimitivesTest : public ScreenFixture {};

TEST_F(ScreenPrimitivesTest, InsertAndDeleteActOnTheCursorRowOfTheWindow) {
  // Window row 1 of the editing window is screen row 3.
  Put(1, 1, "ABC", 0x1E);
  SetOutputAttr(0x47);
  InsertCellAt(2, 1, 'x');
  EXPECT_EQ(RowText(1), "AxBC");
  EXPECT_EQ(Video.At(2, 3), (Cell{'x', 0x47}));
  EXPECT_EQ(Video.At(3, 3), (Cell{'B', 0x1E}));
  DeleteCellAt(1, 1);
  EXPECT_EQ(RowText(1), "xBC");
  EXPECT_EQ(Video.At(80, 3), (Cell{' ', 0x47}));
  EXPECT_EQ(CursorX(), 1);
  EXPECT_EQ(CursorY(), 1);
}

TEST_F(ScreenPrimitivesTest, AtTheLastColumnInsertOnlyReplacesAndDeleteOnlyBlanks) {
  Put(78, 4, "XYZ", 0x1E);
  SetOutputAttr(0x20);
  InsertCellAt(80, 4, 'q');
  EXPECT_EQ(At(79, 4), (Cell{'Y', 0x1E}));
  EXPECT_EQ(At(80, 4), (Cell{'q', 0x20}));
  DeleteCellAt(80, 4);
  EXPECT_EQ(At(79, 4), (Cell{'Y', 0x1E}));
  EXPECT_EQ(At(80, 4), (Cell{' ', 0x20}));
}

TEST_F(ScreenPrimitivesTest, InsertAndDeleteOutsideTheWindowDoNothing) {
  Fill(1, 1, 80, 23, 'x', 0x1E);
  InsertCellAt(0, 1, 'q');
  InsertCellAt(81, 1, 'q');
  InsertCellAt(1, 24, 'q');
  DeleteCellAt(1, 0);
  DeleteCellAt(81, 23);
  for (int y = 1; y <= 23; ++y) EXPECT_EQ(RowText(y), std::string(80, 'x')) << "row " << y;
  EXPECT_TRUE(ChangedOutside().empty());
}

// A rectangle operation, the cells it should leave changed (in window positions, inclusive;
// none when x1 > x2) and what they should hold.
struct RectCase {
  const char* name;
  std::function<void()> op;
  int x1, y1, x2, y2;
  Cell want;
};

TEST_F(ScreenPrimitivesTest, RectanglesAreCutAtTheWindowsEdges) {
  const RectCase cases[] = {
      {"fill inside", [] { FillRegion(3, 4, 5, 6, '#'); }, 3, 4, 5, 6, {'#', 0x47}},
      {"fill past the right edge stops there", [] { FillRegion(78, 2, 200, 2, '#'); }, 78, 2, 80, 2, {'#', 0x47}},
      {"fill past the bottom stops there", [] { FillRegion(1, 22, 1, 99, '#'); }, 1, 22, 1, 23, {'#', 0x47}},
      {"fill starting below the bottom does nothing", [] { FillRegion(1, 24, 80, 30, '#'); }, 1, 1, 0, 0, {}},
      {"fill starting right of the edge does nothing", [] { FillRegion(81, 1, 90, 5, '#'); }, 1, 1, 0, 0, {}},
      {"fill with x1 > x2 does nothing", [] { FillRegion(5, 1, 4, 5, '#'); }, 1, 1, 0, 0, {}},
      {"fill with y1 > y2 does nothing", [] { FillRegion(1, 5, 80, 4, '#'); }, 1, 1, 0, 0, {}},
      {"fill from column and row 0 starts at the window's corner", [] { FillRegion(0, 0, 2, 2, '#'); }, 1, 1, 2, 2,
       {'#', 0x47}},
      {"scroll up by 0 blanks the rectangle", [] { ScrollUpRegion(2, 2, 4, 4, 0); }, 2, 2, 4, 4, {' ', 0x47}},
      {"scroll down by the height blanks it", [] { ScrollDownRegion(2, 2, 4, 4, 3); }, 2, 2, 4, 4, {' ', 0x47}},
      {"scroll up by more than the height blanks it", [] { ScrollUpRegion(2, 2, 4, 4, 200); }, 2, 2, 4, 4,
       {' ', 0x47}},
      {"scroll below the window does nothing", [] { ScrollUpRegion(1, 24, 80, 25, 1); }, 1, 1, 0, 0, {}},
  };
  for (const RectCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fill(1, 1, 80, 23, 'x', 0x1E);
    SetOutputAttr(0x47);
    c.op();
    for (int y = 1; y <= 23; ++y)
      for (int x = 1; x <= 80; ++x) {
        const bool in = x >= c.x1 && x <= c.x2 && y >= c.y1 && y <= c.y2;
        const Cell want = in ? c.want : Cell{'x', 0x1E};
        if (!(At(x, y) == want)) {
          ADD_FAILURE() << "at " << x << "," << y << ": " << ShowCell(At(x, y)) << ", want " << ShowCell(want);
          x = 81, y = 24;
        }
      }
    EXPECT_TRUE(ChangedOutside().empty());
  }
}

TEST_F(ScreenPrimitivesTest, ScrollingMovesTheContentsAndBlanksTheRowsThatComeIn) {
  for (int y = 1; y <= 6; ++y) Put(1, y, std::string(4, static_cast<char>('0' + y)), 0x1E);
  SetOutputAttr(0x30);
  ScrollUpRegion(2, 2, 3, 5, 2);  // columns 2-3 of rows 2-5 move up two rows
  EXPECT_EQ(RowText(1), "1111");
  EXPECT_EQ(RowText(2), "2442");
  EXPECT_EQ(RowText(3), "3553");
  EXPECT_EQ(RowText(4), "4  4");
  EXPECT_EQ(RowText(5), "5  5");
  EXPECT_EQ(At(2, 4), (Cell{' ', 0x30}));
  EXPECT_EQ(RowText(6), "6666");

  ScrollDownRegion(1, 1, 80, 6, 1);
  EXPECT_EQ(At(1, 1), (Cell{' ', 0x30}));
  EXPECT_EQ(RowText(2), "1111");
  EXPECT_EQ(RowText(3), "2442");
  EXPECT_EQ(RowText(6), "5  5");
  EXPECT_EQ(RowText(7), "");  // the row below the rectangle is untouched
}

TEST_F(ScreenPrimitivesTest, EveryOperationKeepsInsideASmallerWindow) {
  UseWindow(11, 6, 40, 15);
  const int edges[] = {0, 1, 2, 29, 30, 31, 255};
  for (int a : edges)
    for (int b : edges) {
      SetOutputAttr(static_cast<std::uint8_t>(a ^ b));
      FillRegion(a, b, b, a, '#');
      FillRegion(0, 0, a, b, '#');
      ScrollUpRegion(a, b, 255, 255, b);
      ScrollDownRegion(0, 0, a, b, a);
      InsertCellAt(a, b, '#');
      DeleteCellAt(b, a);
    }
  EXPECT_TRUE(ChangedOutside().empty());
}

TEST_F(ScreenPrimitivesTest, WithoutAWindowTheRectanglesCoverTheWholeScreen) {
  ResetOutputState();
  SetOutputAttr(0x12);
  FillRegion(0, 0, 255, 255, '#');
  for (int y = 1; y <= ScreenRows; ++y)
    for (int x = 1; x <= ScreenCols; ++x) ASSERT_EQ(Video.At(x, y), (Cell{'#', 0x12})) << x << "," << y;
}

TEST_F(ScreenPrimitivesTest, ScreenCellsAreWordsAtAbsolutePositions) {
  PutScreenCell(5, 2, 0x4E41);
  EXPECT_EQ(Video.At(5, 2), (Cell{'A', 0x4E}));
  Video.At(80, 25) = Cell{'z', 0x9F};
  EXPECT_EQ(GetScreenCell(80, 25), 0x9F7A);
  // Off the screen nothing is stored and nothing is read.
  const std::vector<std::string> before = ChangedOutside();
  PutScreenCell(0, 1, 0x4E41);
  PutScreenCell(81, 25, 0x4E41);
  PutScreenCell(1, 26, 0x4E41);
  EXPECT_EQ(GetScreenCell(0, 0), 0);
  EXPECT_EQ(GetScreenCell(1, 26), 0);
  EXPECT_EQ(ChangedOutside(), before);
}

TEST_F(ScreenPrimitivesTest, VideoDetectionAnswersVgaColourOrMonochromeAt80By25) {
  Video.color = true;
  DetectVideo();
  EXPECT_EQ(Adapter.VideoType, 8);
  EXPECT_EQ(Adapter.VideoBuffer, 0xB800);
  EXPECT_EQ(Adapter.ScreenCols, 80);
  EXPECT_EQ(Adapter.ScreenRows, 25);
  Video.color = false;
  DetectVideo();
  EXPECT_EQ(Adapter.VideoType, 7);
  EXPECT_EQ(Adapter.VideoBuffer, 0xB000);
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
