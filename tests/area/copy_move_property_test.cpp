// Random blocks dragged by random keys and clicks (a fixed seed): at every step the screen is the
// drawing with the reversed image at the cursor, Esc gives back every cell, and a drop equals the
// expected composition cut at the window's edges.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "area_fixture.h"
#include "editor/editor_context.h"
#include "platform/pc/keys.h"

namespace {

class CopyMovePropertyTest : public AreaFixture {};

// One input of the drag and the cursor it should lead to.
struct Step {
  KeyWord key;
  int clickX = 0, clickY = 0;  // screen cell of a click; off the screen leaves the pointer
};

// The drag's cursor rules, written out from the key table: where (x, y) goes for a key.
void ModelMove(KeyWord key, int& x, int& y) {
  switch (key) {
    case Key::Home: x = 1; break;
    case Key::End: x = 80; break;
    case Key::Left: x = x == 1 ? 80 : x - 1; break;
    case Key::Right: x = x == 80 ? 1 : x + 1; break;
    case Key::Up: y = y > 1 ? y - 1 : y; break;
    case Key::Down: y = y < 23 ? y + 1 : y; break;
    case Key::PgUp: y = 1; break;
    case Key::PgDn: y = 23; break;
    case Key::Tab: x = x <= 71 ? (x + 8) & ~7 : 79; break;
    case Key::ShiftTab: x = x >= 9 ? (x - 1) & ~7 : 1; break;
    default: break;  // Space, letters: ignored
  }
}

TEST_F(CopyMovePropertyTest, EveryStepShowsTheImageAndTheEndIsExact) {
  std::mt19937 rng(20240607);
  const KeyWord keys[] = {Key::Home, Key::End,  Key::Left, Key::Right, Key::Up, Key::Down,
                          Key::PgUp, Key::PgDn, Key::Tab,  Key::ShiftTab, Key::Space, 'q'};
  auto pick = [&rng](int lo, int hi) { return lo + static_cast<int>(rng() % (hi - lo + 1)); };
  int drops = 0, cancels = 0;
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    UseConsole(true, true);
    const bool moving = rng() % 2;
    int x1 = pick(1, 80), y1 = pick(1, 23);
    int x2 = pick(x1, std::min(80, x1 + pick(0, 30))), y2 = pick(y1, std::min(23, y1 + pick(0, 10)));
    Drawing before = RandomDrawing(round + 1);
    std::vector<Cell> statusBefore;
    Prepare(before);
    con().Do([&] { statusBefore = StatusLineCells(); });
    con().Key(moving ? Key::Alt('m') : Key::Alt('c'));
    Mark(x1, y1, x2, y2);

    int x = x1, y = y1, pointerX = 1, pointerY = 1;
    bool dropped = false;
    int failures = 0;
    for (int n = pick(0, 25); ; --n) {
      con().Do([&, x, y] {
        if (failures > 0) return;
        bool ok = SameDrawing(ReadDrawing(), Composed(before, x1, y1, x2, y2, x, y, moving, 0x1E, true)) &&
                  CursorCol() == x && CursorRow() == y;
        EXPECT_TRUE(ok) << "image at (" << x << ", " << y << "), cursor (" << CursorCol() << ", " << CursorRow() << ")";
        failures += !ok;
      });
      if (n <= 0) {  // the end: Enter, Esc, or the right button
        unsigned end = rng() % 3;
        dropped = end == 0;
        if (end == 0) con().Key(Key::Enter);
        else if (end == 1) con().Key(Key::Esc);
        else con().Click(Key::MouseRight, pick(0, 81), pick(0, 26));
        break;
      }
      if (rng() % 4 == 0) {  // a click anywhere, status rows and off the screen included
        int cx = pick(0, 81), cy = pick(0, 26);
        con().Click(Key::MouseLeft, cx, cy);
        if (cx >= 1 && cx <= 80 && cy >= 1 && cy <= 25) pointerX = cx, pointerY = cy;
        if (pointerX == x && pointerY == y + 2) {  // on the cursor: a drop
          dropped = true;
          break;
        }
        if (pointerY >= 3) x = pointerX, y = pointerY - 2;
      } else {
        KeyWord k = keys[rng() % std::size(keys)];
        con().Key(k);
        ModelMove(k, x, y);
      }
    }
    Run();
    ASSERT_EQ(failures, 0);
    if (dropped) {
      ++drops;
      EXPECT_TRUE(SameDrawing(ReadDrawing(), Composed(before, x1, y1, x2, y2, x, y, moving, 0x1E, false)));
      Rect written{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                         static_cast<std::uint8_t>(std::min(80, x + x2 - x1)),
                         static_cast<std::uint8_t>(std::min(23, y + y2 - y1))};
      EXPECT_EQ(Ed().LastArea, written);
    } else {
      ++cancels;
      EXPECT_TRUE(SameDrawing(ReadDrawing(), before));
      EXPECT_EQ(Ed().LastArea, (Rect{static_cast<std::uint8_t>(x1), static_cast<std::uint8_t>(y1),
                                             static_cast<std::uint8_t>(x2), static_cast<std::uint8_t>(y2)}));
    }
    EXPECT_EQ(CursorCol(), x);
    EXPECT_EQ(CursorRow(), y);
    std::vector<Cell> status = StatusLineCells();
    for (int i = 0; i < 2 * ScreenCols; ++i) {
      bool positionField = i >= ScreenCols + 3 && i <= ScreenCols + 9;
      bool fileNameField = i >= 16 && i <= 43;  // its star says the drawing changed
      if (!positionField && !fileNameField) {
        EXPECT_EQ(status[i], statusBefore[i]) << "status cell " << i;
      }
    }
  }
  EXPECT_GT(drops, 50);
  EXPECT_GT(cancels, 50);
}

}  // namespace
