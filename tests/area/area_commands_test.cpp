// The area editing commands on the real editor loop: clear, attribute fill, frame, and line
// insertion and deletion, checked cell by cell against the drawing they started from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "area_fixture.h"
#include "editor/colors.h"
#include "editor/editor_context.h"
#include "platform/pc/keys.h"

namespace {

// These tests compare the whole drawing after a command with a copy of the starting pattern
// changed by hand. Start loads the pattern and queues a callback that sets the colour and saves
// the status rows; the test then queues the command key, the marking and the answers, and Run
// plays them in that order. ReadDrawing fetches the result, and Expected or a loop in the test
// builds the drawing it must equal. Start has to come before the command's keys, and statusBefore
// is filled only once Run reaches the callback, so ExpectStatusRowsUntouched belongs after Run.
class AreaCommandsTest : public AreaFixture {
 protected:
  // Prepares the pattern drawing with a drawing colour, and remembers the status rows.
  void Start(std::uint8_t attr) {
    pattern = PatternDrawing();
    Prepare(pattern);
    // The colour is set from inside the key queue because Ed() has to refer to the running editor.
    // The snapshot follows the colour change, so that the new attribute on the status line does
    // not count as a difference.
    con().Do([this, attr] {
      SetCurrentAttr(Ed(), attr);
      statusBefore = StatusLineCells();
    });
  }
  // Rows 1 and 2 are as before, except the cursor position field (columns 4 to 10 of row 2) and
  // the file-name field (columns 17 to 44 of row 1), whose star says the drawing changed.
  void ExpectStatusRowsUntouched() {
    std::vector<Cell> now = StatusLineCells();
    for (int i = 0; i < 2 * ScreenCols; ++i) {
      // The cells lie row after row, so with 80 columns index 83 is column 4 of row 2, the first
      // cell of the position field.
      int x = i % ScreenCols + 1, y = i / ScreenCols + 1;
      if (y == 2 && x >= 4 && x <= 10) continue;
      if (y == 1 && x >= 17 && x <= 44) continue;
      EXPECT_EQ(now[i], statusBefore[i]) << "status cell " << x << "," << y;
    }
  }

  Drawing pattern;
  std::vector<Cell> statusBefore;
};

// The rows of a rectangle as a command should leave them: '.' stands for a cell left alone.
struct RectCase {
  const char* name;
  // Both corners are inclusive and count from 1. Unless rows is empty, it needs y2 - y1 + 1
  // strings of x2 - x1 + 1 characters, since Expected indexes it without checking.
  int x1, y1, x2, y2;
  std::vector<std::string> rows;
};

// The pattern with the rectangle's cells replaced by the case's characters in attr ('.' kept).
Drawing Expected(const Drawing& pattern, const RectCase& c, std::uint8_t attr) {
  Drawing d = pattern;
  for (int y = c.y1; y <= c.y2; ++y)
    for (int x = c.x1; x <= c.x2; ++x) {
      // For the 3 by 3 frame at 10,5, drawing cell 11,6 reads rows[1][1], which is '.', so the
      // pattern's cell stays. A case can therefore not ask for a real full stop in the drawing.
      char ch = c.rows[y - c.y1][x - c.x1];
      if (ch != '.') At(d, x, y) = Cell{static_cast<std::uint8_t>(ch), attr};
    }
  return d;
}

// The frame's edge cases in the single-line style (character set 1).
const RectCase FrameCases[] = {
    {"3 by 3: corners, runs, sides; the inside is kept", 10, 5, 12, 7, {"\xDA\xC4\xBF", "\xB3.\xB3", "\xC0\xC4\xD9"}},
    {"one cell shows the lower-right corner", 5, 5, 5, 5, {"\xD9"}},
    {"one row: lower-left, run, lower-right", 3, 2, 7, 2, {"\xC0\xC4\xC4\xC4\xD9"}},
    {"one column: upper-right, sides, lower-right", 4, 3, 4, 6, {"\xBF", "\xB3", "\xB3", "\xD9"}},
    {"two columns: corners and sides, no run", 4, 3, 5, 5, {"\xDA\xBF", "\xB3\xB3", "\xC0\xD9"}},
    {"two rows: corners and runs, no sides", 70, 22, 73, 23, {"\xDA\xC4\xC4\xBF", "\xC0\xC4\xC4\xD9"}},
    {"the whole window", 1, 1, 80, 23, {}},
};

TEST_F(AreaCommandsTest, FrameEdgeCasesInTheSingleLineStyle) {
  // The case is taken by value because the whole-window entry gets its rows filled in below, while
  // the table is const.
  for (RectCase c : FrameCases) {
    SCOPED_TRACE(c.name);
    if (c.rows.empty()) {  // the whole window: built here, 80 by 23
      // Every row starts as two sides around 78 kept cells; the first and last are then replaced
      // by corners and runs, which gives 80 characters in each of the 23 rows.
      c.rows.assign(23, "\xB3" + std::string(78, '.') + "\xB3");
      c.rows.front() = "\xDA" + std::string(78, '\xC4') + "\xBF";
      c.rows.back() = "\xC0" + std::string(78, '\xC4') + "\xD9";
    }
    UseConsole(true, true);
    // 0x4A differs from the start-up attribute 0x1E, so a frame drawn in a fixed default colour
    // would fail.
    Start(0x4A);
    con().Key(Key::Alt('e'));
    Mark(c.x1, c.y1, c.x2, c.y2);
    Run();
    EXPECT_TRUE(SameDrawing(ReadDrawing(), Expected(pattern, c, 0x4A)));
    EXPECT_EQ(CursorCol(), c.x2) << "the cursor stays on the lower-right corner";
    EXPECT_EQ(CursorRow(), c.y2);
    EXPECT_EQ(CurrentAttr(Ed()), 0x4A);
    ExpectStatusRowsUntouched();
  }
}

TEST_F(AreaCommandsTest, FrameStyleFollowsTheSelectedCharacterSet) {
  struct Case {
    KeyWord selectSet;
    const char* rows[3];
  };
  // Sets 1 to 4 each bring their own corners, runs and sides. Sets 6 and 15 must give the same
  // characters as set 1, which covers the fallback for sets reached by either key group.
  const Case cases[] = {
      {Key::AltF(1), {"\xDA\xC4\xBF", "\xB3.\xB3", "\xC0\xC4\xD9"}},
      {Key::AltF(2), {"\xC9\xCD\xBB", "\xBA.\xBA", "\xC8\xCD\xBC"}},
      {Key::AltF(3), {"\xD5\xCD\xB8", "\xB3.\xB3", "\xD4\xCD\xBE"}},
      {Key::AltF(4), {"\xD6\xC4\xB7", "\xBA.\xBA", "\xD3\xC4\xBD"}},
      {Key::AltF(6), {"\xDA\xC4\xBF", "\xB3.\xB3", "\xC0\xC4\xD9"}},    // not a line set: single
      {Key::CtrlF(5), {"\xDA\xC4\xBF", "\xB3.\xB3", "\xC0\xC4\xD9"}},   // set 15: single
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selectSet);
    UseConsole(true, true);
    Start(0x1E);
    con().Key(c.selectSet).Key(Key::Alt('e'));
    // Three by three is the smallest area that shows all four corners, a run, a side and a kept
    // inner cell at once.
    Mark(20, 10, 22, 12);
    Run();
    RectCase rc{"", 20, 10, 22, 12, {c.rows[0], c.rows[1], c.rows[2]}};
    EXPECT_TRUE(SameDrawing(ReadDrawing(), Expected(pattern, rc, 0x1E)));
  }
}

TEST_F(AreaCommandsTest, CancelledMarkingChangesNothing) {
  const KeyWord commands[] = {Key::Alt('e'), Key::Alt('z'), Key::Alt('f')};
  for (KeyWord command : commands) {
    for (bool inSecondPhase : {false, true}) {
      SCOPED_TRACE(testing::Message() << command << (inSecondPhase ? " second phase" : " first phase"));
      UseConsole(true, true);
      Start(0x1E);
      con().Key(command);
      GoTo(5, 5);
      // Enter fixes the first corner at 5,5 and the two moves stretch the area to 6,6, so Esc
      // arrives with a marked block of four cells. Without this step Esc arrives before any corner
      // is set.
      if (inSecondPhase) con().Key(Key::Enter).Key(Key::Right).Key(Key::Down);
      con().Key(Key::Esc);
      Run();
      EXPECT_TRUE(SameDrawing(ReadDrawing(), pattern));
      ExpectStatusRowsUntouched();
    }
  }
}

TEST_F(AreaCommandsTest, ClearPutsBlanksInCurrentAttr) {
  const RectCase cases[] = {
      {"one cell", 7, 8, 7, 8, {" "}},
      {"a block", 3, 2, 6, 4, {"    ", "    ", "    "}},
      {"the bottom right corner", 79, 22, 80, 23, {"  ", "  "}},
  };
  for (const RectCase& c : cases) {
    SCOPED_TRACE(c.name);
    UseConsole(true, true);
    // 0x9C has its top bit set, so this also shows that clearing writes the complete attribute,
    // unlike the colour grid, whose start selection drops that bit.
    Start(0x9C);
    con().Key(Key::Alt('z'));
    Mark(c.x1, c.y1, c.x2, c.y2);
    con().Key(Key::Enter);  // Yes, the preselected answer
    Run();
    EXPECT_TRUE(SameDrawing(ReadDrawing(), Expected(pattern, c, 0x9C)));
    ExpectStatusRowsUntouched();
  }
}

TEST_F(AreaCommandsTest, FillSetsTheAttributeAndKeepsEveryCharacter) {
  UseConsole(true, true);
  Drawing lines = PatternDrawing();
  const std::string row = "\xDA\xC4 \xBF\xB3  \xC9\xCD";
  // The nine characters fill columns 30 to 38, exactly the width marked below, with attributes
  // 0x80 to 0x88. All nine start out different from 0x2F, and the blanks and line characters among
  // them must keep their codes.
  for (int x = 0; x < static_cast<int>(row.size()); ++x)
    At(lines, 30 + x, 10) = Cell{static_cast<std::uint8_t>(row[x]), static_cast<std::uint8_t>(0x80 + x)};
  Prepare(lines);
  // Start would load the plain pattern over this special row, so the colour is queued separately
  // here.
  con().Do([] { SetCurrentAttr(Ed(), 0x2F); });
  con().Key(Key::Alt('f'));
  Mark(30, 9, 38, 11);
  con().Key(Key::Enter);  // the grid's own start selection: CurrentAttr
  Run();
  Drawing want = lines;
  for (int y = 9; y <= 11; ++y)
    for (int x = 30; x <= 38; ++x) At(want, x, y).attr = 0x2F;
  EXPECT_TRUE(SameDrawing(ReadDrawing(), want));
  EXPECT_EQ(CurrentAttr(Ed()), 0x2F) << "the fill leaves CurrentAttr alone";
}

TEST_F(AreaCommandsTest, ClearAsksUnderItsHeaderAndOnlyYesClears) {
  struct Case {
    const char* name;
    std::vector<KeyWord> answer;
    bool cleared;
  };
  const Case cases[] = {
      {"Enter on the preselected Yes", {Key::Enter}, true},
      {"the letter y", {'y'}, true},
      {"Down to No, Enter", {Key::Down, Key::Enter}, false},
      {"the letter N", {'N'}, false},
      {"Esc", {Key::Esc}, false},
  };
  // Columns 30 to 52 make 23 characters and rows 6 to 12 make 7 rows. On the screen the area
  // covers rows 8 to 14, so the prompt, whose header is on row 9, opens on top of it and the
  // refused cases also prove that the covered cells return.
  const RectCase area{"", 30, 6, 52, 12, std::vector<std::string>(7, std::string(23, ' '))};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseConsole(true, true);
    Start(0x1E);
    std::string header;
    con().Key(Key::Alt('z'));
    Mark(area.x1, area.y1, area.x2, area.y2);
    // The header can be read only between the marking and the answer, as the prompt is gone once
    // Run returns. The lambda holds a reference to header, which must therefore live until Run has
    // finished.
    con().Do([&] { header = ScreenText(9, 33, 46); });
    for (KeyWord k : c.answer) con().Key(k);
    Run();
    EXPECT_EQ(header, "[ Clear Area ]");
    EXPECT_TRUE(SameDrawing(ReadDrawing(), c.cleared ? Expected(pattern, area, 0x1E) : pattern))
        << "the prompt gives back the cells it covered";
    ExpectStatusRowsUntouched();
  }
}

TEST_F(AreaCommandsTest, FillTakesTheColourChosenInTheGrid) {
  struct Case {
    const char* name;
    std::uint8_t current;
    std::vector<KeyWord> grid;
    std::uint8_t fill;
  };
  // Esc does not cancel at this stage, unlike during marking: it fills with 0x9E unchanged, while
  // Enter takes the grid's selection, 0x9E without its top bit, which is 0x1E. Right adds one to
  // the low digit and Down one to the high digit, so 0x1E becomes 0x1F and then 0x2F.
  const Case cases[] = {
      {"Esc still fills, with CurrentAttr, blink included", 0x9E, {Key::Esc}, 0x9E},
      {"Enter takes the start selection, without blink", 0x9E, {Key::Enter}, 0x1E},
      {"Home: black on black", 0x1E, {Key::Home, Key::Enter}, 0x00},
      {"End: bright white on light grey", 0x1E, {Key::End, Key::Enter}, 0x7F},
      {"Right and Down from 0x1E", 0x1E, {Key::Right, Key::Down, Key::Enter}, 0x2F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseConsole(true, true);
    Start(c.current);
    std::string header;
    con().Key(Key::Alt('f'));
    Mark(20, 4, 70, 20);  // the grid opens over part of the area and gives its cells back
    con().Do([&] { header = ScreenText(5, 32, 49); });
    for (KeyWord k : c.grid) con().Key(k);
    Run();
    EXPECT_EQ(header, "[ Attribute Fill ]");
    Drawing want = pattern;
    for (int y = 4; y <= 20; ++y)
      for (int x = 20; x <= 70; ++x) At(want, x, y).attr = c.fill;
    EXPECT_TRUE(SameDrawing(ReadDrawing(), want));
    EXPECT_EQ(CurrentAttr(Ed()), c.current) << "the fill leaves CurrentAttr alone";
    ExpectStatusRowsUntouched();
  }
}

// The fast menu (Esc) runs the area commands as their keys do.
TEST_F(AreaCommandsTest, FastMenuItemsRunTheAreaCommands) {
  struct Case {
    const char* name;
    int downs;  // from the first item, "Attribute Selection"
    std::vector<KeyWord> keys;
    // A plain function pointer suffices because the lambdas capture nothing; each one repeats the
    // fixed coordinates that its case's keys mark.
    Drawing (*expected)(const Drawing&);
  };
  // Home and PgUp bring the cursor to 1,1, where the marking starts. For copy and move, the keys
  // after the second Enter shift the block from its old place: two Rights put the copy at 3,1, and
  // one Down moves the block to 1,2, overlapping its source. The line commands need no further
  // keys and act on row 1, where the cursor stands.
  const Case cases[] = {
      {"Fill area with attribute", 4,
       {Key::Home, Key::PgUp, Key::Enter, Key::Right, Key::Enter, Key::End, Key::Enter},
       [](const Drawing& p) {
         Drawing d = p;
         // Drawing rows and columns count from 0 here, so these are cells 1,1 and 2,1, the pair
         // marked by Enter, Right, Enter. End then picks the last colour of the grid, 0x7F.
         d[0][0].attr = d[0][1].attr = 0x7F;
         return d;
       }},
      {"Copy area of the screen", 5,
       {Key::Home, Key::PgUp, Key::Enter, Key::Right, Key::Down, Key::Enter, Key::Right, Key::Right, Key::Enter},
       [](const Drawing& p) { return Composed(p, 1, 1, 2, 2, 3, 1, false, 0x1E, false); }},
      {"Move area of the screen", 6,
       {Key::Home, Key::PgUp, Key::Enter, Key::Right, Key::Down, Key::Enter, Key::Down, Key::Enter},
       [](const Drawing& p) { return Composed(p, 1, 1, 2, 2, 1, 2, true, 0x1E, false); }},
      {"Insert a blank line", 7, {},
       [](const Drawing& p) {
         Drawing d = p;
         // Rows are read from the untouched p; reading from d would carry row 1 down through the
         // whole drawing.
         for (int y = 2; y <= DrawRows; ++y) d[y - 1] = p[y - 2];
         d[0].fill(Cell{' ', 0x1E});
         return d;
       }},
      {"Delete current line", 8, {},
       [](const Drawing& p) {
         Drawing d = p;
         for (int y = 1; y < DrawRows; ++y) d[y - 1] = p[y];
         // The row freed at the bottom gets blank characters but keeps its old attributes, whereas
         // an inserted line takes the current one.
         for (Cell& c : d[DrawRows - 1]) c.ch = ' ';
         return d;
       }},
      {"Clear area of the screen", 9, {Key::Home, Key::PgUp, Key::Enter, Key::Right, Key::Enter, Key::Enter},
       [](const Drawing& p) {
         Drawing d = p;
         d[0][0] = d[0][1] = Cell{' ', 0x1E};
         return d;
       }},
      {"Enclose area in box frame", 12,
       {Key::Home, Key::PgUp, Key::Enter, Key::Right, Key::Right, Key::Down, Key::Down, Key::Enter},
       [](const Drawing& p) { return Expected(p, {"", 1, 1, 3, 3, FrameCases[0].rows}, 0x1E); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseConsole(true, true);
    Start(0x1E);
    con().Key(Key::Esc);
    // The selection starts on the first item, so the number of Downs is the item's distance from
    // it; adding or reordering menu items changes these numbers.
    for (int i = 0; i < c.downs; ++i) con().Key(Key::Down);
    con().Key(Key::Enter);
    for (KeyWord k : c.keys) con().Key(k);
    Run();
    EXPECT_TRUE(SameDrawing(ReadDrawing(), c.expected(pattern)));
  }
}

// Inserting and deleting lines on the first, a middle and the last row.
TEST_F(AreaCommandsTest, InsertAndDeleteLineShiftTheRowsBelowTheCursor) {
  // Row 1 shifts the whole drawing and row 23 shifts nothing: there, inserting leaves a blank line
  // in 0x5D, and deleting blanks the characters alone.
  for (int row : {1, 12, 23}) {
    for (bool insert : {true, false}) {
      SCOPED_TRACE(testing::Message() << (insert ? "insert" : "delete") << " on row " << row);
      UseConsole(true, true);
      Start(0x5D);
      GoTo(17, row);
      con().Key(insert ? Key::Alt('v') : Key::Alt('y'));
      Run();
      Drawing want = pattern;
      // Rows above the cursor keep the copied pattern. For row 12, inserting makes row 13 the old
      // row 12 and drops the old row 23, while deleting makes row 12 the old row 13 and leaves row
      // 23 blank in its own attributes.
      for (int y = row; y <= DrawRows; ++y)
        for (int x = 1; x <= DrawCols; ++x) {
          if (insert) At(want, x, y) = y == row ? Cell{' ', 0x5D} : At(pattern, x, y - 1);
          else At(want, x, y) = y < DrawRows ? At(pattern, x, y + 1) : Cell{' ', At(pattern, x, y).attr};
        }
      EXPECT_TRUE(SameDrawing(ReadDrawing(), want));
      // Column 17 is away from the margin, so a command that sent the cursor to the start of the
      // line would be noticed.
      EXPECT_EQ(CursorCol(), 17);
      EXPECT_EQ(CursorRow(), row);
      ExpectStatusRowsUntouched();
    }
  }
}

}  // namespace
