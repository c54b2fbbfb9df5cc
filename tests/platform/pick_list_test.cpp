// The toolkit's pick list: layout in columns, the movement keys, scrolling, the mouse and the
// scroll bar, driven on the headless console.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pc/arena.h"
#include "platform/pc/headless_console.h"
#include "platform/pc/keys.h"
#include "platform/pc/mouse.h"
#include "platform/toolkit/pick_list.h"
#include "platform/pc/video.h"
#include "support/toolkit_fixture.h"

namespace {

// Distinct attributes per role, so each check names the role it sees.
constexpr ColorSet TestColors{.text = {0x1E, 0x0F},        .selected = {0x3E, 0x70},     .altText = {0x1F, 0x07},
                              .altSelected = {0x3F, 0x7F}, .frame = {0x1B, 0x07},        .header = {0x1C, 0x70},
                              .liveHeader = {0x3F, 0x70},  .shadow = {0x08, 0x0F},       .scrollTrack = {0x13, 0x07},
                              .scrollSlider = {0x14, 0x0F}, .scrollArrows = {0x30, 0x70}, .promptText = {0x17, 0x07},
                              .fieldEdit = {0x31, 0x0F},   .fieldControl = {0x1E, 0x0F}, .pointer = {0x4F, 0x70}};

// The corners are those of the interior, both ends included; the frame lies one cell outside them.
// The number of columns is the interior width divided by the item width, rounded down: for Grid,
// columns 10 to 40 are 31 cells, which gives three columns of 10 and one blank cell.
struct Layout {
  int x1, y1, x2, y2;
  std::uint16_t count;
  int width;
  unsigned options;
};

// One column of five items that all fit.
constexpr Layout OneColumn{10, 5, 30, 9, 5, 20, 0};
// Three columns of width 10 (a blank column left over), 8 items in 3 rows, 5 interior rows.
constexpr Layout Grid{10, 5, 40, 9, 8, 10, 0};
// One column of ten items shown four rows at a time.
constexpr Layout LongColumn{10, 5, 30, 8, 10, 20, PickScrollBar};
// Three columns of 25, 64 items in 22 rows, 18 shown at a time (the BBS code list's shape).
constexpr Layout Codes{2, 2, 79, 19, 64, 25, PickScrollBar};

// Items are numbered from 1, which leaves 0 free to mean that nothing was chosen.
std::string ItemName(std::uint16_t n) { return "Item " + std::to_string(n); }

class PickListTest : public ToolkitFixture {
 protected:
  // The list is empty when Create finds no room, so a test that may run short has to check it
  // before use. The Owned wrapper disposes of the list at the end of its scope.
  static Owned<PickList> Make(const Layout& l, std::string_view header = "[ List ]") {
    return Owned<PickList>(
        PickList::Create(l.x1, l.y1, l.x2, l.y2, TestColors, l.options, header, l.count, l.width, ItemName));
  }
};

// The highlight starts on item first, then the keys are played. topRow is the item row, counted
// from 1, that ends up on the first interior line.
struct MoveCase {
  const char* name;
  Layout layout;
  std::uint16_t first;
  std::vector<KeyWord> keys;
  std::uint16_t item;  // highlighted at the end
  int topRow;
};

TEST_F(PickListTest, MovementKeys) {
  const KeyWord CtrlQ = Key::Ctrl('q');
  // Items run down the columns, so with R rows item n stands in row (n - 1) % R + 1 and column (n
  // - 1) / R + 1. Codes has 64 items in 22 rows, so its third column holds 45 to 64 and is two
  // short. Right from item 43, row 21 of the second column, finds nothing beside it and goes on to
  // row 22, item 22. The highest top row is 22 - 18 + 1 = 5, and for LongColumn 10 - 4 + 1 = 7.
  const MoveCase cases[] = {
      // All rows fit: one column wraps both ways.
      {"down wraps to the first", OneColumn, 5, {Key::Down}, 1, 1},
      {"up wraps to the last", OneColumn, 1, {Key::Up}, 5, 1},
      {"ctrl-x and ctrl-z go down", OneColumn, 1, {Key::Ctrl('x'), Key::Ctrl('z')}, 3, 1},
      {"ctrl-e and ctrl-w go up", OneColumn, 5, {Key::Ctrl('e'), Key::Ctrl('w')}, 3, 1},
      {"right in one column is the row below", OneColumn, 2, {Key::Right}, 3, 1},
      {"ctrl-d from the last wraps", OneColumn, 5, {Key::Ctrl('d')}, 1, 1},
      {"ctrl-s from the first wraps", OneColumn, 1, {Key::Ctrl('s')}, 5, 1},
      {"end and home", OneColumn, 3, {Key::End}, 5, 1},
      {"home", OneColumn, 3, {Key::Home}, 1, 1},
      {"ctrl-q ctrl-c is end", OneColumn, 2, {CtrlQ, Key::Ctrl('c')}, 5, 1},
      {"ctrl-q ctrl-r is home", OneColumn, 4, {CtrlQ, Key::Ctrl('r')}, 1, 1},
      {"ctrl-q c as a letter", OneColumn, 2, {CtrlQ, 'c'}, 5, 1},
      {"ctrl-q takes the next key with it", OneColumn, 2, {CtrlQ, Key::Down}, 2, 1},
      {"pgdn when all rows show goes to the bottom row", OneColumn, 2, {Key::PgDn}, 5, 1},
      {"ctrl-r is pgup", OneColumn, 4, {Key::Ctrl('r')}, 1, 1},
      {"keys without a meaning do nothing", OneColumn, 3,
       {'a', Key::F(1), Key::Tab, Key::Alt('x'), Key::Del, Key::Ins, Key::CtrlLeft, Key::MouseBoth}, 3, 1},
      // Three columns, all rows fit: column order, continuing between columns.
      {"down from a column's end goes to the next column", Grid, 3, {Key::Down}, 4, 1},
      {"down from the last item wraps", Grid, 8, {Key::Down}, 1, 1},
      {"up from a column's top goes to the previous column", Grid, 4, {Key::Up}, 3, 1},
      {"up from the first wraps to the last", Grid, 1, {Key::Up}, 8, 1},
      {"right moves along the row", Grid, 1, {Key::Right, Key::Right}, 7, 1},
      {"right from the last column goes to the row below", Grid, 7, {Key::Right}, 2, 1},
      {"right into a short last column", Grid, 5, {Key::Right}, 8, 1},
      {"right from the row's last item on the last row wraps", Grid, 6, {Key::Right}, 1, 1},
      {"left from the first column goes to the row above", Grid, 2, {Key::Left}, 7, 1},
      {"left from the first item wraps to the last row", Grid, 1, {Key::Left}, 6, 1},
      {"pgdn to the bottom of the column", Grid, 4, {Key::PgDn}, 6, 1},
      {"pgdn in a short column stops at its last item", Grid, 7, {Key::PgDn}, 8, 1},
      {"pgup to the top row", Grid, 6, {Key::PgUp}, 4, 1},
      // More rows than fit: scrolling by whole rows, stops at the ends.
      {"down past the bottom row scrolls", LongColumn, 1, {Key::Down, Key::Down, Key::Down, Key::Down, Key::Down}, 6, 3},
      {"down stops at the last row", LongColumn, 10, {Key::Down}, 10, 7},
      {"up stops at the first row", LongColumn, 1, {Key::Up}, 1, 1},
      {"up past the top row scrolls", LongColumn, 10, {Key::Up, Key::Up, Key::Up, Key::Up}, 6, 6},
      {"right stops at the last item", LongColumn, 10, {Key::Right}, 10, 7},
      {"left stops at the first item", LongColumn, 1, {Key::Left}, 1, 1},
      {"pgdn scrolls a window on", LongColumn, 1, {Key::PgDn}, 5, 5},
      {"pgdn stops scrolling at the last window", LongColumn, 1, {Key::PgDn, Key::PgDn}, 9, 7},
      {"pgdn with the last row shown goes to the bottom row", LongColumn, 1,
       {Key::PgDn, Key::PgDn, Key::PgDn}, 10, 7},
      {"pgup scrolls a window back", LongColumn, 10, {Key::PgUp}, 6, 3},
      {"pgup with the first row shown goes to the top row", LongColumn, 3, {Key::PgUp}, 1, 1},
      {"end scrolls to the last window", LongColumn, 1, {Key::End}, 10, 7},
      {"home scrolls back", LongColumn, 10, {Key::Home}, 1, 1},
      // Three scrolling columns.
      {"down at the last row stops", Codes, 22, {Key::Down}, 22, 5},
      {"down under a short column stops", Codes, 64, {Key::Down}, 64, 3},
      {"right along a row", Codes, 21, {Key::Right}, 43, 4},
      {"right past a short column goes to the row below", Codes, 43, {Key::Right}, 22, 5},
      {"right on the last row's last item stops", Codes, 44, {Key::Right}, 44, 5},
      {"left to the previous column", Codes, 23, {Key::Left}, 1, 1},
      {"left from the first column to the row above", Codes, 22, {Key::Left}, 43, 5},
      {"pgdn moves and scrolls a window", Codes, 1, {Key::PgDn}, 19, 5},
      {"pgdn in the third column", Codes, 45, {Key::PgDn}, 63, 5},
      {"pgdn again ends at the column's last item", Codes, 45, {Key::PgDn, Key::PgDn}, 64, 5},
      {"ctrl-q ctrl-c in columns", Codes, 1, {CtrlQ, Key::Ctrl('c')}, 64, 3},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh screen, not from what the previous list left there.
    Video.Reset();
    Owned<PickList> list = Make(c.layout);
    ASSERT_TRUE(list);
    for (KeyWord k : c.keys) console.Key(k);
    // Enter chooses the highlighted item, so Choice below tells where the movement keys ended. It
    // also ends Process, which would otherwise find no key to stop on.
    console.Key(Key::Enter);
    // Draw sets the highlight and scrolls just far enough to show it: item 10 of LongColumn starts
    // with top row 7. Process then carries on from that state.
    list->Draw(c.first);
    list->Process();
    EXPECT_EQ(list->Choice(), c.item);
    EXPECT_EQ(list->TopRow(), c.topRow);
  }
}

TEST_F(PickListTest, ItemsFillColumnsInCellsOfTheItemWidth) {
  const Layout l{10, 5, 40, 9, 8, 10, 0};
  auto list = Owned<PickList>(PickList::Create(l.x1, l.y1, l.x2, l.y2, TestColors, 0, "[ List ]", l.count, l.width,
                                               [](std::uint16_t n) {
                                                 // Thirteen characters for a cell of ten. Item 2 has
                                                 // item 5 to its right, so an overlong text that was
                                                 // not cut would show up there.
                                                 return n == 2 ? std::string("a longer text") : ItemName(n);
                                               }));
  list->Draw(5);
  auto cells = [](int x, int y, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>(Video.At(x + i, y).ch);
    return s;
  };
  EXPECT_EQ(list->Columns(), 3);
  EXPECT_EQ(list->Rows(), 3);
  // Three cells of ten fill columns 10 to 39; the last blank is column 40, the cell left over.
  EXPECT_EQ(cells(10, 5, 31), "Item 1    Item 4    Item 7     ");
  EXPECT_EQ(cells(10, 6, 31), "a longer tItem 5    Item 8     ") << "a longer text is cut at its cell's end";
  EXPECT_EQ(cells(10, 7, 31), "Item 3    Item 6               ");
  EXPECT_EQ(cells(10, 8, 31), std::string(31, ' ')) << "rows under the items stay blank";
  for (int x = 10; x <= 40; ++x) {
    // Item 5 is the second of three rows in the second column, so its cell covers columns 20 to
    // 29.
    bool bar = x >= 20 && x <= 29;
    EXPECT_EQ(Video.At(x, 6).attr, bar ? 0x3E : 0x1E) << "the bar spans item 5's whole cell, column " << x;
  }
  EXPECT_EQ(Video.At(9, 4), (Cell{0xC9, 0x1B}));
  EXPECT_EQ(Video.At(41, 10), (Cell{0xBC, 0x1B}));
  EXPECT_EQ(Video.At(41, 7), (Cell{0xBA, 0x1B}));
  // The header is 8 wide in an interior of 31: (31 - 8) / 2 = 11 cells in from column 10 gives
  // column 21.
  EXPECT_EQ(cells(21, 4, 8), "[ List ]") << "header centred on the top frame line";
  EXPECT_EQ(Video.At(21, 4).attr, 0x1C);
  EXPECT_EQ(Video.cursorShape, CursorHidden);
}

TEST_F(PickListTest, FitHeightShrinksTheInteriorToTheRowsNeeded) {
  // The layout allows rows 10 to 14, but two items in one column need only 10 and 11. The frame
  // and the shadow must follow the reduced height.
  auto list = Make({30, 10, 49, 14, 2, 20, PickFitHeight | PickShadow});
  // A filled background makes the shadow visible: it keeps the character and changes only the
  // attribute, from 0x47 to 0x08.
  for (int y = 1; y <= 25; ++y)
    for (int x = 1; x <= 80; ++x) Video.At(x, y) = Cell{'.', 0x47};
  list->Draw(2);
  EXPECT_EQ(list->Win().Y2(), 11);
  EXPECT_EQ(Video.At(29, 12), (Cell{0xC8, 0x1B})) << "bottom frame line right under the two rows";
  EXPECT_EQ(Video.At(30, 13), (Cell{'.', 0x47})) << "the shadow's bottom strip starts two columns in";
  EXPECT_EQ(Video.At(31, 13), (Cell{'.', 0x08}));
  // The frame's right edge is column 50, so the shadow takes columns 51 and 52, and column 53 must
  // be untouched.
  EXPECT_EQ(Video.At(52, 13), (Cell{'.', 0x08}));
  EXPECT_EQ(Video.At(51, 9), (Cell{'.', 0x47})) << "the right strip starts one row down";
  EXPECT_EQ(Video.At(51, 10), (Cell{'.', 0x08}));
  EXPECT_EQ(Video.At(53, 10), (Cell{'.', 0x47}));
  EXPECT_EQ(Video.At(30, 11).attr, 0x3E);
}

TEST_F(PickListTest, ScrollBarOnTheRightFrameLine) {
  auto list = Make(LongColumn);
  list->Draw(1);
  // The bar shares column 31 with the right frame line and uses the four interior rows only: an
  // arrow at each end and a track of two cells between them.
  auto bar = [] {
    std::string s;
    for (int y = 5; y <= 8; ++y) s += static_cast<char>(Video.At(31, y).ch);
    return s;
  };
  EXPECT_EQ(bar(), "\x18\xB2\xB0\x19") << "slider at the track's top for the first row";
  EXPECT_EQ(Video.At(31, 5).attr, 0x30);
  EXPECT_EQ(Video.At(31, 6).attr, 0x14);
  EXPECT_EQ(Video.At(31, 7).attr, 0x13);
  EXPECT_EQ(Video.At(31, 8).attr, 0x30);
  EXPECT_EQ(Video.At(31, 4).ch, 0xBB) << "the corner stays";
  // The check runs inside Process, after End has been handled and before Esc is read.
  console.Key(Key::End).Do([&] { EXPECT_EQ(bar(), "\x18\xB0\xB2\x19") << "slider at the bottom for the last row"; });
  console.Key(Key::Esc);
  list->Process();
  // Leaving with Esc reports no item, even though item 10 is highlighted.
  EXPECT_EQ(list->Choice(), 0);
  EXPECT_EQ(list->LastCommand(), PickCmd::Exit);
}

TEST_F(PickListTest, MouseOnItemsAndScrollBar) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> clicks;  // left clicks at screen cells
    std::uint16_t first, highlighted;
    bool chosen;
  };
  // With the first row on top, the item on screen row y is y - 4, so a click at row 6 means item
  // 2. The choosing case clicks columns 25 and 12 of the same row: the whole cell counts, not the
  // exact spot. For item 1 the slider is on row 6, so row 7 is track below it and pages on by
  // four, to item 5.
  const Case cases[] = {
      {"a click highlights", {{12, 6}}, 1, 2, false},
      {"a click on the highlighted item chooses it", {{25, 7}, {12, 7}}, 1, 3, true},
      {"a click outside the list does nothing", {{50, 20}}, 2, 2, false},
      {"a click on the frame does nothing", {{9, 6}}, 2, 2, false},
      {"the down arrow moves a row", {{31, 8}}, 1, 2, false},
      {"the up arrow moves a row", {{31, 5}}, 3, 2, false},
      {"the track below the slider pages on", {{31, 7}}, 1, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto list = Make(LongColumn);
    for (auto [x, y] : c.clicks) console.Click(Key::MouseLeft, x, y);
    // A right click leaves the list without a choice. Cases that choose an item have already ended
    // Process and need no other ending.
    if (!c.chosen) console.Click(Key::MouseRight, 1, 1);
    list->SetMouseButtons(true);
    list->Draw(c.first);
    list->Process();
    // Current is the highlight and survives an exit; Choice is set only when an item was really
    // chosen.
    EXPECT_EQ(list->Current(), c.highlighted);
    EXPECT_EQ(list->Choice(), c.chosen ? c.highlighted : 0);
    EXPECT_EQ(list->LastCommand(), c.chosen ? PickCmd::Select : PickCmd::Exit);
    list.reset();
  }
}

TEST_F(PickListTest, WithoutMouseButtonsClicksOnlyMoveThePointer) {
  auto list = Make(OneColumn);
  // With the buttons off, the left click must not highlight item 3 and the right click must not
  // end the list. Enter therefore still finds item 1, while the pointer has moved to the clicked
  // cell.
  console.Click(Key::MouseLeft, 12, 7).Click(Key::MouseRight, 12, 7).Key(Key::Enter);
  list->Draw(1);
  list->Process();
  EXPECT_EQ(list->Choice(), 1);
  EXPECT_EQ(PointerX(), 12);
  EXPECT_EQ(PointerY(), 7);
}

TEST_F(PickListTest, ExitKeysEndTheListWithTheirCommand) {
  auto list = Make(OneColumn);
  ASSERT_TRUE(list->AddExitKey('y', 201));
  EXPECT_FALSE(list->AddExitKey('q', 5)) << "codes under 200 belong to the list";
  // The exit key was added as plain 'y', but this key word is built with 0x15 as well, so the
  // match has to go by the character.
  console.Key(Key::Down).Key(MakeKey(0x15, 'y'));
  list->Draw(1);
  list->Process();
  EXPECT_EQ(list->LastCommand(), 201);
  // An exit key gives its own command and no choice, although Down had already moved the highlight
  // to item 2.
  EXPECT_EQ(list->Choice(), 0);
  EXPECT_EQ(list->Current(), 2);
}

TEST_F(PickListTest, AlternateItemsInTheirOwnColours) {
  auto list = Make(OneColumn);
  // Even items are alternates. One column starting at row 5 puts item n on row n + 4, so rows 6
  // and 8 hold alternates.
  list->SetAlternate([](std::uint16_t n) { return n % 2 == 0; });
  list->Draw(2);
  EXPECT_EQ(Video.At(10, 5).attr, 0x1E);
  EXPECT_EQ(Video.At(10, 6).attr, 0x3F) << "highlighted alternate item";
  EXPECT_EQ(Video.At(10, 8).attr, 0x1F) << "alternate item";
  console.Key(Key::Down).Key(Key::Esc);
  // Process does not erase the list, so the colours can be read afterwards. Item 2 must fall back
  // to its alternate colour, not to the ordinary one, and item 3 takes the ordinary bar.
  list->Process();
  EXPECT_EQ(Video.At(10, 6).attr, 0x1F);
  EXPECT_EQ(Video.At(10, 7).attr, 0x3E);
}

TEST_F(PickListTest, NewItemCountLaysTheItemsOutAgain) {
  for (int y = 1; y <= 25; ++y)
    for (int x = 1; x <= 80; ++x) Video.At(x, y) = Cell{'.', 0x47};
  // A copy of the whole screen, taken before the list covers it, to compare with when the list
  // shrinks and when it is erased.
  VideoMemory before = Video;
  // Three columns of width 10, up to eight rows.
  auto list = Make({10, 5, 40, 12, 2, 10, PickFitHeight | PickScrollBar});
  list->Draw(1);
  EXPECT_EQ(list->Win().Y2(), 5);
  // Thirty items in three columns need ten rows, and the interior may use only the eight from 5 to
  // 12, so the list now scrolls. The new layout is drawn by the Draw that follows.
  list->SetItemCount(30);
  list->Draw(12);
  EXPECT_EQ(list->Rows(), 10);
  EXPECT_EQ(list->Win().Y2(), 12) << "grows up to the height asked at creation";
  EXPECT_EQ(Video.At(9, 13).ch, 0xC8);
  EXPECT_EQ(Video.At(20, 6).attr, 0x3E) << "item 12 highlighted, second row of the second column";
  EXPECT_EQ(Video.At(41, 12).ch, 25) << "the scroll bar's down arrow on the new last row";
  console.Key(Key::End).Key(Key::Enter);
  list->Process();
  EXPECT_EQ(list->Choice(), 30);
  // Four items in three columns take two rows. The window shrinks to rows 5 and 6, and the rows it
  // gives up must show the old background again, frame and scroll bar included.
  list->SetItemCount(4);
  list->Draw(1);
  EXPECT_EQ(list->Win().Y2(), 6);
  EXPECT_EQ(Video.At(9, 7).ch, 0xC8);
  for (int y = 8; y <= 13; ++y)
    for (int x = 9; x <= 41; ++x) ASSERT_EQ(Video.At(x, y), before.At(x, y)) << "uncovered at " << x << "," << y;
  list->Erase();
  for (int y = 1; y <= 25; ++y)
    for (int x = 1; x <= 80; ++x) ASSERT_EQ(Video.At(x, y), before.At(x, y)) << x << "," << y;
}

TEST_F(PickListTest, ANewHeaderReplacesTheOldOneWhole) {
  // This header is 24 characters and the interior 21, so the old one takes up all the space there
  // is. Any part left over would show beside the short one.
  auto list = Make(LongColumn, "[ A Much Longer Header ]");
  list->Draw(1);
  list->SetHeader("[ B ]", TestColors.liveHeader);
  std::string top;
  for (int x = 9; x <= 31; ++x) top += static_cast<char>(Video.At(x, 4).ch);
  // The new header is 5 wide, which leaves 16 cells of frame line, 8 on each side. It begins at
  // column 10 + 8 = 18.
  EXPECT_EQ(top, "\xC9" + std::string(8, '\xCD') + "[ B ]" + std::string(8, '\xCD') + "\xBB");
  EXPECT_EQ(Video.At(18, 4).attr, 0x3F);
  EXPECT_EQ(Video.At(31, 5).ch, 24) << "the scroll bar stays";
}

TEST_F(PickListTest, MonochromeScreenTakesTheMonochromeColumn) {
  // Set before the list is created and drawn, so that the second value of each colour pair is used
  // throughout.
  Video.color = false;
  auto list = Make(LongColumn);
  list->Draw(1);
  EXPECT_EQ(Video.At(10, 5).attr, 0x70);
  EXPECT_EQ(Video.At(10, 6).attr, 0x0F);
  EXPECT_EQ(Video.At(9, 5).attr, 0x07);
  EXPECT_EQ(Video.At(31, 5).attr, 0x70);
  EXPECT_EQ(Video.At(31, 6).attr, 0x0F);
  EXPECT_EQ(Video.At(31, 7).attr, 0x07);
  // Video is shared by all the tests. The checks above are EXPECTs, which do not leave the test on
  // failure, so this line is reached even then.
  Video.color = true;
}

TEST_F(PickListTest, DisposeGivesBackScreenAndMemory) {
  // The character depends on the position, so a background put back one cell off would differ from
  // its neighbours and be noticed.
  for (int y = 1; y <= 25; ++y)
    for (int x = 1; x <= 80; ++x) Video.At(x, y) = Cell{static_cast<std::uint8_t>('A' + (x + y) % 26), 0x47};
  VideoMemory before = Video;
  // Measured before the list exists. The inner block ends the list's life, so the comparisons
  // after it see the state after disposal.
  std::size_t free = MemAvail();
  {
    auto list = Make({30, 10, 49, 14, 2, 20, PickFitHeight | PickShadow | PickScrollBar});
    list->Draw(1);
    // Shows that the list really covered the background; without it, a list that drew nothing
    // would pass.
    EXPECT_NE(Video.At(30, 10), before.At(30, 10));
  }
  for (int y = 1; y <= 25; ++y)
    for (int x = 1; x <= 80; ++x) ASSERT_EQ(Video.At(x, y), before.At(x, y)) << x << "," << y;
  EXPECT_EQ(MemAvail(), free);
}

TEST_F(PickListTest, CreationFailsWithoutRoom) {
  // The arena is made too small for the list, so creation has to fail part way or at once, and
  // Make gives an empty pointer.
  ArenaInit(1024);
  EXPECT_FALSE(Make(Codes));
  // The largest free block equals all the free memory only if the free space is still in one
  // piece.
  EXPECT_EQ(MaxAvail(), MemAvail()) << "a failed creation leaves nothing allocated";
}

}  // namespace
