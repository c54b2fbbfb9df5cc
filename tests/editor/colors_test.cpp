// The colour commands and the colour grid, on the real editor loop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "editor/editor_context.h"
#include "platform/pc/keys.h"
#include "platform/pc/mouse.h"
#include "support/editor_fixture.h"

namespace {

// The grid with its interior corner at (25, 6): frame from (24, 5) to (58, 24).
constexpr int FrameLeft = 24, FrameTop = 5, FrameRight = 58, FrameBottom = 24;

// Each test queues keys, clicks and Do actions on con(), and Run() then plays them in order
// through the editor loop. The helpers read the Video cells directly, so a check of the open grid
// has to sit in a Do action between the key that opens it and the one that closes it.
class ColorsTest : public EditorFixture {
 protected:
  // Makes the drawing colour a from a scripted action (both colour and monochrome values).
  void StartWith(std::uint8_t a) {
    // The change is itself queued, so StartWith has to come before the keys that rely on the
    // colour. The lambda copies the attribute because it runs after this method has returned.
    con().Do([a] { Ed().EditWindow->SetTextAttr(a, a); });
  }
  static bool GridOpen() {
    // Two opposite corners, ╒ at (24, 5) and ╛ at (58, 24), stand for the whole frame. The wider
    // iCE grid has its corners elsewhere, so this test does not recognise it.
    return Video.At(FrameLeft, FrameTop).ch == 0xD5 && Video.At(FrameRight, FrameBottom).ch == 0xBE;
  }
  // The attribute of the "Color" sample on the status line; all five cells must agree.
  static int SampleAttr() {
    // The result is an int so that -1, which no attribute byte can equal, marks cells that
    // disagree or a label other than "Color". A comparison with an expected attribute then fails
    // by itself.
    std::uint8_t a = Video.At(14, 2).attr;
    for (int x = 15; x <= 18; ++x)
      if (Video.At(x, 2).attr != a) return -1;
    return ScreenText(2, 14, 18) == "Color" ? a : -1;
  }
  // Checks the single-line selection box around the star of grid cell (bg, fg).
  static void ExpectBoxAround(int bg, int fg) {
    // The box is five columns by three rows with the star in its middle. Cell (1, 14) gives left
    // 29 and top 20, so the box spans (29, 20) to (33, 22) around the star at (31, 21).
    int left = 25 + 4 * bg, top = 6 + fg;
    const std::uint8_t rows[3][5] = {{0xDA, 0xC4, 0xC4, 0xC4, 0xBF}, {0xB3, 0, 0, 0, 0xB3}, {0xC0, 0xC4, 0xC4, 0xC4, 0xD9}};
    for (int dy = 0; dy < 3; ++dy)
      for (int dx = 0; dx < 5; ++dx) {
        // A zero in the table marks an inside cell that is not part of the frame. The star is
        // checked on its own below; the blanks beside it are not checked here.
        if (!rows[dy][dx]) continue;
        EXPECT_EQ(Video.At(left + dx, top + dy), (Cell{rows[dy][dx], 0x0F}))
            << "box of (" << bg << "," << fg << ") at " << left + dx << "," << top + dy;
      }
    EXPECT_EQ(Video.At(left + 2, top + 1), (Cell{'*', static_cast<std::uint8_t>(fg + 16 * bg)}))
        << "the star shows through the box";
  }
};

TEST_F(ColorsTest, GridGeometryStarsAndColoursOnBothScreens) {
  for (bool color : {true, false}) {
    SCOPED_TRACE(color ? "colour screen" : "monochrome screen");
    UseConsole(color, true);
    // The expectations below run only if the script reaches their action. Without this flag, a
    // loop that ended early would let the test pass with nothing checked.
    bool checked = false;
    StartWith(0x1E);
    con().Key(Key::Alt('a')).Do([&] {
      checked = true;
      // The frame ╒═╕│╘═╛ with the header centred on its top line, all in 0x0F.
      std::string top = "\xD5" + std::string(9, '\xCD') + "[ Pick Color ]" + std::string(10, '\xCD') + "\xB8";
      // ScreenText takes the row first, then the first and last column. The expected string must
      // fill columns 24 to 58, which is 35 cells: 1 + 9 + 14 + 10 + 1.
      EXPECT_EQ(ScreenText(FrameTop, FrameLeft, FrameRight), top);
      EXPECT_EQ(ScreenText(FrameBottom, FrameLeft, FrameRight), "\xD4" + std::string(33, '\xCD') + "\xBE");
      for (int x = FrameLeft; x <= FrameRight; ++x) {
        EXPECT_EQ(Video.At(x, FrameTop).attr, 0x0F) << x;
        EXPECT_EQ(Video.At(x, FrameBottom).attr, 0x0F) << x;
      }
      for (int y = FrameTop + 1; y < FrameBottom; ++y) {
        EXPECT_EQ(Video.At(FrameLeft, y), (Cell{0xB3, 0x0F})) << y;
        EXPECT_EQ(Video.At(FrameRight, y), (Cell{0xB3, 0x0F})) << y;
      }
      // The box stands over (1, 14): its frame hides the cells above and below the selected one.
      ExpectBoxAround(1, 14);
      // These are the bounds of the box around (1, 14). Of the grid's cells only background 1 with
      // foregrounds 13 to 15 falls inside them, so three cells are skipped below.
      auto underBox = [](int x, int y) { return x >= 29 && x <= 33 && y >= 20 && y <= 22; };
      for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < 16; ++fg) {
          // A cell is a star with a blank on either side, and one separator column lies between
          // cells. Background 7 puts its star in column 55 and its right blank in 56, which leaves
          // 57 as the last separator.
          int x = 27 + 4 * bg, y = 7 + fg;
          if (underBox(x, y)) continue;
          std::uint8_t a = static_cast<std::uint8_t>(fg + 16 * bg);
          EXPECT_EQ(Video.At(x - 1, y), (Cell{' ', a})) << bg << "," << fg;
          EXPECT_EQ(Video.At(x, y), (Cell{'*', a})) << bg << "," << fg;
          EXPECT_EQ(Video.At(x + 1, y), (Cell{' ', a})) << bg << "," << fg;
        }
      // The rest of the interior is cleared to 0x07: the first and last rows and the columns between cells.
      for (int x = 25; x <= 57; ++x) {
        EXPECT_EQ(Video.At(x, 6), (Cell{' ', 0x07})) << x;
        EXPECT_EQ(Video.At(x, 23), (Cell{' ', 0x07})) << x;
      }
      for (int x = 25; x <= 57; x += 4)
        for (int y = 7; y <= 22; ++y)
          if (!underBox(x, y)) {
            EXPECT_EQ(Video.At(x, y), (Cell{' ', 0x07})) << x << "," << y;
          }
      EXPECT_EQ(Video.cursorShape, CursorHidden);
      EXPECT_TRUE(Video.pointer.visible);
      EXPECT_EQ(Video.pointer.ch, 4);
      EXPECT_EQ(Video.pointer.attr, color ? 0x4F : 0x70);
    });
    con().Key(Key::Esc);
    Run();
    EXPECT_TRUE(checked);
    EXPECT_FALSE(GridOpen());
  }
}

TEST_F(ColorsTest, MovingTheBoxGivesBackTheStarsItCovered) {
  StartWith(0x1E);
  con().Key(Key::Alt('a')).Key(Key::Home).Do([] {
    ExpectBoxAround(0, 0);
    // The box first stood over (1, 14), so its top and bottom edges hid the stars of foregrounds
    // 13 and 15 in column 31. The two cells checked after the loop lay under its sides, in the
    // separator columns.
    for (int fg = 13; fg <= 15; ++fg) EXPECT_EQ(Video.At(31, 7 + fg), (Cell{'*', static_cast<std::uint8_t>(fg + 16)})) << fg;
    EXPECT_EQ(Video.At(29, 21), (Cell{' ', 0x07}));
    EXPECT_EQ(Video.At(33, 21), (Cell{' ', 0x07}));
  });
  con().Key(Key::End).Do([] {
    ExpectBoxAround(7, 15);
    // The box around (0, 0) spanned (25, 6) to (29, 8). Its bottom edge covered the star of (0, 1)
    // at (27, 8) and its left side covered the separator at (25, 7), so both must be back after
    // End.
    EXPECT_EQ(Video.At(27, 8), (Cell{'*', 0x01}));
    EXPECT_EQ(Video.At(25, 7), (Cell{' ', 0x07}));
  });
  con().Key(Key::Esc);
  Run();
}

TEST_F(ColorsTest, FrameExplodesFromTheCentreAndShrinksBack) {
  struct Frame {
    // Screen positions count from 1, so a corner left at 0 means it was not found in that frame.
    int x1, y1, x2, y2;
    std::uint64_t ms;
  };
  std::vector<Frame> frames;
  // At each shown frame of the animation, where the ╒ and ╛ corners stand.
  con().OnPresent([&] {
    Frame f{0, 0, 0, 0, con().now()};
    for (int y = 1; y <= ScreenRows; ++y)
      for (int x = 1; x <= ScreenCols; ++x) {
        // The scan covers the whole screen and keeps the last match, so it relies on no other ╒ or
        // ╛ being on the screen.
        if (Video.At(x, y).ch == 0xD5) f.x1 = x, f.y1 = y;
        if (Video.At(x, y).ch == 0xBE) f.x2 = x, f.y2 = y;
      }
    frames.push_back(f);
  });
  std::size_t opening = 0;
  std::uint64_t openMs = 0;
  // This action runs once the grid is fully open, so the frames counted so far are the growing
  // ones, and those from index opening onwards belong to the shrinking.
  con().Key(Key::Alt('a')).Do([&] {
    opening = frames.size();
    openMs = con().now();
  });
  con().Key(Key::Esc);
  Run();

  // At least two growing frames are needed for the size comparisons below to compare anything, and
  // frames.front() needs one.
  ASSERT_GE(opening, 2u);
  ASSERT_EQ(frames.size(), 2 * opening) << "it shrinks back in as many steps as it grew";
  EXPECT_EQ(openMs, 3 * opening) << "a pause of 3 ms after each step";
  // Opening and closing take equal time on the console's clock: with 10 steps each, 30 ms when the
  // grid is open and 60 ms at the end.
  EXPECT_EQ(con().now(), 6 * opening);
  EXPECT_TRUE(con().Tones().empty()) << "without sound";
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const Frame& f = frames[i];
    SCOPED_TRACE(i);
    ASSERT_NE(f.x1, 0);
    ASSERT_NE(f.x2, 0);
    // The window's centre is (24 + 58) / 2 = 41 across and (5 + 24) / 2 = 14 down. One cell of
    // tolerance allows for sizes that integer division cannot centre exactly.
    EXPECT_LE(std::abs((f.x1 + f.x2) / 2 - 41), 1) << "centred on the window's centre column";
    EXPECT_LE(std::abs((f.y1 + f.y2) / 2 - 14), 1) << "centred on the window's centre row";
    EXPECT_TRUE(f.x1 > FrameLeft || f.y1 > FrameTop) << "smaller than the whole window";
    if (i > 0 && i < opening) {
      EXPECT_LE(f.x1, frames[i - 1].x1);
      EXPECT_GE(f.x2, frames[i - 1].x2);
    }
    // Frame number opening is the first shrinking one and has a growing frame before it, so
    // neither comparison applies to it.
    if (i > opening) {
      EXPECT_GE(f.x1, frames[i - 1].x1);
      EXPECT_LE(f.x2, frames[i - 1].x2);
    }
  }
  EXPECT_LT(frames.front().x2 - frames.front().x1, 6) << "the first step is small";
}

// The keys are sent after Alt-A has opened the grid, and each list must end with one that closes
// it, since the test also expects the grid to be gone.
struct KeyCase {
  const char* name;
  std::uint8_t start;
  std::vector<KeyWord> keys;
  std::uint8_t result;
  int bells;
};

TEST_F(ColorsTest, GridKeys) {
  // An attribute holds the foreground in its low four bits, the background in bits 4 to 6 and
  // blink in bit 7. So 0x9E is foreground 14 on background 1 with blink, and Enter on that cell
  // gives 0x1E. Right then Down from 0x1E reaches background 2, foreground 15, which is 0x2F.
  const KeyCase cases[] = {
      {"Enter takes the cell, the blink bit drops", 0x9E, {Key::Enter}, 0x1E, 0},
      {"Esc gives back the start, blink included", 0x9E, {Key::Esc}, 0x9E, 0},
      {"Esc after moves still gives back the start", 0x9E, {Key::Right, Key::Down, Key::Esc}, 0x9E, 0},
      {"Left on column 0 wraps to 7", 0x0E, {Key::Left, Key::Enter}, 0x7E, 0},
      {"Right on column 7 wraps to 0", 0x7E, {Key::Right, Key::Enter}, 0x0E, 0},
      {"Down on row 15 wraps to 0", 0x1F, {Key::Down, Key::Enter}, 0x10, 0},
      {"Up on row 0 wraps to 15", 0x10, {Key::Up, Key::Enter}, 0x1F, 0},
      {"Home is black on black", 0x9E, {Key::Home, Key::Enter}, 0x00, 0},
      {"End is bright white on light grey", 0x1E, {Key::End, Key::Enter}, 0x7F, 0},
      {"Right then Down", 0x1E, {Key::Right, Key::Down, Key::Enter}, 0x2F, 0},
      {"a letter rings the bell and changes nothing", 0x1E, {'a', Key::Enter}, 0x1E, 1},
      {"an unbound key, a control character and Tab ring too", 0x1E, {Key::F(5), Key::Ctrl('a'), Key::Tab, Key::Enter}, 0x1E, 3},
      {"Alt-A inside the grid rings", 0x1E, {Key::Alt('a'), Key::Enter}, 0x1E, 1},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The bells are compared case by case, so each case needs a console whose count starts at
    // zero.
    UseConsole(true, true);
    StartWith(c.start);
    con().Key(Key::Alt('a'));
    for (KeyWord k : c.keys) con().Key(k);
    bool closed = false;
    con().Do([&] { closed = !GridOpen(); });
    Run();
    EXPECT_TRUE(closed);
    EXPECT_EQ(CurrentAttr(Ed()), c.result);
    EXPECT_EQ(SampleAttr(), c.result) << "the Color sample follows";
    EXPECT_EQ(con().bells(), c.bells);
  }
}

struct ClickCase {
  const char* name;
  // A function rather than a list of keys, so that one case can mix keys and clicks or send
  // several of them.
  std::function<void(HeadlessConsole&)> input;
  bool closesTheGrid;   // the input alone ends the dialog
  std::uint8_t result;  // the attribute in the end (after Enter when the grid stays open)
  int bells = 0;
};

TEST_F(ColorsTest, GridClicks) {
  // The coordinates are captured by value because the returned lambda is called long after this
  // one has returned.
  auto click = [](int x, int y) { return [x, y](HeadlessConsole& c) { c.Click(Key::MouseLeft, x, y); }; };
  // The start 0x1E selects (1, 14), whose star stands at (31, 21).
  const ClickCase cases[] = {
      {"a click on the selected star accepts it", click(31, 21), true, 0x1E},
      {"the blank column left of the selected cell belongs to it", click(29, 21), true, 0x1E},
      {"so does the blank right of its star", click(32, 21), true, 0x1E},
      {"column 33 belongs to the next cell: the box moves", click(33, 21), false, 0x2E},
      {"a click on another star only moves the box", click(27, 7), false, 0x00},
      {"a second click on the moved box accepts",
       [](HeadlessConsole& c) { c.Click(Key::MouseLeft, 27, 7).Click(Key::MouseLeft, 26, 7); }, true, 0x00},
      {"column 57, the last interior column, is no cell", click(57, 21), false, 0x1E},
      {"the frame left of the grid is no cell", click(24, 21), false, 0x1E},
      {"columns left of the window are no cell", [](HeadlessConsole& c) {
         // A cell's click area is four columns wide from column 25, so (x - 25) / 4 gives its
         // background: 29 to 32 give 1, and 33 gives 2. C++ division rounds toward zero, so
         // columns 22 to 24 would also give 0 without a separate check of the left bound; these
         // clicks cover that.
         c.Click(Key::MouseLeft, 23, 21).Click(Key::MouseLeft, 22, 7).Click(Key::MouseLeft, 21, 7);
       }, false, 0x1E},
      {"the interior row above the stars is no cell", click(31, 6), false, 0x1E},
      {"the interior row below the stars is no cell", click(31, 23), false, 0x1E},
      {"the top frame is no cell", click(31, 5), false, 0x1E},
      {"the editing area below the window is no cell", click(31, 25), false, 0x1E},
      {"the right button cancels after moves",
       [](HeadlessConsole& c) { c.Key(Key::Home).Click(Key::MouseLeft, 55, 22).Click(Key::MouseRight, 40, 10); }, true,
       0x1E},
      {"both buttons at once ring the bell", [](HeadlessConsole& c) { c.Click(Key::MouseBoth, 31, 21); }, false, 0x1E,
       1},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    UseConsole(true, true);
    StartWith(0x1E);
    con().Key(Key::Alt('a'));
    c.input(con());
    bool open = false;
    con().Do([&] {
      open = GridOpen();
      // With the grid still open, the Enter that follows accepts the boxed cell, so the box must
      // already stand on the expected result: 0x2E means background 2, foreground 14.
      if (open) ExpectBoxAround(c.result >> 4, c.result & 15);
    });
    // Enter is sent in every case. Where the input has already closed the grid, it goes to the
    // editor and must leave the colour alone.
    con().Key(Key::Enter);
    Run();
    EXPECT_EQ(open, !c.closesTheGrid);
    EXPECT_EQ(CurrentAttr(Ed()), c.result);
    EXPECT_EQ(con().bells(), c.bells);
  }
}

TEST_F(ColorsTest, WithoutAMouseClicksAreNotRead) {
  UseConsole(true, false);
  bool open = false;
  StartWith(0x1E);
  // Had they been read, the left click would have moved the box to (0, 0) and the right click
  // would have closed the grid. The box staying on (1, 14) shows that neither happened.
  con().Key(Key::Alt('a')).Click(Key::MouseLeft, 27, 7).Click(Key::MouseRight, 27, 7).Do([&] {
    open = GridOpen();
    EXPECT_FALSE(Video.pointer.visible);
    ExpectBoxAround(1, 14);
  });
  con().Key(Key::Enter);
  Run();
  EXPECT_TRUE(open);
  EXPECT_EQ(CurrentAttr(Ed()), 0x1E);
  EXPECT_EQ(con().bells(), 0);
}

TEST_F(ColorsTest, PopupGivesBackEveryCellTheCursorAndItsShape) {
  std::vector<Cell> before;
  con().Do([&] {
    for (int y = 1; y <= 23; ++y) {
      std::string row;
      // The characters run from 0x21 to 0x7A and differ between neighbours: (1, 1) gets 0x21 + 10
      // = 0x2B. The attribute changes with each row and peaks at 23 * 11 = 253, still a byte. A
      // cell put back one place off would therefore show.
      for (int x = 1; x <= 80; ++x) row += static_cast<char>(0x21 + (x * 7 + y * 3) % 90);
      PutDrawing(1, y, row, static_cast<std::uint8_t>(y * 11));
    }
  });
  StartAt(40, 12);
  // An unbound key, so that the status line shows the new position before the snapshot.
  con().Key(Key::F(11)).Do([&] { before = ScreenCells(); });
  // The moves before Esc make the box save and restore cells several times, so the comparison
  // covers the box as well as the window.
  con().Keys({Key::Alt('a'), Key::Right, Key::End, Key::Up, Key::Left, Key::Esc});
  bool same = false;
  con().Do([&] { same = ScreenCells() == before; });
  Run();
  EXPECT_TRUE(same);
  EXPECT_EQ(CursorCol(), 40);
  EXPECT_EQ(CursorRow(), 12);
  // The open grid hides the cursor, so its shape has to be put back along with its position.
  EXPECT_EQ(Video.cursorShape, CursorFullBlock);
  EXPECT_EQ(CurrentAttr(Ed()), 0x1E);
  EXPECT_TRUE(Video.pointer.visible);
}

TEST_F(ColorsTest, GridThatCannotBeCreatedKeepsTheColour) {
  std::vector<Cell> before;
  con().Do([&] {
    TakeAllMemory();
    // The snapshot is taken after the memory is gone, so the only thing between it and the
    // comparison is the failed Alt-A.
    before = ScreenCells();
  });
  con().Key(Key::Alt('a'));
  bool same = false;
  con().Do([&] {
    same = ScreenCells() == before;
    // The memory is returned only after Alt-A has been handled, and before the editor has to deal
    // with the next key.
    GiveBackMemory();
  });
  con().Type("k");
  Run();
  EXPECT_TRUE(same) << "nothing is shown";
  EXPECT_EQ(CurrentAttr(Ed()), 0x1E);
  EXPECT_EQ(EditCell(1, 1), (Cell{'k', 0x1E})) << "the next key is the editor's again";
}

struct AttrCase {
  const char* name;
  bool color;
  std::uint8_t start;
  std::vector<KeyWord> keys;
  std::uint8_t result;
};

TEST_F(ColorsTest, AttributeCommands) {
  // Alt-R exchanges the two halves of the byte, 0x1E to 0xE1. Alt-I flips bit 3, 0x1E to 0x16, and
  // Alt-B flips bit 7, 0x1E to 0x9E.
  const AttrCase cases[] = {
      {"Alt-R swaps the halves: intensity becomes blink", true, 0x1E, {Key::Alt('r')}, 0xE1},
      {"Alt-R twice gives the start back", true, 0x1E, {Key::Alt('r'), Key::Alt('r')}, 0x1E},
      {"Alt-R moves blink to intensity", true, 0x9E, {Key::Alt('r')}, 0xE9},
      {"Alt-I toggles intensity", true, 0x1E, {Key::Alt('i')}, 0x16},
      {"Alt-I twice", true, 0x1E, {Key::Alt('i'), Key::Alt('i')}, 0x1E},
      {"Alt-B toggles blink", true, 0x1E, {Key::Alt('b')}, 0x9E},
      {"Alt-B clears blink", true, 0x9E, {Key::Alt('b')}, 0x1E},
      {"Alt-U takes the colour under the cursor", true, 0x1E, {Key::Alt('u')}, 0x4F},
      {"Alt-B on a monochrome screen", false, 0x0F, {Key::Alt('b')}, 0x8F},
      {"Alt-U on a monochrome screen", false, 0x0F, {Key::Alt('u')}, 0x4F},
  };
  for (const AttrCase& c : cases) {
    SCOPED_TRACE(c.name);
    UseConsole(c.color, true);
    StartWith(c.start);
    // This cell is drawn before the command, to show later that changing the drawing colour does
    // not recolour it.
    con().Type("a");
    // The X in 0x4F lies under the cursor when the keys arrive, which gives Alt-U a colour
    // different from the start. The later "b" overwrites it.
    con().Do([] { PutDrawing(5, 5, "X", 0x4F); });
    StartAt(5, 5);
    for (KeyWord k : c.keys) con().Key(k);
    int sample = -1;
    con().Do([&] { sample = SampleAttr(); });
    con().Type("b");
    Run();
    EXPECT_EQ(sample, c.result) << "the Color sample follows";
    EXPECT_EQ(CurrentAttr(Ed()), c.result);
    EXPECT_EQ(EditCell(1, 1), (Cell{'a', c.start})) << "cells already drawn keep their colour";
    EXPECT_EQ(EditCell(5, 5), (Cell{'b', c.result})) << "typing takes the new colour";
    EXPECT_TRUE(Video.pointer.visible);
  }
}

TEST_F(ColorsTest, FastMenuItemsReachTheColourCommands) {
  bool gridOpen = false;
  // Item 1 opens the grid; item 2 toggles blinking.
  con().Key(Key::Esc).Key(Key::Enter).Do([&] { gridOpen = GridOpen(); }).Key(Key::End).Key(Key::Enter);
  // The first visit to the menu left 0x7F, the grid's End cell. Toggling blink sets bit 7 on top
  // of it, which gives 0xFF.
  con().Key(Key::Esc).Key(Key::Down).Key(Key::Enter);
  Run();
  EXPECT_TRUE(gridOpen);
  EXPECT_EQ(CurrentAttr(Ed()), 0xFF);
  EXPECT_EQ(SampleAttr(), 0xFF);
}

TEST_F(ColorsTest, AltUOnTheEmptyDrawingTakesTheBlankAttribute) {
  con().Key(Key::Alt('u'));
  Run();
  // The drawing colour without StartWith is 0x1E, as other tests here show, so 0x03 can only have
  // come from the blank cell.
  EXPECT_EQ(CurrentAttr(Ed()), 0x03);
  EXPECT_EQ(SampleAttr(), 0x03);
}

}  // namespace

namespace {

// In iCE colours the grid offers sixteen backgrounds (bit 7 a bright one), centred on the screen:
// interior corner (8, 6), frame from (7, 5) to (73, 24); the colour sample reads iCE.
TEST_F(ColorsTest, InIceColoursTheGridHasSixteenBackgrounds) {
  bool checked = false;
  // This is queued before the colour and the grid, so that bit 7 of 0x9E already counts as part of
  // background 9 when the grid opens.
  con().Do([] { Ed().Info->iceColors = true; });
  StartWith(0x9E);  // yellow on the bright blue 9
  con().Key(Key::Alt('a')).Do([&] {
    checked = true;
    EXPECT_EQ(Video.At(7, 5).ch, 0xD5);
    EXPECT_EQ(Video.At(73, 24).ch, 0xBE);
    for (int bg = 0; bg < 16; ++bg) {
      for (int fg = 0; fg < 16; ++fg) {
        // The star of foreground 14 itself shows through the box, so only its neighbours above and
        // below are left out.
        if (bg == 9 && (fg == 13 || fg == 15)) continue;  // the selection box's frame covers those two
        // A failing ASSERT returns from this lambda only, so the first wrong cell ends the checks
        // while the script still runs on and closes the grid.
        ASSERT_EQ(Video.At(8 + 4 * bg + 2, 7 + fg), (Cell{'*', static_cast<std::uint8_t>(fg + 16 * bg)})) << bg << "," << fg;
      }
    }
    EXPECT_EQ(Video.At(8 + 4 * 9 + 2, 7 + 14 - 1).ch, 0xC4) << "the box over background 9, foreground 14";
    EXPECT_TRUE(Video.iceColors);
  });
  con().Key(Key::Left).Key(Key::Enter);
  // Home selects black on black, then Left wraps to background 15 and keeps foreground 0, which
  // gives the final 0xF0.
  con().Key(Key::Alt('a')).Key(Key::Home).Key(Key::Left).Key(Key::Enter);  // wraps from 0 to 15
  Run();
  EXPECT_TRUE(checked);
  EXPECT_EQ(CurrentAttr(Ed()), 0xF0);
  // SampleAttr would return -1 here because it insists on the "Color" label, so the text is read
  // directly.
  EXPECT_EQ(ScreenText(2, 14, 18), " iCE ");
}

TEST_F(ColorsTest, InIceColoursLeftAndRightChooseBrightBackgrounds) {
  con().Do([] { Ed().Info->iceColors = true; });
  StartWith(0x1E);
  con().Key(Key::Alt('a')).Keys({Key::Left, Key::Left, Key::Enter});
  Run();
  // The path is 1, 0, 15. With only eight backgrounds the same keys would end on 7 and give 0x7E.
  EXPECT_EQ(CurrentAttr(Ed()), 0xFE) << "from background 1 two to the left: 15";
}

}  // namespace
