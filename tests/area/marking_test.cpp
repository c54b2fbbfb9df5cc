// Marking a rectangle: both phases' keys and mouse rules, recall, prompts, the highlight, and
// that every way out leaves the drawing, the title line and the key bindings as they were.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "area/marking.h"
#include "area_fixture.h"
#include "editor/screen_windows.h"
#include "editor/editor_context.h"
#include "platform/pc/keys.h"
#include "platform/base/text.h"

namespace {

// One scripted input: a key, or a mouse button at a screen cell.
struct Input {
  // x and y count for the two mouse buttons alone; Script ignores them for other keys.
  KeyWord key;
  int x = 0, y = 0;
};
using Inputs = std::vector<Input>;

// The left operand is taken by value and extended, so the named lists in an expression stay
// unchanged.
Inputs operator+(Inputs a, const Inputs& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
Inputs Times(int n, KeyWord k) { return Inputs(n, Input{k}); }
// Takes screen cells: window cell (10, 5) is clicked as (10, 7).
Input LeftClick(int screenX, int screenY) { return {Key::MouseLeft, screenX, screenY}; }
Input RightClick(int screenX, int screenY) { return {Key::MouseRight, screenX, screenY}; }

constexpr KeyWord Enter = Key::Enter, Esc = Key::Esc, Left = Key::Left, Right = Key::Right, Up = Key::Up,
                  Down = Key::Down;

class MarkingTest : public AreaFixture {
 protected:
  void Script(const Inputs& inputs) {
    for (const Input& in : inputs) {
      if (in.key == Key::MouseLeft || in.key == Key::MouseRight) con().Click(in.key, in.x, in.y);
      else con().Key(in.key);
    }
  }
};

// A marking answered by keys and clicks, from the cursor at (1, 1) with LastArea (3,4)-(20,9).
struct MarkCase {
  const char* name;
  Inputs inputs;
  bool ok;
  Rect rect;  // the result when ok; for a second-phase cancel x1, y1 hold the first corner
  int cursorX, cursorY;
};

// Differs from the start value (1, 1)-(1, 1) and from the other results in the table, so a recall,
// or a cancel that wrongly stores something, can be told apart.
const Rect EarlierArea{3, 4, 20, 9};

// Tab goes to the next multiple of 8 and, from column 75, to 79; Shift-Tab goes to the previous
// multiple or to column 1. The second phase then holds the result at the first corner: with the
// corner on 10, Shift-Tab from 12 would reach 8 but stops on 10, while from 24 it reaches 16. Tab
// with the corner on 80 likewise stays on 80. Clicks are held the same way, each axis by itself:
// with corner (10, 5), a click on screen cell (4, 12) gives (10, 10).
const MarkCase MarkCases[] = {
    {"Enter twice marks the cursor cell", {{Enter}, {Enter}}, true, {1, 1, 1, 1}, 1, 1},
    {"Space works as Enter in both phases",
     Times(4, Right) + Times(3, Down) + Inputs{{' '}, {Right}, {' '}}, true, {5, 4, 6, 4}, 6, 4},
    {"first phase: Left on column 1 wraps to 80", {{Left}, {Enter}, {Enter}}, true, {80, 1, 80, 1}, 80, 1},
    {"first phase: Right on column 80 wraps to 1",
     {{Key::End}, {Right}, {Down}, {Enter}, {Enter}}, true, {1, 2, 1, 2}, 1, 2},
    {"first phase: Up stops on row 1, Down on row 23",
     {{Up}, {Key::PgDn}, {Down}, {Enter}, {Enter}}, true, {1, 23, 1, 23}, 1, 23},
    {"first phase: Home and PgUp",
     Times(5, Right) + Times(5, Down) + Inputs{{Key::Home}, {Key::PgUp}, {Enter}, {Enter}}, true,
     {1, 1, 1, 1}, 1, 1},
    {"first phase: Tab and Shift-Tab",
     {{Key::Tab}, {Key::Tab}, {Key::ShiftTab}, {Enter}, {Enter}}, true, {8, 1, 8, 1}, 8, 1},
    {"first phase: Shift-Tab from column 8 goes to 1",
     {{Key::Tab}, {Key::ShiftTab}, {Enter}, {Enter}}, true, {1, 1, 1, 1}, 1, 1},
    {"second phase: Left and Up stop at the first corner",
     Times(9, Right) + Times(4, Down) + Inputs{{Enter}, {Left}, {Left}, {Up}, {Up}, {Enter}}, true,
     {10, 5, 10, 5}, 10, 5},
    {"second phase: Left and Up move back towards the corner",
     Times(9, Right) + Times(4, Down) + Inputs{{Enter}} + Times(3, Right) + Times(3, Down) +
         Inputs{{Left}, {Up}, {Enter}},
     true, {10, 5, 12, 7}, 12, 7},
    {"second phase: Home and PgUp do nothing",
     Times(9, Right) + Times(4, Down) + Inputs{{Enter}} + Times(3, Right) + Times(2, Down) +
         Inputs{{Key::Home}, {Key::PgUp}, {Enter}},
     true, {10, 5, 13, 7}, 13, 7},
    {"second phase: End and PgDn work",
     Times(9, Right) + Times(4, Down) + Inputs{{Enter}, {Key::End}, {Key::PgDn}, {Enter}}, true,
     {10, 5, 80, 23}, 80, 23},
    {"second phase: Right stops on column 80",
     {{Key::End}, {Left}, {Enter}, {Right}, {Right}, {Right}, {Enter}}, true, {79, 1, 80, 1}, 80, 1},
    {"second phase: Down stops on row 23",
     {{Key::PgDn}, {Up}, {Enter}, {Down}, {Down}, {Down}, {Enter}}, true, {1, 22, 1, 23}, 1, 23},
    {"second phase: Shift-Tab never goes left of the first corner",
     Times(9, Right) + Inputs{{Enter}, {Right}, {Right}, {Key::ShiftTab}, {Enter}}, true, {10, 1, 10, 1}, 10,
     1},
    {"second phase: Shift-Tab to a tab stop right of the corner",
     Times(9, Right) + Inputs{{Enter}, {Key::Tab}, {Key::Tab}, {Key::ShiftTab}, {Enter}}, true,
     {10, 1, 16, 1}, 16, 1},
    {"second phase: Tab from column 75 goes to 79",
     Inputs{{Key::End}} + Times(5, Left) + Inputs{{Enter}, {Key::Tab}, {Enter}}, true, {75, 1, 79, 1}, 79, 1},
    {"second phase: Tab with the corner on column 80 stays there",
     {{Key::End}, {Enter}, {Key::Tab}, {Enter}}, true, {80, 1, 80, 1}, 80, 1},
    {"second phase: l, L and letters are ignored",
     {{Enter}, {'l'}, {'L'}, {'x'}, {Right}, {Enter}}, true, {1, 1, 2, 1}, 2, 1},
    {"L as the first key recalls LastArea", {{'L'}}, true, EarlierArea, 1, 1},
    {"l as the first key recalls LastArea", Times(2, Right) + Inputs{{'l'}}, true, EarlierArea, 3, 1},
    {"Esc in the first phase cancels", Times(2, Right) + Inputs{{Esc}}, false, {0, 0, 0, 0}, 3, 1},
    {"the right button in the first phase cancels", {{Down}, RightClick(40, 10)}, false, {0, 0, 0, 0}, 1, 2},
    {"Esc in the second phase cancels; x1, y1 hold the corner",
     Times(4, Right) + Times(2, Down) + Inputs{{Enter}, {Right}, {Down}, {Esc}}, false, {5, 3, 0, 0}, 6, 4},
    {"the right button in the second phase cancels",
     {{Right}, {Enter}, {Right}, RightClick(70, 20)}, false, {2, 1, 0, 0}, 3, 1},
    // The mouse in the first phase: a click moves the cursor, a click on the cursor takes it.
    {"first phase: click, then click again on the same cell",
     {LeftClick(10, 7), LeftClick(10, 7), {Enter}}, true, {10, 5, 10, 5}, 10, 5},
    {"first phase: clicks on the status rows leave the cursor",
     {{Right}, LeftClick(30, 1), LeftClick(30, 2), {Enter}, {Enter}}, true, {2, 1, 2, 1}, 2, 1},
    {"second phase: click right of and below the corner moves there",
     {LeftClick(10, 7), {Enter}, LeftClick(15, 9), LeftClick(15, 9)}, true, {10, 5, 15, 7}, 15, 7},
    {"second phase: click left of the corner's column keeps its column",
     {LeftClick(10, 7), {Enter}, LeftClick(4, 12), {Enter}}, true, {10, 5, 10, 10}, 10, 10},
    {"second phase: click above the corner's row keeps its row",
     {LeftClick(10, 7), {Enter}, LeftClick(20, 4), {Enter}}, true, {10, 5, 20, 5}, 20, 5},
    {"second phase: click above and left goes to the corner itself",
     {LeftClick(10, 7), {Enter}, {Right}, {Down}, LeftClick(1, 3), {Enter}}, true, {10, 5, 10, 5}, 10, 5},
    {"second phase: clicks on the status rows leave the cursor",
     {LeftClick(10, 7), {Enter}, {Right}, LeftClick(40, 1), LeftClick(5, 2), {Enter}}, true, {10, 5, 11, 5},
     11, 5},
    {"second phase: click on the corner cell takes the single cell",
     {LeftClick(10, 7), {Enter}, LeftClick(10, 7)}, true, {10, 5, 10, 5}, 10, 5},
};

TEST_F(MarkingTest, KeysAndClicksGiveTheRectangleAndLeaveEverythingAsItWas) {
  for (const MarkCase& c : MarkCases) {
    SCOPED_TRACE(c.name);
    UseConsole(true, true);
    Drawing pattern = PatternDrawing();
    std::vector<Cell> statusBefore;
    std::vector<CommandCode> bindingsBefore;
    Marked m;
    Prepare(pattern);
    // Has to be queued before the marking, since the marking overwrites the title line and changes
    // what keys translate to. LastArea is set here because the editor exists only once the script
    // runs.
    con().Do([&] {
      Ed().LastArea = EarlierArea;
      statusBefore = StatusLineCells();
      bindingsBefore = AllTranslations();
    });
    CallMarkArea(m);
    Script(c.inputs);
    Run();
    // Without this a marking that never returned would leave zeros in m, which look like a cancel.
    ASSERT_TRUE(m.done);
    EXPECT_EQ(m.ok, c.ok);
    EXPECT_EQ(m.x1, c.rect.x1);
    EXPECT_EQ(m.y1, c.rect.y1);
    EXPECT_EQ(m.x2, c.rect.x2) << "x2 is untouched by a cancel";
    EXPECT_EQ(m.y2, c.rect.y2) << "y2 is untouched by a cancel";
    // An accepted rectangle, recalled or marked, becomes LastArea; a cancel in either phase keeps
    // the earlier one.
    EXPECT_EQ(Ed().LastArea, c.ok ? c.rect : EarlierArea);
    EXPECT_EQ(CursorCol(), c.cursorX);
    EXPECT_EQ(CursorRow(), c.cursorY);
    EXPECT_TRUE(SameDrawing(ReadDrawing(), pattern)) << "the highlight is gone, blinking cells included";
    std::vector<Cell> status = StatusLineCells();
    // Compares row 1 alone, because row 2 shows the cursor position, which the inputs change.
    for (int x = 1; x <= ScreenCols; ++x) EXPECT_EQ(status[x - 1], statusBefore[x - 1]) << "title column " << x;
    EXPECT_TRUE(AllTranslations() == bindingsBefore) << "every key translates as before";
    // Columns 3 to 11 hold the position with each number padded to three places, such as "( 10,
    // 5)".
    EXPECT_EQ(ScreenText(2, 3, 11), "(" + PadLeft(std::to_string(c.cursorX), ' ', 3) + "," +
                                        PadLeft(std::to_string(c.cursorY), ' ', 3) + ")");
  }
}

TEST_F(MarkingTest, RightAfterStartUpRecallGivesTheHomeCell) {
  Marked m;
  CallMarkArea(m);
  // No LastArea is set here, so L gives back the value the editor starts with.
  con().Key('L');
  Run();
  ASSERT_TRUE(m.done);
  EXPECT_TRUE(m.ok);
  EXPECT_EQ((Rect{m.x1, m.y1, m.x2, m.y2}), (Rect{1, 1, 1, 1}));
}

TEST_F(MarkingTest, RecallGivesTheRectangleAcceptedLast) {
  Marked first, second;
  CallMarkArea(first);
  Mark(4, 6, 30, 12);
  CallMarkArea(second);
  // PgDn comes first to show that recall still works after a move in the first phase, and that it
  // does not bring the cursor back to the recalled rectangle.
  con().Key(Key::PgDn).Key('l');
  Run();
  ASSERT_TRUE(second.done);
  EXPECT_TRUE(second.ok);
  EXPECT_EQ((Rect{second.x1, second.y1, second.x2, second.y2}), (Rect{4, 6, 30, 12}));
  EXPECT_EQ(CursorRow(), 23) << "recall leaves the cursor where it is";
}

TEST_F(MarkingTest, SpaceAndLTypeAgainAfterEveryWayOut) {
  // Accepting, cancelling in the first phase, cancelling in the second, and recalling leave the
  // marking by different paths, and each has to give Space, l and L their typing meaning back.
  const Inputs endings[] = {{{Enter}, {Enter}}, {{Esc}}, {{Enter}, {Esc}}, {{'L'}}};
  for (const Inputs& ending : endings) {
    SCOPED_TRACE(ending.size());
    UseConsole(true, true);
    Marked m;
    CallMarkArea(m);
    Script(ending);
    // None of the endings changes the row, so after Home the three characters land on (1, 1) to
    // (3, 1) and the cursor on column 4.
    con().Key(Key::Home).Type(" lL");
    Run();
    ASSERT_TRUE(m.done);
    EXPECT_EQ(EditCell(1, 1), (Cell{' ', 0x1E})) << "Space typed a blank in CurrentAttr";
    EXPECT_EQ(EditCell(2, 1), (Cell{'l', 0x1E}));
    EXPECT_EQ(EditCell(3, 1), (Cell{'L', 0x1E}));
    EXPECT_EQ(CursorCol(), 4);
  }
}

TEST_F(MarkingTest, PromptsOnTheTitleLineAndTheTitleComesBack) {
  Marked m;
  std::vector<Cell> titleBefore, firstPrompt, secondPrompt;
  // The indicator is drawn before titleBefore is taken, so the comparison at the end covers it
  // too.
  con().Do([&] {
    Ed().DrawMode = 2;  // the drawing-mode indicator is part of the title line
    ShowDrawMode(Ed());
    titleBefore = StatusLineCells();
  });
  CallMarkArea(m);
  // The look runs while the marking waits in its first phase; the Enter after it takes the corner
  // and brings up the second prompt.
  con().Do([&] { firstPrompt = StatusLineCells(); }).Key(Key::Enter);
  con().Do([&] { secondPrompt = StatusLineCells(); }).Key(Key::Enter);
  Run();
  ASSERT_TRUE(m.done);
  // The question, then what the keys do.
  const std::string first = PadRight("Move to upper left corner and press enter  (L: last area; Esc: cancel)", ' ', 78);
  const std::string second = PadRight("Move to lower right corner and press enter  (arrows grow it; Esc: cancel)", ' ', 77);
  for (int x = 1; x <= 80; ++x) {
    SCOPED_TRACE(x);
    // The prompts have different widths. Column 78 is a blank of the first prompt that the second,
    // 77 wide, does not overwrite, so it is expected in both; columns 79 and 80 keep the title
    // throughout.
    Cell wantFirst = x <= 78 ? Cell{static_cast<std::uint8_t>(first[x - 1]), 0x1E} : titleBefore[x - 1];
    Cell wantSecond = x <= 77 ? Cell{static_cast<std::uint8_t>(second[x - 1]), 0x1E} : wantFirst;
    EXPECT_EQ(firstPrompt[x - 1], wantFirst);
    EXPECT_EQ(secondPrompt[x - 1], wantSecond);
    EXPECT_EQ(Video.At(x, 1), titleBefore[x - 1]) << "the title line and indicator are back";
  }
  // These are the double-line corners and sides of code page 437, the indicator for the mode set
  // above.
  EXPECT_EQ(ScreenText(1, 46, 51), "\xC9\xBB\xC8\xBC\xCD\xBA");
}

TEST_F(MarkingTest, MonochromePromptUsesTheStatusWindowsMonochromeText) {
  UseConsole(false, false);
  Marked m;
  std::vector<Cell> prompt;
  CallMarkArea(m);
  con().Do([&] { prompt = StatusLineCells(); }).Key(Key::Esc);
  Run();
  ASSERT_TRUE(m.done);
  EXPECT_EQ(prompt[0], (Cell{'M', 0x0F}));
  // Index 77 is column 78, the last cell of the padded first prompt, so the padding must have the
  // prompt's attribute as well.
  EXPECT_EQ(prompt[77], (Cell{' ', 0x0F}));
  EXPECT_EQ(Video.At(1, 1).attr, 0x1F);
}

TEST_F(MarkingTest, HighlightFollowsTheCursorAndShowsThePosition) {
  Drawing pattern = PatternDrawing();
  // The pattern with the rectangle (10, 5)-(x2, y2) reversed.
  auto highlighted = [&pattern](int x2, int y2) {
    Drawing d = pattern;
    // Takes each attribute from pattern and reverses it once, as a highlight that was reversed
    // again on each step would come out wrong.
    for (int y = 5; y <= y2; ++y)
      for (int x = 10; x <= x2; ++x) At(d, x, y).attr = ReversedAttr(At(pattern, x, y).attr);
    return d;
  };
  Drawing atCorner, grown, shrunk;
  std::string positionFirst, positionSecond;
  Marked m;
  Prepare(pattern);
  CallMarkArea(m);
  GoTo(10, 5);
  con().Do([&] { positionFirst = ScreenText(2, 3, 11); }).Key(Key::Enter);
  con().Do([&] { atCorner = ReadDrawing(); });
  // From the corner (10, 5) this leads to (13, 7), a rectangle of 4 by 3 cells.
  Steps(3, 2);
  con().Do([&] {
    grown = ReadDrawing();
    positionSecond = ScreenText(2, 3, 11);
  });
  // Going back to column 12 must give column 13 its own attributes again, not just stop
  // highlighting new cells.
  con().Key(Key::Left).Do([&] { shrunk = ReadDrawing(); }).Key(Key::Esc);
  Run();
  ASSERT_TRUE(m.done);
  EXPECT_EQ(positionFirst, "( 10,  5)");
  EXPECT_EQ(positionSecond, "( 13,  7)");
  EXPECT_TRUE(SameDrawing(atCorner, highlighted(10, 5)));
  EXPECT_TRUE(SameDrawing(grown, highlighted(13, 7)));
  EXPECT_TRUE(SameDrawing(shrunk, highlighted(12, 7)));
  EXPECT_TRUE(SameDrawing(ReadDrawing(), pattern));
}

TEST_F(MarkingTest, ReverseAreaSwapsHalvesInsideTheWindowOnly) {
  Drawing pattern = PatternDrawing();
  Drawing once;
  std::vector<Cell> statusBefore, statusAfter;
  Prepare(pattern);
  con().Do([&] {
    statusBefore = StatusLineCells();
    // Reaches past the window on all sides, so it has to be cut to columns 1 to 80 and rows 1 to
    // 23; uncut, it would touch other memory or the status rows.
    ReverseArea(*Ed().Drawing, Rect{-5, 0, 200, 40});
    once = ReadDrawing();
    statusAfter = StatusLineCells();
    // Swapping the halves a second time restores each attribute, so the final drawing must equal
    // the pattern again.
    ReverseArea(*Ed().Drawing, Rect{1, 1, 80, 23});
    ReverseArea(*Ed().Drawing, Rect{9, 3, 8, 3});  // inverted: nothing
    ReverseArea(*Ed().Drawing, Rect{3, 9, 3, 8});
  });
  Run();
  EXPECT_TRUE(statusAfter == statusBefore) << "rows 1 and 2 are not touched";
  for (int y = 1; y <= DrawRows; ++y)
    for (int x = 1; x <= DrawCols; ++x) {
      std::uint8_t a = At(pattern, x, y).attr;
      // Written out instead of calling ReversedAttr, to check the swap independently. The mask
      // drops the bits that a << 4 pushes above the byte: 0x6B gives 0xB0 | 0x06 = 0xB6.
      ASSERT_EQ(At(once, x, y), (Cell{At(pattern, x, y).ch, static_cast<std::uint8_t>((a << 4 & 0xF0) | a >> 4)}))
          << x << "," << y;
    }
  EXPECT_TRUE(SameDrawing(ReadDrawing(), pattern));
}

// Random keys and clicks anywhere, off the screen included: whatever the marking hands out is a
// rectangle of the editing window, and nothing of the highlight or the prompts stays behind.
TEST_F(MarkingTest, RandomInputNeverHandsOutAnInvertedRectangle) {
  std::mt19937 rng(4242);
  const KeyWord moves[] = {Left,      Right,    Up,  Down, Key::Home, Key::End, Key::PgUp, Key::PgDn,
                           Key::Tab, Key::ShiftTab, 'x', 'l',  Key::Alt('z'), Key::F(1)};
  auto randomInputs = [&](int n, bool withRecall) {
    Inputs in;
    for (int i = 0; i < n; ++i) {
      unsigned pick = rng() % 20;
      // Columns run from 0 to 82 and rows from 0 to 27, so some clicks fall off each edge of the
      // 80 by 25 screen.
      if (pick < 5) in.push_back(LeftClick(static_cast<int>(rng() % 83), static_cast<int>(rng() % 28)));
      else if (pick == 5 && withRecall) in.push_back({'L'});
      else in.push_back({moves[rng() % std::size(moves)]});
    }
    return in;
  };
  for (int round = 0; round < 150; ++round) {
    SCOPED_TRACE(round);
    UseConsole(true, true);
    Drawing pattern = RandomDrawing(round);
    std::vector<Cell> titleBefore;
    bool checked = false;
    Marked m;
    Prepare(pattern);
    con().Do([&] {
      // The first column is drawn from 1 to 40, left of 60, so a recall hands out a valid
      // rectangle. The draw happens during Run, after this round's script has used its numbers.
      Ed().LastArea = Rect{static_cast<std::uint8_t>(1 + rng() % 40), 2, 60, 20};
      titleBefore = StatusLineCells();
    });
    // The checks stand inside the action, right after MarkArea returns. A recall or a click on the
    // cursor can end the marking early, and the inputs left over then go to the editor and may
    // change the drawing, so checking after Run would be too late.
    con().Do([&] {
      Rect r;
      m.ok = MarkArea(Ed(), r);
      m.x1 = r.x1, m.y1 = r.y1, m.x2 = r.x2, m.y2 = r.y2;
      m.done = true;
      if (m.ok) {
        EXPECT_TRUE(m.x1 >= 1 && m.x1 <= m.x2 && m.x2 <= 80) << int(m.x1) << ".." << int(m.x2);
        EXPECT_TRUE(m.y1 >= 1 && m.y1 <= m.y2 && m.y2 <= 23) << int(m.y1) << ".." << int(m.y2);
      }
      EXPECT_TRUE(SameDrawing(ReadDrawing(), pattern));
      std::vector<Cell> title = StatusLineCells();
      EXPECT_TRUE(std::equal(title.begin(), title.begin() + 80, titleBefore.begin()));
      // Space and l must again give the command they have outside a marking; during one they
      // accept a corner and recall LastArea.
      EXPECT_EQ(Ed().EditorCommands.Translate(' '), 1);
      EXPECT_EQ(Ed().EditorCommands.Translate('l'), 1);
      checked = true;
    });
    KeyWord endings[] = {Enter, Esc, Key::MouseRight};
    // The Enter in the middle takes the first corner if the random inputs have not, so the marking
    // is in its second phase or already over when the last input comes. Each of the three endings
    // finishes that phase, so the marking cannot run out of input.
    Inputs script = randomInputs(static_cast<int>(rng() % 12), true) + Inputs{{Enter}} +
                    randomInputs(static_cast<int>(rng() % 20), false);
    KeyWord end = endings[rng() % 3];
    script.push_back(end == Key::MouseRight ? RightClick(1, 1) : Input{end});
    Script(script);
    Run();
    ASSERT_TRUE(checked);
  }
}

}  // namespace
