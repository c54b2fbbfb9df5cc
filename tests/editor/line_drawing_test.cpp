// Line-drawing mode: the arrow keys leave joined box-drawing characters behind the cursor; Alt-D
// chooses the mode.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "editor/editor_context.h"
#include "platform/pc/keys.h"
#include "support/editor_fixture.h"

namespace {

// Box-drawing characters of code page 437 by their pictures.
constexpr char H1 = '\xC4', V1 = '\xB3', UL1 = '\xDA', UR1 = '\xBF', LL1 = '\xC0', LR1 = '\xD9', TeeDown1 = '\xC2',
               TeeUp1 = '\xC1', Cross1 = '\xC5';                      // ─ │ ┌ ┐ └ ┘ ┬ ┴ ┼
constexpr char H2 = '\xCD', V2 = '\xBA', UR2 = '\xBB', Cross2 = '\xCE';  // ═ ║ ╗ ╬
constexpr char Cross3 = '\xD8';                                        // ╪
constexpr char Cross4 = '\xD7';                                        // ╫

constexpr std::uint8_t Drawn = 0x1E;   // CurrentAttr at start-up
constexpr std::uint8_t Empty = 0x03;   // the empty drawing
constexpr std::uint8_t Old = 0x4F;     // lines put there before

struct Put {
  int x, y;
  std::string text;
};
struct Want {
  int x, y;
  char ch;
  std::uint8_t attr;
};
struct LineCase {
  const char* name;
  std::uint16_t mode;
  std::vector<Put> before;  // in attribute Old
  int startX, startY;
  std::vector<KeyWord> keys;
  std::vector<Want> after;
  int endX, endY;
};

constexpr KeyWord L = Key::Left, R = Key::Right, U = Key::Up, D = Key::Down;

class LineDrawingTest : public EditorFixture {};

TEST_F(LineDrawingTest, StepsJoinWithTheLinesAround) {
  const LineCase cases[] = {
      {"mode 1, five steps on an empty area", 1, {}, 10, 5, {R, R, D, D, L},
       {{10, 5, H1, Drawn}, {11, 5, H1, Drawn}, {12, 5, UR1, Drawn}, {12, 6, V1, Drawn}, {12, 7, LR1, Drawn},
        {11, 7, ' ', Empty}},
       11, 7},
      {"a single Up draws a vertical line", 1, {}, 10, 10, {U}, {{10, 10, V1, Drawn}, {10, 9, ' ', Empty}}, 10, 9},
      {"a single Left draws a horizontal line", 1, {}, 10, 10, {L}, {{10, 10, H1, Drawn}}, 9, 10},
      {"mode 2 across a single vertical line makes its own crossing", 2, {{10, 4, {V1}}, {10, 5, {V1}}, {10, 6, {V1}}},
       8, 5, {R, R, R},
       {{8, 5, H2, Drawn}, {9, 5, H2, Drawn}, {10, 5, Cross2, Drawn}, {10, 4, V1, Old}, {10, 6, V1, Old}}, 11, 5},
      {"mode 3 across the same line gives the mixed crossing", 3, {{10, 4, {V1}}, {10, 5, {V1}}, {10, 6, {V1}}}, 8, 5,
       {R, R, R}, {{8, 5, H2, Drawn}, {9, 5, H2, Drawn}, {10, 5, Cross3, Drawn}}, 11, 5},
      {"mode 4 down across a single horizontal line", 4, {{9, 5, {H1, H1, H1}}}, 10, 4, {D, D},
       {{10, 4, V2, Drawn}, {10, 5, Cross4, Drawn}, {9, 5, H1, Old}, {11, 5, H1, Old}}, 10, 6},
      {"mode 1 down across a double line reads it by mode 2's table", 1, {{9, 5, {H2, H2, H2}}}, 10, 4, {D, D},
       {{10, 4, V1, Drawn}, {10, 5, Cross1, Drawn}}, 10, 6},
      {"leaving a line downwards makes a tee", 1, {{9, 5, {H1, H1, H1}}}, 10, 5, {D}, {{10, 5, TeeDown1, Drawn}}, 10,
       6},
      {"leaving a line upwards makes a tee", 1, {{9, 5, {H1, H1, H1}}}, 10, 5, {U}, {{10, 5, TeeUp1, Drawn}}, 10, 4},
      {"a double line on the left turns down into a corner", 2, {{9, 5, {H2}}}, 10, 5, {D}, {{10, 5, UR2, Drawn}}, 10,
       6},
      {"a line end pointing away does not join", 1, {{10, 4, {LL1}}, {11, 5, {UL1}}}, 10, 5, {L},
       {{10, 5, H1, Drawn}}, 9, 5},
      {"letters never join", 1, {{9, 5, "A"}, {11, 5, "B"}, {10, 4, "C"}, {10, 6, "D"}}, 10, 5, {U},
       {{10, 5, V1, Drawn}}, 10, 4},
      {"neighbours join whatever their colour; the new line takes CurrentAttr", 1, {{10, 4, {V1}}}, 10, 5, {R},
       {{10, 5, LL1, Drawn}, {10, 4, V1, Old}}, 11, 5},
      {"Left at column 1 draws there and the cursor jumps to column 80", 1, {}, 1, 5, {L}, {{1, 5, H1, Drawn}}, 80,
       5},
      {"Right at column 80 draws there and the cursor jumps to column 1", 1, {}, 80, 5, {R}, {{80, 5, H1, Drawn}}, 1,
       5},
      {"no join across the left edge with the row above", 1, {{80, 4, {UL1}}}, 1, 5, {U}, {{1, 5, V1, Drawn}}, 1, 4},
      {"no join across the right edge with the row below", 1, {{1, 6, {UR1}}}, 80, 5, {U}, {{80, 5, V1, Drawn}}, 80,
       4},
      {"Up on row 1 draws in row 1 and stays; again redraws the same", 1, {{4, 1, {H1}}}, 5, 1, {U, U},
       {{5, 1, LR1, Drawn}}, 5, 1},
      {"the status line above row 1 never joins", 1, {}, 58, 1, {R}, {{58, 1, H1, Drawn}}, 59, 1},
      {"Down on the last row draws there and goes on to a row added below", 1, {{5, 22, {V1}}}, 5, 23, {D},
       {{5, 21, V1, Old}, {5, 22, V1, Drawn}, {5, 23, ' ', Drawn}}, 5, 23},
      {"with the mode off the arrows only move", 5, {{9, 5, {H1}}}, 10, 5, {R, D},
       {{10, 5, ' ', Empty}, {11, 5, ' ', Empty}, {9, 5, H1, Old}}, 11, 6},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    UseConsole(true, true);
    con().Do([&c] {
      Ed().DrawMode = c.mode;
      for (const Put& p : c.before) PutDrawing(p.x, p.y, p.text, Old);
    });
    StartAt(c.startX, c.startY);
    for (KeyWord k : c.keys) con().Key(k);
    Run();
    for (const Want& w : c.after)
      EXPECT_EQ(EditCell(w.x, w.y), (Cell{static_cast<std::uint8_t>(w.ch), w.attr})) << "cell " << w.x << "," << w.y;
    EXPECT_EQ(CursorCol(), c.endX);
    EXPECT_EQ(CursorRow(), c.endY);
  }
}

// Every mode's corners, tees and crossing: a square from (10,10) to (14,14) with a cross through its
// middle. A cell is drawn when the cursor leaves it, so each junction is left last in the direction
// that completes it.
TEST_F(LineDrawingTest, EveryModeDrawsItsOwnCornersTeesAndCrossing) {
  struct ModeCase {
    std::uint16_t mode;
    const char* glyphs;  // ─ │ ┌ ┐ └ ┘ ├ ┤ ┬ ┴ ┼ in the mode's style
  };
  const ModeCase modes[] = {
      {1, "\xC4\xB3\xDA\xBF\xC0\xD9\xC3\xB4\xC2\xC1\xC5"},
      {2, "\xCD\xBA\xC9\xBB\xC8\xBC\xCC\xB9\xCB\xCA\xCE"},
      {3, "\xCD\xB3\xD5\xB8\xD4\xBE\xC6\xB5\xD1\xCF\xD8"},
      {4, "\xC4\xBA\xD6\xB7\xD3\xBD\xC7\xB6\xD2\xD0\xD7"},
  };
  struct Junction {
    int x, y;
    const char* name;
  };
  // The cells to read, in the order of the glyphs.
  const Junction junctions[] = {
      {11, 10, "horizontal line"}, {10, 11, "vertical line"}, {10, 10, "upper-left corner"},
      {14, 10, "upper-right corner"}, {10, 14, "lower-left corner"}, {14, 14, "lower-right corner"},
      {10, 12, "tee to the right"}, {14, 12, "tee to the left"}, {12, 10, "tee down"},
      {12, 14, "tee up"}, {12, 12, "crossing"},
  };
  for (const ModeCase& m : modes) {
    SCOPED_TRACE(m.mode);
    UseConsole(true, true);
    con().Do([&m] { Ed().DrawMode = m.mode; });
    StartAt(10, 10);
    // The square clockwise, then Right once more so that (10,10) joins the left side.
    con().Keys({R, R, R, R, D, D, D, D, L, L, L, L, U, U, U, U, R});
    // The vertical bar from the bottom; Down at the top leaves the tee downwards.
    StartAt(12, 14);
    con().Keys({U, U, U, U, D});
    // The horizontal bar; Up at the right side leaves that tee upwards.
    StartAt(10, 12);
    con().Keys({R, R, R, R, U});
    Run();
    for (std::size_t i = 0; i < std::size(junctions); ++i)
      EXPECT_EQ(EditCell(junctions[i].x, junctions[i].y).ch, static_cast<std::uint8_t>(m.glyphs[i])) << junctions[i].name;
  }
}

class DrawModeMenuTest : public EditorFixture {};

// Alt-D chooses the mode from the menu (it opens on the mode in force, "Normal" at start); the title
// line shows the first six characters of the mode's set, and the arrows draw in that style.
TEST_F(DrawModeMenuTest, TheChosenModeDrawsAndShowsOnTheTitleLine) {
  struct ModeCase {
    std::uint16_t mode;
    const char* indicator;  // title line, columns 46 to 51
    char horizontal;
  };
  const ModeCase modes[] = {
      {1, "\xDA\xBF\xC0\xD9\xC4\xB3", H1},
      {2, "\xC9\xBB\xC8\xBC\xCD\xBA", H2},
      {3, "\xD5\xB8\xD4\xBE\xCD\xB3", H2},
      {4, "\xD6\xB7\xD3\xBD\xC4\xBA", H1},
  };
  for (const ModeCase& m : modes) {
    SCOPED_TRACE(m.mode);
    UseConsole(true, true);
    con().Key(Key::Alt('d'));
    for (int i = m.mode; i < 5; ++i) con().Key(U);
    con().Key(Key::Enter);
    StartAt(10, 5);
    con().Key(R).Do([&m] {
      EXPECT_EQ(Ed().DrawMode, m.mode);
      EXPECT_EQ(ScreenText(1, 46, 51), m.indicator);
      for (int x = 46; x <= 51; ++x) EXPECT_EQ(Video.At(x, 1).attr, 0x1F) << x;
      EXPECT_EQ(EditCell(10, 5), (Cell{static_cast<std::uint8_t>(m.horizontal), Drawn}));
    });
    // Back to "Normal", the last item: the indicator is blank and the arrows only move.
    con().Key(Key::Alt('d'));
    for (int i = m.mode; i < 5; ++i) con().Key(D);
    con().Key(Key::Enter);
    StartAt(10, 7);
    con().Key(R);
    Run();
    EXPECT_EQ(Ed().DrawMode, 5);
    EXPECT_EQ(ScreenText(1, 46, 51), "      ");
    EXPECT_EQ(EditCell(10, 7), (Cell{' ', Empty}));
    EXPECT_EQ(CursorCol(), 11);
  }
}

TEST_F(DrawModeMenuTest, LeavingTheMenuKeepsTheModeAndStillRedrawsTheIndicator) {
  con().Do([] {
    Ed().DrawMode = 2;
    for (int x = 46; x <= 51; ++x) Video.At(x, 1) = Cell{'?', 0x07};
  });
  con().Key(Key::Alt('d')).Key(Key::Esc);
  Run();
  EXPECT_EQ(Ed().DrawMode, 2);
  EXPECT_EQ(ScreenText(1, 46, 51), "\xC9\xBB\xC8\xBC\xCD\xBA");
  EXPECT_EQ(Video.At(46, 1).attr, 0x1F);
}

}  // namespace
