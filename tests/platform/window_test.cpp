// The toolkit's windows: save and give back, cell operations and teletype output.
#include <gtest/gtest.h>

#include <vector>

#include "platform/pc/arena.h"
#include "platform/pc/headless_console.h"
#include "platform/pc/video.h"
#include "platform/toolkit/window.h"
#include "support/toolkit_fixture.h"

namespace {

class WindowTest : public ToolkitFixture {};

TEST_F(WindowTest, EraseGivesBackCellsAndOutputState) {
  // The letter changes with x, so the shadow check below can tell a kept character from a redrawn
  // one: column 22 holds 'A' + 22, 'W'.
  for (int x = 1; x <= 80; ++x) Video.At(x, 10) = Cell{static_cast<std::uint8_t>('A' + x % 26), 0x47};
  Video.cursorX = 7;
  Video.cursorY = 9;
  SetOutputAttr(0x2A);
  // Taken after the cursor and the output attribute are set and before Create, as everything later
  // has to match it.
  VideoMemory before = Video;
  Window* w = Window::Create(10, 9, 20, 11, WindowColors{{0x1E, 0x0F}, {0x1F, 0x07}, {0x1F, 0x70}, {0x08, 0x0F}},
                             WinFramed | WinClear | WinShadow, DoubleFrame, "[ T ]");
  ASSERT_NE(w, nullptr);
  w->Draw();
  // The frame lies one cell outside the window's coordinates: window 10,9 to 20,11 has its corner
  // at 9,8 and its right side in column 21, so the shadow starts in column 22.
  EXPECT_EQ(Video.At(9, 8).ch, 0xC9);
  EXPECT_EQ(Video.At(10, 9), (Cell{' ', 0x1E}));
  EXPECT_EQ(Video.At(22, 10).attr, 0x08) << "shadow right of the frame";
  EXPECT_EQ(Video.At(22, 10).ch, before.At(22, 10).ch) << "shadow keeps the characters";
  EXPECT_EQ(OutputAttr(), 0x1E);
  w->Erase();
  Window::Dispose(w);
  for (int y = 1; y <= 25; ++y)
    for (int x = 1; x <= 80; ++x) ASSERT_EQ(Video.At(x, y), before.At(x, y)) << x << "," << y;
  EXPECT_EQ(OutputAttr(), 0x2A);
  EXPECT_EQ(Video.cursorX, 7);
  EXPECT_EQ(Video.cursorY, 9);
}

TEST_F(WindowTest, CreationFailsWithoutRoom) {
  // 80x25 is 2000 cells; at the 9 bytes a cell that RelayoutTest reckons with, the save area needs
  // 18000 bytes.
  ArenaInit(4096);
  EXPECT_EQ(Window::Create(1, 1, 80, 25, WindowColors{}, 0), nullptr);
  // The largest block equals the total only while the free memory is one piece.
  EXPECT_EQ(MaxAvail(), MemAvail()) << "a failed creation leaves nothing allocated";
}

TEST_F(WindowTest, ResizeShrinksAndGrowsBackWithinTheFirstSize) {
  for (int y = 1; y <= 25; ++y)
    for (int x = 1; x <= 80; ++x) Video.At(x, y) = Cell{static_cast<std::uint8_t>('a' + (x * y) % 26), 0x47};
  VideoMemory before = Video;
  Window* w = Window::Create(10, 5, 30, 12, WindowColors{{0x1E, 0x0F}, {0x1F, 0x07}, {0x1F, 0x70}, {0x08, 0x0F}},
                             WinFramed | WinClear | WinShadow, DoubleFrame, "[ R ]");
  ASSERT_NE(w, nullptr);
  w->Draw();
  // Measured with the window already made, so that only what Resize takes or gives could change
  // it.
  std::size_t free = MemAvail();
  // Resize takes the new right and bottom edges, not a width and height. Bottom 6 leaves rows 5
  // and 6, with the frame line in row 7 and the shadow in row 8.
  ASSERT_TRUE(w->Resize(30, 6));
  EXPECT_EQ(w->Y2(), 6);
  EXPECT_EQ(Video.At(9, 7).ch, 0xC8) << "the bottom frame line under the two rows";
  EXPECT_EQ(Video.At(12, 8).attr, 0x08) << "the shadow follows";
  // The first size reached row 14 and column 33: bottom 12, frame 13, shadow 14; right 30, frame
  // 31, shadow 32 and 33. The smaller window ends at row 8, so the rows from 9 on must show the
  // old screen.
  for (int y = 9; y <= 14; ++y)
    for (int x = 9; x <= 33; ++x) ASSERT_EQ(Video.At(x, y), before.At(x, y)) << "uncovered at " << x << "," << y;
  // The limit is the size at creation, not the present one, so growing from 6 to 12 works while
  // row 13 or column 31 is refused.
  ASSERT_TRUE(w->Resize(30, 12)) << "back to the first size";
  EXPECT_EQ(Video.At(9, 13).ch, 0xC8);
  EXPECT_EQ(Video.At(10, 12), (Cell{' ', 0x1E}));
  EXPECT_FALSE(w->Resize(30, 13)) << "beyond the save area";
  EXPECT_FALSE(w->Resize(31, 12));
  EXPECT_EQ(w->Y2(), 12);
  EXPECT_EQ(MemAvail(), free) << "resizing takes no memory";
  w->Erase();
  Window::Dispose(w);
  for (int y = 1; y <= 25; ++y)
    for (int x = 1; x <= 80; ++x) ASSERT_EQ(Video.At(x, y), before.At(x, y)) << x << "," << y;
}

TEST_F(WindowTest, CursorWriteWrapsScrollsAndActsOnFourCodes) {
  Window* w = Window::Create(1, 3, 80, 25, WindowColors{{0x1E, 0x0F}}, WinClear);
  w->Draw();
  Video.At(1, 3).ch = 'T';
  // GotoXY counts from the window's corner: row 23 is screen row 25, the last. Writing in its last
  // column wraps past the end, which scrolls, so the 'A' ends up in screen row 24.
  GotoXY(80, 23);
  CursorWrite("A");
  EXPECT_EQ(Video.At(80, 24).ch, 'A') << "the drawing scrolled up one row";
  EXPECT_NE(Video.At(1, 3).ch, 'T') << "old first row is lost";
  EXPECT_EQ(Video.At(1, 25), (Cell{' ', 0x1E}));
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 23);
  GotoXY(5, 5);
  // From column 5 of row 5 (screen row 7): the bell moves nothing, x lands in column 5, two
  // backspaces lead to column 4 for y, and the return goes to column 1. Codes 1 and 9 are placed
  // as characters, a tab included, which leaves the cursor in column 3.
  CursorWrite(std::string("\x07x\x08\x08y\r\x01\x09", 8));
  EXPECT_EQ(console.bells(), 1);
  EXPECT_EQ(Video.At(4, 7).ch, 'y');
  EXPECT_EQ(Video.At(1, 7).ch, 0x01);
  EXPECT_EQ(Video.At(2, 7).ch, 0x09);
  EXPECT_EQ(WhereX(), 3);
}

TEST_F(WindowTest, CellOperationsClipAtTheRightEdge) {
  Window* w = Window::Create(11, 5, 20, 6, WindowColors{}, WinClear);
  w->Draw();
  // Row comes before column here. The window is 10 columns wide, so from column 8 only "abc" fits,
  // in screen columns 18 to 20.
  PutText(*w, "abcdefghijkl", 1, 8, 0x4E);
  EXPECT_EQ(GetChars(*w, 10, 1, 8), "abc");
  EXPECT_EQ(Video.At(21, 5).ch, ' ');
  EXPECT_EQ(GetChars(*w, 5, 3, 1), "") << "a row below the window reads as empty";
  // Of the 99 cells asked for, only columns 9 and 10 exist; reading five back therefore gives two.
  PaintAttrs(*w, 99, 2, 9, 0x71);
  EXPECT_EQ(GetAttrs(*w, 5, 2, 9), "\x71\x71");
  GotoXY(11, 1);
  EXPECT_EQ(WhereX(), 1) << "a position outside the window is ignored";
}

}  // namespace

namespace {

constexpr WindowColors PopUpColors{{0x1E, 0x0F}, {0x1F, 0x07}, {0x1F, 0x70}, {0x08, 0x0F}};
// Neither the blank of a new screen nor a colour of PopUpColors, so cells filled by Relayout can
// be told from cleared ones.
constexpr Cell Fill{'.', 0x3B};

class RelayoutTest : public ToolkitFixture {
 protected:
  // The whole conventional memory: a 200x60 window's save area (9 bytes a cell) is more than the
  // toolkit tests' usual 64 KiB.
  void SetUp() override {
    // The base set-up makes its own arena, which has to be released before the larger one takes
    // its place. A base window at 200x60 has 58 rows, 11600 cells, and so needs 104400 bytes.
    ToolkitFixture::SetUp();
    ArenaRelease();
    ArenaInit(DefaultArenaSize);
  }
  // The screen the program found: every cell its own.
  void FoundScreen() {
    for (int y = 1; y <= 25; ++y)
      for (int x = 1; x <= 80; ++x) Video.At(x, y) = Cell{static_cast<std::uint8_t>('a' + (x + y) % 26), 0x47};
    found = Video;
  }
  VideoMemory found;
};

TEST_F(RelayoutTest, ABaseWindowFollowsTheScreenBeneathAPopUpThatStaysAsItIs) {
  FoundScreen();
  Owned<Window> base(Window::Create(1, 3, 80, 25, PopUpColors, WinClear));
  ASSERT_NE(base, nullptr);
  base->Draw();
  // Window row 12 is screen row 14, where the pop-up will cover the text; it is looked for again
  // once the pop-up is gone.
  PutText(*base, "BASE", 12, 60, 0x2F);
  Owned<Window> popUp(Window::Create(55, 10, 75, 20, PopUpColors, WinFramed | WinClear | WinShadow, DoubleFrame, "[ P ]"));
  ASSERT_NE(popUp, nullptr);
  popUp->Draw();
  const VideoMemory withPopUp = Video;

  // The screen changes size first, then the window is told its new right and bottom edges. Its top
  // left corner stays at 1,3, so it now has 38 rows.
  ASSERT_TRUE(Video.SetSize(120, 40));
  ASSERT_TRUE(base->Relayout(120, 40, Fill));
  EXPECT_EQ(base->X2(), 120);
  EXPECT_EQ(base->Y2(), 40);
  EXPECT_TRUE(popUp->IsCurrent()) << "the pop-up stays the current window";
  for (int y = 1; y <= 40; ++y)
    for (int x = 1; x <= 120; ++x) {
      // The old 80x25 area must be untouched, pop-up included. New cells from row 3 down belong to
      // the window and get Fill, as at (100, 3); rows 1 and 2 lie above it, so (100, 1) keeps the
      // blank of SetSize.
      const Cell want = x <= 80 && y <= 25 ? withPopUp.At(x, y) : y >= 3 ? Fill : Cell{' ', 0x07};
      ASSERT_EQ(Video.At(x, y), want) << x << "," << y;
    }
  // What the base layer writes where the pop-up covers it shows when the pop-up goes.
  const std::vector<Cell> text(20, Cell{'X', 0x4F});
  // Takes screen coordinates, column first, unlike PutText. The 20 cells cover columns 70 to 89:
  // up to 78 they lie under the pop-up and its shadow, from 79 on they are in plain sight.
  PutCellsBeneath(*base, 70, 15, text);
  for (int x = 54; x <= 78; ++x) ASSERT_EQ(Video.At(x, 15), withPopUp.At(x, 15)) << "the pop-up and its shadow at " << x;
  EXPECT_EQ(Video.At(85, 15), (Cell{'X', 0x4F})) << "beyond the pop-up straight onto the screen";
  popUp.reset();
  EXPECT_EQ(Video.At(70, 15), (Cell{'X', 0x4F}));
  EXPECT_EQ(Video.At(60, 14), (Cell{'B', 0x2F})) << "the base's own cells come back";
  EXPECT_EQ(Video.At(77, 12), (Cell{' ', 0x1E})) << "the shadow's cells too";

  ASSERT_TRUE(Video.SetSize(80, 25));
  ASSERT_TRUE(base->Relayout(80, 25, Fill));
  EXPECT_EQ(base->Width(), 80);
  // The found cells must have survived both relayouts in the base window's save area, as nothing
  // else could bring them back here.
  base.reset();
  for (int y = 1; y <= 25; ++y)
    for (int x = 1; x <= 80; ++x) ASSERT_EQ(Video.At(x, y), found.At(x, y)) << "the found screen at " << x << "," << y;
}

TEST_F(RelayoutTest, ABaseWindowKeepsItsCursorOnItAndGivesBackItsMemory) {
  FoundScreen();
  Owned<Window> base(Window::Create(1, 3, 80, 25, PopUpColors, WinClear));
  ASSERT_NE(base, nullptr);
  base->Draw();
  const std::size_t free = MemAvail();
  ASSERT_TRUE(Video.SetSize(200, 60));
  ASSERT_TRUE(base->Relayout(200, 60, Fill));
  // Window row 50 is screen row 52, which the next size no longer has.
  base->SetCursor(190, 50);
  EXPECT_EQ(Video.cursorX, 190);
  ASSERT_TRUE(Video.SetSize(100, 30));
  ASSERT_TRUE(base->Relayout(100, 30, Fill));
  // The cursor is pulled to the nearest cell left: column 100, and row 28, since rows 3 to 30 make
  // 28. On screen that is row 30.
  EXPECT_EQ(base->CursorCol(), 100);
  EXPECT_EQ(base->CursorRow(), 28);
  EXPECT_EQ(Video.cursorX, 100);
  EXPECT_EQ(Video.cursorY, 30);
  ASSERT_TRUE(Video.SetSize(80, 25));
  ASSERT_TRUE(base->Relayout(80, 25, Fill));
  EXPECT_EQ(MemAvail(), free) << "the old save areas are given back";
  base.reset();
  for (int y = 1; y <= 25; ++y)
    for (int x = 1; x <= 80; ++x) ASSERT_EQ(Video.At(x, y), found.At(x, y)) << x << "," << y;
}

TEST_F(RelayoutTest, ARelayoutWithoutRoomOrOfAFramedWindowChangesNothing) {
  Owned<Window> base(Window::Create(1, 3, 80, 25, PopUpColors, WinClear));
  // Declared after base and so destroyed first, which takes the upper window away before the one
  // beneath it.
  Owned<Window> framed(Window::Create(10, 5, 30, 10, PopUpColors, WinFramed | WinClear));
  ASSERT_NE(base, nullptr);
  ASSERT_NE(framed, nullptr);
  EXPECT_FALSE(base->Relayout(80, 25, Fill)) << "not drawn";
  base->Draw();
  framed->Draw();
  ASSERT_TRUE(Video.SetSize(200, 60));
  // Tried while there is still memory, so the refusal cannot come from a lack of room.
  EXPECT_FALSE(framed->Relayout(40, 20, Fill));
  // Takes the largest free block again and again until none is left.
  std::vector<void*> taken;
  while (std::size_t n = MaxAvail()) taken.push_back(ArenaAlloc(n));
  const VideoMemory before = Video;
  EXPECT_FALSE(base->Relayout(200, 60, Fill));
  EXPECT_EQ(base->X2(), 80);
  EXPECT_EQ(base->Y2(), 25);
  for (int y = 1; y <= 60; ++y)
    for (int x = 1; x <= 200; ++x) ASSERT_EQ(Video.At(x, y), before.At(x, y)) << x << "," << y;
  // With the memory back the same call succeeds, so the failed one left the window fit for another
  // try.
  for (void* p : taken) ArenaFree(p);
  EXPECT_TRUE(base->Relayout(200, 60, Fill));
}

}  // namespace
