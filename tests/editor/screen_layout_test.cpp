// The editing window and the title and status lines on screens larger than 80x25, on the real
// editor loop: the drawing fills every other row and column, the two lines span the width, and a
// resize lays them out anew at once, beneath a pop-up that stays as it is.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/drawing_tools.h"
#include "editor/screen_windows.h"
#include "editor/editor_context.h"
#include "platform/pc/keys.h"
#include "support/editor_fixture.h"

namespace {

constexpr Cell BeyondDrawing = DocumentView::OutsideCell;

// Each cell of a marked drawing shows its place, so a cell drawn in the wrong place shows.
Cell Marker(int x, int y) {
  return Cell{static_cast<std::uint8_t>('A' + (x + 3 * y) % 26), static_cast<std::uint8_t>(0x10 + (x * 7 + y) % 0x60)};
}

class ScreenLayoutTest : public EditorFixture {
 protected:
  // From a scripted action: the drawing cols wide and rows tall, every cell marked.
  void MarkedDrawing(int cols, int rows) {
    con().Do([cols, rows] {
      Document& d = *Ed().Drawing;
      d.SetCols(cols, Cell{' ', BlankAttr});
      d.Resize(rows, Cell{' ', BlankAttr});
      for (int y = 1; y <= rows; ++y)
        for (int x = 1; x <= cols; ++x) d.Put(x, y, Marker(x, y));
      DrawingIsTheStart();
    });
  }

  // The cell the editor's layout puts at a screen position: the title and status lines' first 80
  // columns as given, their status attribute beyond; below them the view's cells of the drawing,
  // blanks beyond its edges.
  static Cell LayoutCell(const std::vector<Cell>& statusLines, int x, int y) {
    if (y <= 2) return x <= ScreenCols ? statusLines[static_cast<std::size_t>((y - 1) * ScreenCols + x - 1)] : Cell{' ', StatusAttr};
    const DocumentView& view = *Ed().View;
    const int dx = view.Left() + x - 1, dy = view.Top() + y - 3;
    return view.Doc().Contains(dx, dy) ? view.Doc().At(dx, dy) : BeyondDrawing;
  }
  // The title and status lines' first 80 columns as the screen shows them now.
  static std::vector<Cell> StatusLines() {
    std::vector<Cell> cells;
    for (int y = 1; y <= 2; ++y)
      for (int x = 1; x <= ScreenCols; ++x) cells.push_back(Video.At(x, y));
    return cells;
  }
  // The first screen cell that is not the layout's (or, inside the 80x25 corner where they
  // differ from the screen under them, the pop-up's cells); empty when there is none.
  static std::string LayoutDifference(const std::vector<Cell>& statusLines, const std::vector<Cell>& under = {},
                                      const std::vector<Cell>& popUp = {}) {
    for (int y = 1; y <= Video.Rows(); ++y)
      for (int x = 1; x <= Video.Cols(); ++x) {
        Cell want = LayoutCell(statusLines, x, y);
        const std::size_t i = static_cast<std::size_t>((y - 1) * ScreenCols + x - 1);
        if (!popUp.empty() && x <= ScreenCols && y <= ScreenRows && !(popUp[i] == under[i])) want = popUp[i];
        if (!(Video.At(x, y) == want))
          return "cell " + std::to_string(x) + "," + std::to_string(y) + " of " + std::to_string(Video.Cols()) + "x" +
                 std::to_string(Video.Rows()) + " shows '" + static_cast<char>(Video.At(x, y).ch) + "'";
      }
    return "";
  }
};

TEST_F(ScreenLayoutTest, At200By60TheDrawingShows200ColumnsAnd58Rows) {
  UseConsole(true, true, 200, 60);
  MarkedDrawing(220, 70);
  std::vector<Cell> status;
  con().Do([&] {
    status = StatusLines();
    EXPECT_EQ(LayoutDifference(status), "");
    EXPECT_EQ(Ed().View->Height(), 58);
    EXPECT_EQ(Ed().View->Width(), 200);
    EXPECT_EQ(ScreenText(1, 1, 14), "  Velmor v0.04") << "the texts stay where they are";
    EXPECT_EQ(ScreenText(1, 57, 76), "Press Alt-H for Help");
    EXPECT_EQ(ScreenText(2, 1, 11), "  (  1,  1)");
    EXPECT_EQ(Video.At(200, 1), (Cell{' ', StatusAttr})) << "the title line spans the screen";
    EXPECT_EQ(Video.At(200, 2), (Cell{' ', StatusAttr})) << "and so does the status line";
    EXPECT_EQ(Video.At(200, 60), Marker(200, 58));
  });
  // The mouse reaches every cell: a click on the last one puts the cursor there, with no scrolling.
  con().Click(Key::MouseLeft, 200, 60).Do([&] {
    EXPECT_EQ(Ed().View->CursorX(), 200);
    EXPECT_EQ(Ed().View->CursorY(), 58);
    EXPECT_EQ(Ed().View->Top(), 1);
    EXPECT_EQ(Ed().View->Left(), 1);
    EXPECT_EQ(Video.cursorX, 200);
    EXPECT_EQ(Video.cursorY, 60);
    EXPECT_EQ(ScreenText(2, 3, 11), "(200, 58)");
  });
  Run();
}

// A new drawing is 80 columns wide and as tall as the window; beyond its last column, and below a
// shorter drawing on a screen grown since, the window shows blanks.
TEST_F(ScreenLayoutTest, ANewDrawingTakesTheWindowsRowsAndBlanksShowBeyondIt) {
  UseConsole(true, true, 200, 60);
  con().Type("ab").Do([] {
    EXPECT_EQ(Ed().Drawing->Rows(), 58);
    EXPECT_EQ(Ed().Drawing->Cols(), 80);
    EXPECT_EQ(LayoutDifference(StatusLines()), "");
    EXPECT_EQ(EditCell(1, 1).ch, 'a');
    EXPECT_EQ(EditCell(80, 58), (Cell{' ', BlankAttr})) << "the drawing's last cell";
    EXPECT_EQ(EditCell(81, 1), BeyondDrawing);
  });
  // A click beyond the drawing leaves the cursor where it is; one on its last row reaches it.
  con().Click(Key::MouseLeft, 150, 40).Do([] { EXPECT_EQ(ScreenText(2, 3, 11), "(  3,  1)"); });
  con().Click(Key::MouseLeft, 80, 60).Do([] { EXPECT_EQ(ScreenText(2, 3, 11), "( 80, 58)"); });
  con().Resize(200, 80).Do([] {
    EXPECT_EQ(Ed().Drawing->Rows(), 58) << "the drawing is not changed by a resize";
    EXPECT_EQ(EditCell(1, 59), BeyondDrawing);
    EXPECT_EQ(LayoutDifference(StatusLines()), "");
  });
  Run();
}

// Resizes from 80x25 to 120x40 and back: the screen is the layout's after each, at once; with a
// pop-up open across them the pop-up stays as it is and gives back the right cells when it closes.
TEST_F(ScreenLayoutTest, AResizeLaysTheScreenOutAnewAtOnceBeneathAnyPopUp) {
  struct Case {
    const char* what;
    KeyWord open;     // the key that opens a pop-up, 0 for none
    int openAfter;    // the resizes done before it opens (0: at 80x25)
    int closeAfter;   // the resizes done before it closes
  };
  const Case cases[] = {
      {"no pop-up", 0, 0, 0},
      {"the help window open through both", Key::Alt('h'), 0, 2},
      {"the help window opened at 120x40, closed at 80x25", Key::Alt('h'), 1, 2},
      {"the help window opened at 80x25, closed at 120x40", Key::Alt('h'), 0, 1},
      {"the file-name prompt over the title line", Key::Alt('s'), 0, 2},
  };
  const struct {
    int cols, rows;
  } sizes[] = {{120, 40}, {80, 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseConsole(true, true);
    MarkedDrawing(80, 50);
    StartAt(11, 5);
    con().Key(Key::Left);  // the status line shows the position
    std::vector<Cell> status, start, under, popUp;
    con().Do([&] {
      status = StatusLines();
      start = ScreenCells();
    });
    for (int step = 0; step <= 2; ++step) {
      if (c.open && step == c.openAfter) {
        con().Do([&] { under = ScreenCells(); }).Key(c.open).Do([&] { popUp = ScreenCells(); });
      }
      if (c.open && step == c.closeAfter && step > c.openAfter) {
        con().Key(Key::Esc).Do([&, step] {
          popUp.clear();
          EXPECT_EQ(LayoutDifference(status), "") << "closed after " << step << " resizes";
        });
      }
      if (step == 2) break;
      con().Resize(sizes[step].cols, sizes[step].rows).Do([&, step] {
        EXPECT_EQ(Video.Cols(), sizes[step].cols);
        EXPECT_EQ(LayoutDifference(status, under, popUp), "") << "after " << step + 1 << " resizes";
      });
    }
    con().Do([&] {
      EXPECT_EQ(ScreenCells(), start) << "back at 80x25 the screen is the one it started with";
      EXPECT_EQ(Video.cursorX, 10);
      EXPECT_EQ(Video.cursorY, 7);
    });
    Run();
  }
}

TEST_F(ScreenLayoutTest, ASmallerScreenKeepsTheCursorsCellInSight) {
  UseConsole(true, true, 120, 40);
  MarkedDrawing(150, 50);
  StartAt(100, 35);
  con().Resize(80, 25).Do([] {
    const DocumentView& view = *Ed().View;
    EXPECT_EQ(view.CursorX(), 100);
    EXPECT_EQ(view.CursorY(), 35);
    EXPECT_EQ(view.Top(), 13);
    EXPECT_EQ(view.Left(), 21);
    EXPECT_EQ(Video.cursorX, 80);
    EXPECT_EQ(Video.cursorY, 25);
    EXPECT_EQ(EditCell(80, 23), Marker(100, 35));
    EXPECT_EQ(LayoutDifference(StatusLines()), "");
  });
  con().Type("Z");
  Run();
  EXPECT_EQ(Ed().Drawing->At(100, 35).ch, 'Z') << "typing goes on at the cursor's cell";
}

TEST_F(ScreenLayoutTest, ShiftAndTheWheelScrollTheViewSideways) {
  MarkedDrawing(100, 23);
  con().Click(Key::WheelRight, 40, 10).Do([] {
    EXPECT_EQ(Ed().View->Left(), 9);
    EXPECT_EQ(EditCell(1, 1), Marker(9, 1));
    EXPECT_EQ(ScreenText(2, 3, 11), "(  9,  1)") << "the cursor stays on its window column";
  });
  con().Click(Key::WheelRight, 40, 10).Click(Key::WheelRight, 40, 10).Do([] {
    EXPECT_EQ(Ed().View->Left(), 21) << "no further than the drawing's last column";
    EXPECT_EQ(EditCell(80, 1), Marker(100, 1));
  });
  con().Click(Key::WheelLeft, 40, 10).Click(Key::WheelLeft, 40, 10).Click(Key::WheelLeft, 40, 10).Do([] {
    EXPECT_EQ(Ed().View->Left(), 1);
    EXPECT_EQ(EditCell(1, 1), Marker(1, 1));
  });
  Run();
}

// A brush stroke across a wide window paints the drawing's cells under it, up to the screen's
// edge, and after a sideways scroll the cells the view shows there.
TEST_F(ScreenLayoutTest, ABrushStrokeReachesTheWindowsLastColumnAndFollowsTheLeftEdge) {
  UseConsole(true, true, 200, 60);
  MarkedDrawing(240, 70);
  con().Key(Key::Alt('o')).Key(Key::Home).Key(Key::Down).Key(Key::Enter);  // the brush
  con().Press(Key::MouseLeft, 150, 50).Drag(230, 50).Release(230, 50);
  con().Click(Key::WheelRight, 100, 30);
  con().Press(Key::MouseLeft, 1, 20).Release(1, 20);
  Run();
  for (int x = 150; x <= 200; ++x) EXPECT_EQ(Ed().Drawing->At(x, 48).ch, FullBlock) << "column " << x;
  EXPECT_EQ(Ed().Drawing->At(201, 48), Marker(201, 48)) << "the stroke stops at the screen's edge";
  EXPECT_EQ(Ed().Drawing->At(9, 18).ch, FullBlock) << "the cell shown at the window's first column";
  EXPECT_EQ(Ed().Drawing->At(1, 18), Marker(1, 18));
}

TEST_F(ScreenLayoutTest, WithoutAMouseTheSidewaysWheelIsNotBound) {
  UseConsole(true, false);
  con().Do([] {
    EXPECT_EQ(Ed().EditorCommands.Translate(Key::WheelLeft), 0);
    EXPECT_EQ(Ed().EditorCommands.Translate(Key::WheelRight), 0);
  });
  Run();
}

}  // namespace
