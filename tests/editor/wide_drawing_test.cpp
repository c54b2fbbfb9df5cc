// Drawings wider than the editing window, on the real editor loop: the cursor keys, tabs and
// typing keep to the drawing's width, the view scrolls sideways with the cursor, marking and copy
// work across the view's edges, Alt-T changes the width and undo brings the cut cells back.
#include <gtest/gtest.h>

#include <string>

#include "editor/cursor.h"
#include "editor/editor_context.h"
#include "platform/base/text.h"
#include "platform/pc/keys.h"
#include "support/editor_fixture.h"

namespace {

// The attribute of the blank cells that the drawing is widened with, and that the tests expect in
// cells nothing was written to.
constexpr std::uint8_t Blank = 0x03;

// The keys and actions given to con() form a script that Run plays through the editor loop. State
// in the middle of a script is therefore checked inside a Do action, and the helpers called after
// Run see the state at its end. Column helpers count in the drawing's columns, while EditCell and
// CursorCol count in the screen's.
class WideDrawingTest : public EditorFixture {
 protected:
  // From a scripted action: the drawing made cols wide, as if it had been loaded so.
  void Width(int cols) {
    // The width is captured by value because the action runs in the loop, after this function has
    // returned.
    con().Do([cols] {
      Ed().Drawing->SetCols(cols, Cell{' ', Blank});
      DrawingIsTheStart();
    });
  }
  static int Left() { return Ed().View->Left(); }
  static int Col() { return Ed().View->CursorX(); }
  static char At(int x, int y) { return static_cast<char>(Ed().Drawing->At(x, y).ch); }
  // The characters of the drawing's row y from column x, n of them.
  static std::string Text(int x, int y, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += At(x + i, y);
    return s;
  }
};

TEST_F(WideDrawingTest, EndShowsTheLastColumnAndHomeBringsTheFirstBack) {
  Width(160);
  con().Do([] { PutDrawing(160, 1, "E", 0x4E); });
  con().Key(Key::End).Do([] {
    EXPECT_EQ(Col(), 160);
    // The view is 80 columns wide, so column 160 comes into sight when the first one shown is 160
    // - 79 = 81.
    EXPECT_EQ(Left(), 81) << "the view scrolls as little as shows column 160";
    EXPECT_EQ(EditCell(80, 1), (Cell{'E', 0x4E})) << "the last screen column shows column 160";
    EXPECT_EQ(CursorCol(), 80);
    EXPECT_EQ(ScreenText(2, 3, 13), "(160,  1)  ");
  });
  con().Key(Key::Home).Do([] {
    EXPECT_EQ(Col(), 1);
    EXPECT_EQ(Left(), 1);
    EXPECT_EQ(EditCell(80, 1).ch, ' ') << "column 80 again, not 160";
  });
  EXPECT_EQ(Run(), -1);
}

TEST_F(WideDrawingTest, TheArrowsWrapWithinTheWidthAndTheTabStopsGoOn) {
  struct Case {
    const char* name;
    int startX;
    KeyWord key;
    int wantX, wantLeft;
  };
  // When the cursor passes the right edge, the view starts 79 columns left of it: 81 gives 2, 88
  // gives 9. At 155 it starts at 76, and the tab to 159 moves it on to 80. Shift-Tab from 81 to 80
  // leaves it at 2, as column 80 is already in sight. Tab is sent both as Key::Tab and as the bare
  // character 0x0009.
  const Case cases[] = {
      {"Right from the last column", 160, Key::Right, 1, 1},
      {"Left from the first column", 1, Key::Left, 160, 81},
      {"Right across the view's edge", 80, Key::Right, 81, 2},
      {"Tab past column 80", 75, Key::Tab, 80, 1},
      {"Tab from 80", 80, 0x0009, 88, 9},
      {"Tab near the end", 155, 0x0009, 159, 80},
      {"Shift-Tab back across the edge", 81, Key::ShiftTab, 80, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseConsole(true, true);
    Width(160);
    StartAt(c.startX, 5);
    con().Key(c.key);
    Run();
    EXPECT_EQ(Col(), c.wantX);
    EXPECT_EQ(Left(), c.wantLeft);
    EXPECT_EQ(Ed().View->CursorY(), 5);
  }
}

TEST_F(WideDrawingTest, TheTabStopsAreEveryEightColumnsAtAnyWidth) {
  // (x + 8) & ~7 is the next multiple of 8 above x: 1 gives 8, 8 gives 16, 71 gives 72. From 72 on
  // that would be the last column or beyond, and the stop is the column before the last, 79, even
  // from 80. A width of 5 gives 4 in the same way, and a width of 1 stays at 1.
  for (int x = 1; x <= 80; ++x) EXPECT_EQ(NextTabStop(x, 80), x < 72 ? (x + 8) & ~7 : 79) << x;
  EXPECT_EQ(NextTabStop(72, 160), 80);
  EXPECT_EQ(NextTabStop(150, 160), 152);
  EXPECT_EQ(NextTabStop(158, 160), 159);
  EXPECT_EQ(NextTabStop(1, 5), 4);
  EXPECT_EQ(NextTabStop(1, 1), 1);
}

TEST_F(WideDrawingTest, TypingAtColumn150StaysInTheDrawingAndShows) {
  Width(160);
  StartAt(150, 2);
  con().Type("abc");
  con().Do([] {
    EXPECT_EQ(Text(150, 2, 3), "abc");
    EXPECT_EQ(Col(), 153);
    // The cursor stands in screen column Col() - Left() + 1, so Col() - Left() is the cell just
    // left of it: with the cursor at 153 and the view from 74, screen column 79.
    EXPECT_EQ(EditCell(Col() - Left(), 2).ch, 'c') << "the typed cells show left of the cursor";
  });
  StartAt(158, 3);
  con().Type("wxyz");
  con().Do([] {
    EXPECT_EQ(Text(158, 3, 3), "wxy");
    EXPECT_EQ(At(1, 4), 'z') << "typing wraps after column 160, not 80";
    EXPECT_EQ(At(81, 3), ' ');
  });
  Run();
}

TEST_F(WideDrawingTest, InsertDeleteAndBackspaceWorkToTheDrawingsLastColumn) {
  Width(160);
  con().Do([] { PutDrawing(155, 1, "abcdef", 0x07); });
  StartAt(155, 1);
  con().Key(Key::Ins).Type("X");
  con().Do([] {
    EXPECT_EQ(Text(155, 1, 6), "Xabcde") << "the row shifts right up to column 160; f is lost";
  });
  // After the typed X the cursor is at 156, so Del removes the "a" there. Backspace then removes
  // the X at 155. Both pull the rest of the row left and let a blank in at column 160.
  con().Key(Key::Del).Do([] { EXPECT_EQ(Text(155, 1, 6), "Xbcde "); });
  con().Key(0x0008).Do([] { EXPECT_EQ(Text(155, 1, 6), "bcde  "); });
  Run();
}

TEST_F(WideDrawingTest, LinesAreDrawnAcrossTheViewsEdgeAndJoinThere) {
  Width(160);
  con().Key(Key::Alt('d'));
  for (int i = 1; i < 5; ++i) con().Key(Key::Up);  // line mode 1, the single lines
  con().Key(Key::Enter);
  StartAt(78, 3);
  // Four steps from 78 draw columns 78 to 81 and leave the cursor at 82, where Down makes the
  // corner. The view then starts at 82 - 79 = 3.
  for (int i = 0; i < 4; ++i) con().Key(Key::Right);
  con().Key(Key::Down);
  Run();
  EXPECT_EQ(Text(78, 3, 4), "\xC4\xC4\xC4\xC4") << "the line goes on past column 80";
  EXPECT_EQ(At(82, 3), '\xBF') << "and turns down at column 82";
  EXPECT_EQ(Left(), 3);
}

TEST_F(WideDrawingTest, MarkingAndCopyingAcrossTheViewsRightEdge) {
  Width(160);
  con().Do([] { PutDrawing(77, 1, "ABCDEFGH", 0x1E); });
  StartAt(77, 1);
  con().Key(Key::Alt('c')).Key(Key::Enter);
  for (int i = 0; i < 7; ++i) con().Key(Key::Right);  // to column 84, past the view's edge
  con().Do([] { EXPECT_EQ(Left(), 5) << "marking scrolls the view sideways"; });
  con().Key(Key::Enter);
  // Two rows down and End lead to (160, 3); ten steps left give column 150, so the eight copied
  // columns end at 157, inside the width.
  con().Key(Key::Down).Key(Key::Down).Key(Key::End);
  for (int i = 0; i < 10; ++i) con().Key(Key::Left);  // the image's corner at column 150
  con().Key(Key::Enter);
  Run();
  EXPECT_EQ(Text(150, 3, 8), "ABCDEFGH");
  EXPECT_EQ(Ed().Drawing->At(157, 3).attr, 0x1E);
  EXPECT_EQ(Text(77, 1, 8), "ABCDEFGH") << "a copy keeps its source";
  EXPECT_EQ(Ed().LastArea, (Rect{150, 3, 157, 3}));
}

TEST_F(WideDrawingTest, AMoveNearTheLastColumnKeepsWhatFitsInTheWidth) {
  Width(100);
  con().Do([] { PutDrawing(1, 1, "12345", 0x07); });
  StartAt(1, 1);
  con().Key(Key::Alt('m')).Key(Key::Enter);
  for (int i = 0; i < 4; ++i) con().Key(Key::Right);
  // End and Left put the corner at (99, 2). Two of the five columns fit there, so "12" is kept and
  // "345" is lost, while the source is blanked in full. LastArea is the part that fitted, not the
  // size that was marked.
  con().Key(Key::Enter).Key(Key::Down).Key(Key::End).Key(Key::Left).Key(Key::Enter);
  Run();
  EXPECT_EQ(Text(99, 2, 2), "12");
  EXPECT_EQ(Text(1, 1, 5), "     ");
  EXPECT_EQ(Ed().LastArea, (Rect{99, 2, 100, 2}));
}

TEST_F(WideDrawingTest, ClearFillAndFrameReachTheLastColumn) {
  Width(120);
  StartAt(110, 2);
  // From (110, 2), End goes to column 120 and two steps down to row 4, which makes a frame of 11
  // columns and 3 rows.
  con().Key(Key::Alt('e')).Key(Key::Enter).Key(Key::End).Key(Key::Down).Key(Key::Down).Key(Key::Enter);
  Run();
  // The cast matters where char is signed: a frame character above 127 would be negative and not
  // equal the cell's unsigned ch.
  const auto frame = [](int i) { return static_cast<std::uint8_t>(Ed().CharSetTable[1][i]); };
  EXPECT_EQ(Ed().Drawing->At(110, 2).ch, frame(0));
  EXPECT_EQ(Ed().Drawing->At(120, 2).ch, frame(1)) << "the upper right corner in column 120";
  EXPECT_EQ(Ed().Drawing->At(120, 4).ch, frame(3));
}

TEST_F(WideDrawingTest, CellsBeyondANarrowDrawingShowAsOutside) {
  Width(40);
  con().Key(Key::End).Do([] {
    EXPECT_EQ(Col(), 40);
    EXPECT_EQ(Left(), 1);
    EXPECT_EQ(EditCell(40, 1), (Cell{' ', Blank}));
    // The drawing ends at column 40, so the screen columns from 41 on hold no cell of it and have
    // to look different from its blanks.
    for (int x : {41, 60, 80}) EXPECT_EQ(EditCell(x, 23), DocumentView::OutsideCell) << x;
  });
  con().Key(Key::Right).Do([] { EXPECT_EQ(Col(), 1) << "Right wraps at the drawing's width"; });
  Run();
}

TEST_F(WideDrawingTest, ThePositionFieldTakesFourDigitsOnlyWhenNeeded) {
  Width(1000);
  con().Key(Key::End).Do([] { EXPECT_EQ(ScreenText(2, 3, 14), "(1000,  1) C"); });
  // With four digits the closing bracket stands in screen column 12, with three in column 11.
  // Going back to column 1 has to overwrite the old bracket.
  con().Key(Key::Home).Do([] { EXPECT_EQ(ScreenText(2, 3, 14), "(  1,  1)  C") << "the wider field is blanked"; });
  Run();
}

TEST_F(WideDrawingTest, AltTNarrowsTheDrawingAndUndoBringsTheCellsBack) {
  Width(160);
  con().Do([] { PutDrawing(100, 1, "ZZ", 0x2F); });
  // Column 120 will no longer exist at the new width, which makes the narrowing move the cursor as
  // well.
  StartAt(120, 1);
  // Title, author, group, iCE; Right to the width; cleared with Ctrl-Y; 80.
  con().Key(Key::Alt('t')).Key(Key::Tab).Key(Key::Tab).Key(Key::Tab).Key(Key::Right);
  con().Do([] { EXPECT_EQ(ScreenText(8, 57, 68), "Width  160  "); });
  con().Key(Key::Ctrl('y')).Type("80").Key(Key::Enter);
  con().Do([] {
    EXPECT_EQ(Ed().Drawing->Cols(), 80);
    EXPECT_EQ(Col(), 80) << "the cursor comes back into the drawing";
    EXPECT_EQ(Left(), 1);
  });
  con().Key(Key::AltBackspace).Do([] {
    EXPECT_EQ(Ed().Drawing->Cols(), 160);
    EXPECT_EQ(Text(100, 1, 2), "ZZ");
    EXPECT_EQ(Ed().Drawing->At(101, 1).attr, 0x2F);
  });
  // Alt-N redoes the narrowing, and the undo after it has to bring the cut cells back a second
  // time.
  con().Key(Key::Alt('n')).Do([] { EXPECT_EQ(Ed().Drawing->Cols(), 80); });
  con().Key(Key::AltBackspace);
  Run();
  EXPECT_EQ(Ed().Drawing->Cols(), 160);
  EXPECT_EQ(Text(100, 1, 2), "ZZ");
}

TEST_F(WideDrawingTest, AltTRefusesAWidthOutsideOneToAThousand) {
  struct Case {
    const char* typed;
    int bells;
    int cols;
  };
  // The values stand on both sides of the limits: 0 and 1001 are refused with one bell and leave
  // the width at 80, while 1 and 1000 are taken. The field lets the letter in "x1" be typed, and
  // Enter refuses it.
  const Case cases[] = {{"0", 1, 80}, {"1001", 1, 80}, {"x1", 1, 80}, {"1000", 0, 1000}, {"1", 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    UseConsole(true, true);
    con().Key(Key::Alt('t')).Key(Key::Tab).Key(Key::Tab).Key(Key::Tab).Key(Key::Right);
    con().Key(Key::Ctrl('y')).Type(c.typed);
    con().Do([&c] { EXPECT_EQ(TrimTrailing(ScreenText(8, 64, 68), ' '), c.typed) << "every digit typed shows"; });
    con().Key(Key::Enter);
    // A refused width keeps the form open on the width: Esc leaves it unchanged.
    if (c.bells) con().Key(Key::Esc);
    Run();
    EXPECT_EQ(con().bells(), c.bells);
    EXPECT_EQ(Ed().Drawing->Cols(), c.cols);
  }
}

}  // namespace
