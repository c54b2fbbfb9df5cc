// Drawings taller than the editing window, on the real editor loop: what used to push rows out
// grows the drawing instead, the view follows the cursor, the scrolling keys and the wheel move
// it, marking scrolls it, and the drawing's limit is refused with the bell.
#include <gtest/gtest.h>

#include <string>

#include "editor/editor_context.h"
#include "platform/pc/keys.h"
#include "support/editor_fixture.h"

namespace {

// Plays scripted keys, pastes and wheel turns through the editor and compares the drawing, the
// view and the screen. Steps queued on con() take effect in order once Run() plays them, so checks
// inside Do() see the state between two inputs and checks after Run() see the final one. The
// window shows 23 drawing rows: when the cursor passes its bottom edge to row r, the top row
// becomes r - 22, and most expected Top() values come from that.
class DrawingViewTest : public EditorFixture {
 protected:
  // From a scripted action: a drawing of the given height whose row y starts with "row<y>".
  void TallDrawing(int rows) {
    con().Do([rows] {
      Document& d = *Ed().Drawing;
      d.Resize(rows, Cell{' ', 0x03});
      for (int y = 1; y <= rows; ++y) {
        const std::string text = "row" + std::to_string(y);
        for (std::size_t i = 0; i < text.size(); ++i)
          d.Put(static_cast<int>(i) + 1, y, Cell{static_cast<std::uint8_t>(text[i]), 0x07});
      }
      DrawingIsTheStart();
    });
  }
  // The characters of a drawing row, trailing blanks dropped.
  static std::string DrawingRow(int y) {
    std::string s;
    for (const Cell& c : Ed().Drawing->Row(y)) s += static_cast<char>(c.ch);
    // For an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is
    // an empty string.
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  // The text a screen row shows from column 1, trailing blanks dropped.
  static std::string Shown(int windowRow) {
    // Window row 1 is screen row 3 and window row 23 is screen row 25.
    std::string s = ScreenText(windowRow + 2);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  // Both helpers count in drawing rows, not screen rows: window row w shows drawing row Top() + w
  // - 1.
  static int Top() { return Ed().View->Top(); }
  static int Row() { return Ed().View->CursorY(); }
};

TEST_F(DrawingViewTest, TypingPastTheLastCellGrowsTheDrawingAndRowOneStaysInIt) {
  con().Do([] { PutDrawing(1, 1, "TOP", 0x4E); });
  // The B fills the last cell of the 23-row drawing and the cursor wraps to (1, 24). That adds a
  // row, and the top becomes 24 - 22 = 2, which scrolls TOP out of the window until Ctrl-Home.
  StartAt(80, 23);
  con().Type("B");
  con().Do([] {
    EXPECT_EQ(Ed().Drawing->Rows(), 24);
    EXPECT_EQ(Top(), 2) << "the view follows the cursor onto the new row";
    EXPECT_EQ(ScreenText(2, 3, 11), "(  1, 24)") << "the position field shows the drawing's row";
  });
  con().Key(Key::CtrlHome);
  Run();
  EXPECT_EQ(Shown(1), "TOP");
  EXPECT_EQ(Ed().Drawing->At(80, 23).ch, 'B');
  EXPECT_EQ(Row(), 1);
}

TEST_F(DrawingViewTest, APasteOfFortyLinesKeepsEveryLine) {
  std::string text;
  for (int i = 1; i <= 40; ++i) text += "line " + std::to_string(i) + "\n";
  // The paste ends in a newline, so "end" lands on row 41. The drawing has grown by 18 rows from
  // 23, and the top row is 41 - 22 = 19.
  con().Paste(text);
  con().Type("end");
  Run();
  for (int i = 1; i <= 40; ++i) ASSERT_EQ(DrawingRow(i), "line " + std::to_string(i)) << i;
  EXPECT_EQ(DrawingRow(41), "end");
  EXPECT_EQ(Ed().Drawing->Rows(), 41);
  EXPECT_EQ(Top(), 19);
  EXPECT_EQ(Shown(23), "end");
}

// The drawing grows from its last row: Enter (to column 1) and Down (in its column) add a blank
// row in the drawing colour, each an undo step of its own; at the limit they stay and ring.
TEST_F(DrawingViewTest, EnterAndDownOnTheLastRowAddARow) {
  StartAt(5, 23);
  con().Key(Key::Enter).Type("x");
  con().Do([] {
    EXPECT_EQ(Ed().Drawing->Rows(), 24);
    EXPECT_EQ(Ed().Drawing->At(1, 24).ch, 'x');
    EXPECT_EQ(ScreenText(2, 3, 11), "(  2, 24)");
  });
  con().Key(Key::Down);
  con().Do([] {
    EXPECT_EQ(Ed().Drawing->Rows(), 25);
    EXPECT_EQ(Row(), 25);
    EXPECT_EQ(Ed().View->CursorX(), 2);
    EXPECT_EQ(Ed().Drawing->At(40, 25), (Cell{' ', 0x1E}));
  });
  // The first undo takes back the row Down added (25 to 24) and the second the typed x, which
  // leaves the height at 24. Only the third reaches the row added by Enter.
  con().Key(Key::AltBackspace).Key(Key::AltBackspace);
  con().Do([] { EXPECT_EQ(Ed().Drawing->Rows(), 24) << "the added row is undone on its own"; });
  con().Key(Key::AltBackspace);
  con().Do([] { EXPECT_EQ(Ed().Drawing->Rows(), 23); });
  con().Do([] { Ed().Drawing->Resize(Document::MaxRows, Cell{' ', 0x03}); });
  // Ctrl-End puts the cursor on the last permitted row, where Down and Enter are each refused with
  // one bell, making two.
  con().Key(Key::CtrlEnd).Key(Key::Down).Key(Key::Enter);
  Run();
  EXPECT_EQ(Ed().Drawing->Rows(), Document::MaxRows);
  EXPECT_EQ(Row(), Document::MaxRows);
  EXPECT_EQ(con().bells(), 2);
}

TEST_F(DrawingViewTest, InsertLinePushesTheLastRowDownInsteadOfOut) {
  TallDrawing(23);
  StartAt(1, 5);
  // The drawing fills the window exactly, so the inserted row makes it 24 high. The view stays at
  // row 1, which leaves the old row 22, now row 23, at the bottom.
  con().Key(Key::Alt('v'));
  Run();
  EXPECT_EQ(Ed().Drawing->Rows(), 24);
  EXPECT_EQ(DrawingRow(5), "");
  EXPECT_EQ(DrawingRow(6), "row5");
  EXPECT_EQ(DrawingRow(24), "row23");
  EXPECT_EQ(Shown(23), "row22") << "the view stays where it was";
}

TEST_F(DrawingViewTest, TheViewFollowsTheCursorThroughATallDrawing) {
  TallDrawing(60);
  for (int i = 0; i < 30; ++i) con().Key(Key::Down);
  con().Do([] {
    EXPECT_EQ(Row(), 31);
    EXPECT_EQ(Top(), 9);
    EXPECT_EQ(Shown(1), "row9");
    EXPECT_EQ(Shown(23), "row31");
    EXPECT_EQ(ScreenText(2, 3, 11), "(  1, 31)");
  });
  // Going up, the view holds still until the cursor passes its top edge at row 9. From there it
  // moves along, so cursor and top both end at row 6.
  for (int i = 0; i < 25; ++i) con().Key(Key::Up);
  con().Do([] {
    EXPECT_EQ(Row(), 6);
    EXPECT_EQ(Top(), 6);
  });
  con().Key(Key::PgDn);
  con().Do([] { EXPECT_EQ(Row(), 28) << "PgDn goes to the bottom of the window"; });
  con().Key(Key::PgUp);
  con().Do([] { EXPECT_EQ(Row(), 6) << "PgUp to its top"; });
  // From row 6, 70 steps reach row 76, 16 rows beyond the original 60. The top is then 76 - 22 =
  // 54, which puts row 60 on window row 7.
  for (int i = 0; i < 70; ++i) con().Key(Key::Down);
  Run();
  EXPECT_EQ(Row(), 76) << "Down goes on past the drawing's last row, adding rows";
  EXPECT_EQ(Shown(7), "row60");
  EXPECT_EQ(Ed().Drawing->Rows(), 76);
}

TEST_F(DrawingViewTest, ScrollingKeysAndTheWheelMoveTheView) {
  struct Step {
    const char* name;
    KeyWord key;
    bool wheel;
    int top, row;
  };
  // The steps build on each other from top 1, cursor row 5. The wheel moves both by 3 rows and
  // Ctrl-PgUp/PgDn by a window of 23, so 1 goes to 4, 27, 24 and back to 1. Ctrl-End gives top 100
  // - 22 = 78.
  const Step steps[] = {
      {"wheel down", Key::WheelDown, true, 4, 8},  {"Ctrl-PgDn", Key::CtrlPgDn, false, 27, 31},
      {"wheel up", Key::WheelUp, true, 24, 28},    {"Ctrl-PgUp", Key::CtrlPgUp, false, 1, 5},
      {"Ctrl-End", Key::CtrlEnd, false, 78, 100},  {"Ctrl-Home", Key::CtrlHome, false, 1, 1},
  };
  TallDrawing(100);
  StartAt(7, 5);
  for (const Step& s : steps) {
    // The wheel is turned over column 40 while the cursor is in column 7, so the column check also
    // shows that the cursor doesn't jump to the pointer.
    if (s.wheel) con().Click(s.key, 40, 12);
    else con().Key(s.key);
    con().Do([s] {
      EXPECT_EQ(Top(), s.top) << s.name;
      EXPECT_EQ(Row(), s.row) << s.name;
      EXPECT_EQ(Ed().View->CursorX(), 7) << s.name << ": the column stays";
      EXPECT_EQ(Shown(1), "row" + std::to_string(s.top)) << s.name;
    });
  }
  Run();
}

TEST_F(DrawingViewTest, WithoutAMouseTheWheelIsNotBound) {
  UseConsole(true, false);
  con().Do([] {
    EXPECT_EQ(Ed().EditorCommands.Translate(Key::WheelUp), 0);
    EXPECT_EQ(Ed().EditorCommands.Translate(Key::WheelDown), 0);
  });
  Run();
}

TEST_F(DrawingViewTest, MarkingScrollsTheViewAndTheAreaSpansIt) {
  TallDrawing(60);
  StartAt(1, 5);
  con().Key(Key::Alt('z')).Key(Key::Enter);
  // The first corner is fixed at (1, 5). Thirty-five steps take the second to row 40, so the top
  // is 40 - 22 = 18 and row 40 stands on screen row 25.
  for (int i = 0; i < 35; ++i) con().Key(Key::Down);
  con().Do([] {
    EXPECT_EQ(Top(), 18) << "the second corner's row is in view";
    EXPECT_EQ(Video.At(1, 25).attr, ReversedAttr(0x07)) << "the highlight shows on the scrolled view";
  });
  con().Key(Key::End).Key(Key::Enter).Key(Key::Enter);  // the two corners, then Yes
  Run();
  EXPECT_EQ(Ed().LastArea, (Rect{1, 5, 80, 40}));
  EXPECT_EQ(DrawingRow(4), "row4");
  for (int y = 5; y <= 40; ++y) ASSERT_EQ(DrawingRow(y), "") << y;
  EXPECT_EQ(DrawingRow(41), "row41");
}

TEST_F(DrawingViewTest, ACopyDropsFarBelowTheWindow) {
  TallDrawing(80);
  StartAt(1, 2);
  // Enter fixes the first corner at (1, 2) and three steps right put the second at (4, 2), so the
  // copied area is exactly the text "row2".
  con().Key(Key::Alt('c')).Key(Key::Enter).Keys({Key::Right, Key::Right, Key::Right, Key::Enter});
  // The area moves from row 2 to row 52, and the view follows to 52 - 22 = 30. The last 2 of
  // "row52" lies outside the four copied cells and survives, giving "row22".
  for (int i = 0; i < 50; ++i) con().Key(Key::Down);
  con().Key(Key::Enter);
  Run();
  EXPECT_EQ(DrawingRow(52), "row22") << "row2 over the first four cells of row52";
  EXPECT_EQ(Ed().LastArea, (Rect{1, 52, 4, 52}));
  EXPECT_EQ(DrawingRow(2), "row2");
  EXPECT_EQ(Top(), 30);
}

TEST_F(DrawingViewTest, RowsFromAThousandOnTakeFourDigits) {
  TallDrawing(1200);
  con().Key(Key::CtrlEnd);
  con().Do([] {
    // With four digits the field is ten characters wide and its closing bracket falls in column
    // 12, one further than usual. The later check reads up to column 13 to prove that this bracket
    // is wiped again.
    EXPECT_EQ(ScreenText(2, 3, 12), "(  1,1200)");
    EXPECT_EQ(Video.At(12, 2).attr, 0x1F);
  });
  con().Key(Key::CtrlHome);
  Run();
  EXPECT_EQ(ScreenText(2, 3, 13), "(  1,  1)  ") << "back under a thousand, the field is as before";
}

TEST_F(DrawingViewTest, AtTheLimitNothingIsPushedOutAndTheBellRings) {
  con().Do([] {
    Ed().Drawing->Resize(Document::MaxRows, Cell{' ', 0x03});
    PutDrawing(1, 1, "first", 0x07);
    PutDrawing(1, Document::MaxRows, "last", 0x07);
  });
  // The x goes into column 80 of the last row, but its wrap is refused and the cursor stays there,
  // so the y overwrites it.
  con().Key(Key::CtrlEnd).Key(Key::End).Type("xy");
  con().Key(Key::Alt('v'));
  Run();
  EXPECT_EQ(Ed().Drawing->Rows(), Document::MaxRows);
  EXPECT_EQ(DrawingRow(1), "first");
  EXPECT_EQ(DrawingRow(Document::MaxRows), "last" + std::string(75, ' ') + "y");
  EXPECT_EQ(con().bells(), 3) << "two refused wraps and a refused inserted line";
}

// The limit's edge: one row short of it Alt-V still inserts, the drawing reaching the limit; the
// next Alt-V is refused.
TEST_F(DrawingViewTest, InsertLineReachesTheLimitFromOneRowShortThenRefuses) {
  con().Do([] {
    Ed().Drawing->Resize(Document::MaxRows - 1, Cell{' ', 0x03});
    PutDrawing(1, Document::MaxRows - 1, "last", 0x07);
  });
  // The cursor is on the row holding "last", so the inserted blank row takes its place and the
  // text moves down into the final row.
  con().Key(Key::CtrlEnd).Key(Key::Alt('v'));
  con().Do([this] {
    EXPECT_EQ(Ed().Drawing->Rows(), Document::MaxRows);
    EXPECT_EQ(DrawingRow(Document::MaxRows), "last") << "pushed down into the last row";
    EXPECT_EQ(con().bells(), 0);
  });
  // This refused insert must leave "last" in place: another push down would drop it off the end of
  // the drawing.
  con().Key(Key::Alt('v'));
  Run();
  EXPECT_EQ(Ed().Drawing->Rows(), Document::MaxRows);
  EXPECT_EQ(DrawingRow(Document::MaxRows), "last");
  EXPECT_EQ(con().bells(), 1);
}

}  // namespace
