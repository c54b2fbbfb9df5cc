// Typing, cursor commands, Backspace and Del in both modes, on the real editor loop.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "editor/editor_context.h"
#include "editor/typing.h"
#include "platform/pc/keys.h"
#include "support/editor_fixture.h"

namespace {

// Plays typed keys, clicks and cursor moves through the editor loop and checks the cells,
// attributes and cursor they leave. Each test queues its steps on the scripted console, calls Run
// once they are all queued, and then reads the result; preparation such as PutDrawing is queued
// with Do so that it happens in order with the keys. EditCell and CursorRow count rows of the
// editing window, while ScreenText counts screen rows, which are two higher because of the title
// and status lines. The parameterized suites for erasing, moving and insert-mode actions build on
// the same fixture.
class TypingTest : public EditorFixture {};

TEST_F(TypingTest, OverwriteTypesInCurrentAttrAndMovesRight) {
  con().Type("Hi");
  Run();
  EXPECT_EQ(EditCell(1, 1), (Cell{'H', 0x1E}));
  EXPECT_EQ(EditCell(2, 1), (Cell{'i', 0x1E}));
  EXPECT_EQ(CursorCol(), 3);
  EXPECT_EQ(ScreenText(2, 3, 11), "(  3,  1)");
}

// Typing in the last cell needs a row below 23, so the window scrolls by one: A goes from row 10
// to 9, B from 23 to 22, and the new bottom row is blank in the current attribute.
TEST_F(TypingTest, OverwriteAtColumn80WrapsAndAtTheLastCellScrolls) {
  con().Do([] { PutDrawing(1, 1, "TOP", 0x4E); });
  StartAt(80, 10);
  con().Type("A");
  StartAt(80, 23);
  con().Type("B");
  Run();
  EXPECT_EQ(EditCell(80, 9).ch, 'A') << "A was at row 10 before the scroll";
  EXPECT_EQ(EditCell(80, 22).ch, 'B');
  EXPECT_NE(EditCell(1, 1).ch, 'T') << "row 1 scrolled away";
  for (int x = 1; x <= 80; ++x) ASSERT_EQ(EditCell(x, 23), (Cell{' ', 0x1E})) << x;
  EXPECT_EQ(CursorCol(), 1);
  EXPECT_EQ(CursorRow(), 23);
}

// X takes column 78, A and B move to 79 and 80, and C is lost.
TEST_F(TypingTest, InsertShiftsTheRowAndLosesWhatPassesColumn80) {
  con().Do([] { PutDrawing(78, 4, "ABC", 0x4E); });
  con().Key(Key::Ins);
  StartAt(78, 4);
  con().Type("X");
  Run();
  EXPECT_EQ(ScreenText(2, 21, 23), "Ins");
  EXPECT_EQ(EditCell(78, 4), (Cell{'X', 0x1E}));
  EXPECT_EQ(EditCell(79, 4), (Cell{'A', 0x4E})) << "shifted cells keep their attributes";
  EXPECT_EQ(EditCell(80, 4), (Cell{'B', 0x4E}));
  EXPECT_EQ(CursorCol(), 79);
}

// A text of several characters, as a picked BBS code is typed: insert mode drops what does not fit
// up to column 80, overwrite mode goes on in the next row.
TEST_F(TypingTest, ALongerTextFitsTheRowInInsertModeAndWrapsInOverwriteMode) {
  struct Case {
    const char* name;
    bool insert;
    int x, y;
    const char* row;      // columns 76 to 80 of row y afterwards
    const char* nextRow;  // columns 1 to 3 of row y + 1
    int toX, toY;
  };
  // Columns 76 to 80 hold "vwxyz" beforehand. At column 79 there is room for 80 - 79 + 1 = 2
  // characters, so A and B go in, y and z fall off, and C to E are dropped. At column 76 all five
  // fit and push out "vwxyz". Overwriting from 78 puts ABC in row 4 and DE in row 5, leaving its
  // third dot.
  const Case cases[] = {
      {"insert at column 79 takes two characters", true, 79, 4, "vwxAB", "...", 1, 5},
      {"insert at column 76 pushes the rest off the row", true, 76, 4, "ABCDE", "...", 1, 5},
      {"overwrite at column 78 goes on in the next row", false, 78, 4, "vwABC", "DE.", 3, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The setup is repeated for each case: the overwrite case presses no mode key and relies on
    // insert mode from the cases before it being gone.
    UseConsole(true, true);
    con().Do([] {
      PutDrawing(1, 4, std::string(75, '.') + "vwxyz", 0x4E);
      PutDrawing(1, 5, "...", 0x4E);
    });
    if (c.insert) con().Key(Key::Ins);
    StartAt(c.x, c.y);
    con().Do([] { TypeText(Ed(), "ABCDE"); });
    Run();
    EXPECT_EQ(ScreenText(c.y + 2, 76, 80), c.row);
    EXPECT_EQ(ScreenText(c.y + 3, 1, 3), c.nextRow);
    EXPECT_EQ(CursorCol(), c.toX);
    EXPECT_EQ(CursorRow(), c.toY);
  }
}

// Only Ctrl-A places a glyph and advances, from column 5 to 6. The next two keys leave the cursor
// there, and Ctrl-J takes it from row 5 to 6 in the same column, hence (6,6).
TEST_F(TypingTest, ControlCharactersTypeTheirGlyphsExceptTheFourActions) {
  StartAt(5, 5);
  con().Key(Key::Ctrl('a')).Key(Key::Ctrl('g')).Key(Key::CtrlBackspace).Key(Key::Ctrl('j'));
  Run();
  EXPECT_EQ(EditCell(5, 5).ch, 0x01);
  EXPECT_EQ(EditCell(6, 5).ch, ' ') << "Ctrl-G places nothing";
  EXPECT_EQ(con().bells(), 1);
  EXPECT_EQ(CursorCol(), 6);
  EXPECT_EQ(CursorRow(), 6) << "Ctrl-J moves one row down; Ctrl-Backspace does nothing";
}

struct EraseCase {
  const char* name;
  bool insert;
  KeyWord key;
  int startCol;
  const char* rowAfter;  // columns 1 to 6 of row 2
  int colAfter;
};

class EraseTest : public TypingTest, public ::testing::WithParamInterface<EraseCase> {};

TEST_P(EraseTest, ErasesInCurrentAttr) {
  const EraseCase& c = GetParam();
  // The row is filled to all 80 columns (6 letters and 74 dots) and has no space in it, so any
  // space found afterwards was made by the erase.
  con().Do([] { PutDrawing(1, 2, "ABCDEF" + std::string(74, '.'), 0x4E); });
  if (c.insert) con().Key(Key::Ins);
  StartAt(c.startCol, 2);
  con().Key(c.key);
  Run();
  EXPECT_EQ(ScreenText(4, 1, 6), c.rowAfter);
  EXPECT_EQ(CursorCol(), c.colAfter);
  // Del pulls the rest of the row left even in overwrite mode; Backspace does so only in insert
  // mode. After a pull the one new cell is column 80, otherwise it is the blanked cell itself.
  // Moved cells must keep 0x4E.
  bool pulledLeft = c.insert || c.key == Key::Del;
  for (int x = 1; x <= 80; ++x) {
    bool made = pulledLeft ? x == 80 : ScreenText(4, x, x) == " ";
    EXPECT_EQ(EditCell(x, 2).attr, made ? 0x1E : 0x4E) << "column " << x;
  }
  EXPECT_EQ(ScreenText(4, 80, 80), pulledLeft ? " " : ".");
}

// Backspace at column 3 acts on the B in column 2: overwrite blanks it, insert closes the gap. At
// column 1 it acts on column 1 itself and the cursor stays. The case names become test names, so
// they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    BothModes, EraseTest,
    ::testing::Values(EraseCase{"OverwriteBackspace", false, Key::Backspace, 3, "A CDEF", 2},
                      EraseCase{"OverwriteBackspaceAtColumn1", false, Key::Backspace, 1, " BCDEF", 1},
                      EraseCase{"InsertBackspace", true, Key::Backspace, 3, "ACDEF.", 2},
                      EraseCase{"InsertBackspaceAtColumn1", true, Key::Backspace, 1, "BCDEF.", 1},
                      EraseCase{"CtrlHIsBackspace", false, Key::Ctrl('h'), 3, "A CDEF", 2},
                      EraseCase{"Del", false, Key::Del, 2, "ACDEF.", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Nothing lies to the right to pull in, so only the last cell changes.
TEST_F(TypingTest, DelAtColumn80BlanksItInCurrentAttr) {
  con().Do([] { PutDrawing(79, 3, "YZ", 0x4E); });
  StartAt(80, 3);
  con().Key(Key::Del);
  Run();
  EXPECT_EQ(EditCell(80, 3), (Cell{' ', 0x1E}));
  EXPECT_EQ(EditCell(79, 3), (Cell{'Y', 0x4E}));
}

struct MoveCase {
  KeyWord key;
  int x, y;        // start
  int toX, toY;    // after the key
};

class CursorMoveTest : public TypingTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(CursorMoveTest, MovesAsTheKeySays) {
  const MoveCase& c = GetParam();
  StartAt(c.x, c.y);
  con().Key(c.key);
  Run();
  EXPECT_EQ(CursorCol(), c.toX);
  EXPECT_EQ(CursorRow(), c.toY);
  char pos[16];
  // The field is nine characters wide, matching columns 3 to 11; column 1, row 8 gives "(  1,
  // 8)".
  std::snprintf(pos, sizeof pos, "(%3d,%3d)", c.toX, c.toY);
  EXPECT_EQ(ScreenText(2, 3, 11), pos) << "the position field follows";
}

// Tab goes to the next multiple of 8, but no further than 79: 7 gives 8, 8 gives 16, 72 gives 79,
// and 80 even moves back to 79. Shift-Tab goes to the previous multiple of 8, strictly to the
// left, and to column 1 when there is none: 16 gives 8, 8 gives 1. Left and Right wrap within
// their row.
INSTANTIATE_TEST_SUITE_P(
    Keys, CursorMoveTest,
    ::testing::Values(
        MoveCase{0x1C0D, 5, 7, 1, 8}, MoveCase{Key::Ctrl('m'), 9, 2, 1, 3},
        MoveCase{Key::Home, 40, 5, 1, 5}, MoveCase{Key::End, 40, 5, 80, 5}, MoveCase{Key::PgUp, 40, 15, 40, 1},
        MoveCase{Key::PgDn, 40, 15, 40, 23}, MoveCase{Key::Left, 1, 4, 80, 4}, MoveCase{Key::Right, 80, 4, 1, 4},
        MoveCase{Key::Up, 7, 1, 7, 1}, MoveCase{Key::Up, 7, 9, 7, 8},
        MoveCase{Key::Tab, 1, 1, 8, 1}, MoveCase{Key::Tab, 7, 1, 8, 1}, MoveCase{Key::Tab, 8, 1, 16, 1},
        MoveCase{Key::Tab, 71, 1, 72, 1}, MoveCase{Key::Tab, 72, 1, 79, 1}, MoveCase{Key::Tab, 80, 1, 79, 1},
        MoveCase{Key::Ctrl('i'), 3, 1, 8, 1}, MoveCase{Key::ShiftTab, 9, 1, 8, 1},
        MoveCase{Key::ShiftTab, 16, 1, 8, 1}, MoveCase{Key::ShiftTab, 17, 1, 16, 1},
        MoveCase{Key::ShiftTab, 2, 1, 1, 1}, MoveCase{Key::ShiftTab, 8, 1, 1, 1},
        MoveCase{Key::ShiftTab, 80, 23, 72, 23}));

TEST_F(TypingTest, LeftClickMovesTheCursorButNotOntoTheStatusRows) {
  // The valid click comes first, at screen row 12, which is window row 10; the clicks on rows 2
  // and 1 would show by moving the cursor away from it.
  con().Click(Key::MouseLeft, 30, 12).Click(Key::MouseLeft, 5, 2).Click(Key::MouseLeft, 9, 1);
  Run();
  EXPECT_EQ(CursorCol(), 30);
  EXPECT_EQ(CursorRow(), 10);
}

TEST_F(TypingTest, MouseMovesAndBothButtonsDoNothing) {
  con().MoveMouse(50, 20).Click(Key::MouseBoth, 50, 20).Type("x");
  Run();
  EXPECT_EQ(EditCell(1, 1).ch, 'x');
  EXPECT_EQ(Video.pointer.x, 50);
  EXPECT_TRUE(Video.pointer.visible);
  EXPECT_EQ(Video.pointer.ch, 4);
  EXPECT_EQ(Video.pointer.attr, 0x4F);
}

// F1 to F10 type characters 1 to 10 of the current set. Alt-F1 to Alt-F10 choose sets 1 to 10 and
// Ctrl-F1 to Ctrl-F5 sets 11 to 15, so Ctrl-F3 gives 13. Four typed characters leave the cursor at
// column 5.
TEST_F(TypingTest, FunctionKeysTypeTheSetAndSelectSets) {
  con().Key(Key::F(1)).Key(Key::F(10)).Key(Key::AltF(7)).Key(Key::F(1)).Key(Key::CtrlF(3)).Key(Key::F(4));
  con().Key(Key::ShiftF(1)).Key(Key::CtrlF(6));
  Run();
  EXPECT_EQ(ScreenText(3, 1, 4), "\xDA\xC2\x01\xA0");
  EXPECT_EQ(Ed().CurrentSet, 13);
  EXPECT_EQ(ScreenText(2, 30, 31), "13");
  EXPECT_EQ(CursorCol(), 5) << "Shift-F1 and Ctrl-F6 are not bound";
}

// Right at column 80 wraps to column 1 without leaving row 23.
TEST_F(TypingTest, StatusFieldsAtTheirEdges) {
  StartAt(80, 23);
  con().Key(Key::CtrlF(5)).Key(Key::Alt('b')).Key(Key::Right);
  Run();
  EXPECT_EQ(ScreenText(2, 3, 11), "(  1, 23)");
  EXPECT_EQ(ScreenText(2, 30, 31), "15");
  EXPECT_EQ(ScreenText(2, 75, 75), "\x9A") << "character 10 of set 15";
}

}  // namespace

namespace {

class InsertActionTest : public TypingTest, public ::testing::WithParamInterface<KeyWord> {};

// A control key that acts instead of placing a glyph must not shift the row in insert mode.
TEST_P(InsertActionTest, ActionCodesInInsertModeLeaveTheRowAlone) {
  // The text fills all 80 columns without a blank, so a shift by one cell from column 10 would
  // alter the row and push the final '|' off its end.
  con().Do([] { PutDrawing(1, 5, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz!@#$%^&*()-=+[]{}|", 0x4E); });
  con().Key(Key::Ins);
  StartAt(10, 5);
  con().Key(GetParam());
  Run();
  EXPECT_EQ(ScreenText(7), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz!@#$%^&*()-=+[]{}|");
}

INSTANTIATE_TEST_SUITE_P(BellAndLineFeed, InsertActionTest, ::testing::Values(Key::Ctrl('g'), Key::Ctrl('j')));

}  // namespace
