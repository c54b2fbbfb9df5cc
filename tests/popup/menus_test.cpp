// The four menus on the real editor: geometry, texts and colours read from video memory, the
// fast menu's commands, and the character-set and drawing-mode choices.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/charsets.h"
#include "editor/command_codes.h"
#include "editor/editor_context.h"
#include "platform/pc/keys.h"
#include "platform/base/text.h"
#include "app/commands.h"
#include "popup/menus.h"
#include "popup/popup_checks.h"
#include "support/editor_fixture.h"

namespace {

using namespace popup_checks;

// Adds nothing to EditorFixture but a suite name. The tests queue keys, clicks and Do steps on
// con() first and Run() then plays them, so values captured by reference are ready after Run().
class MenuTest : public EditorFixture {};

// Two blanks and the ten characters of a built-in set, as the set menus show it.
std::string SetItem(int n) {
  // n counts from 1 like the menu items and CurrentSet, the array from 0: SetItem(7) reads
  // BuiltinCharSets[6]. n is not checked here and must be at least 1.
  const auto& set = BuiltinCharSets[n - 1];
  return "  " + std::string(set.begin(), set.end());
}

// The order matters: entry k - 1 is paired with codes[k - 1] further down, back() stands for the
// bottom row, and tests reach items 12, 18, 19 and 20 by counting key presses. An entry put in the
// middle shifts those numbers.
const std::vector<std::string> FastMenuTexts = {
    "   Attribute Selection",       "   Toggle Blinking",           "   Toggle Intensity",
    "   Reverse color attribute",   "   Fill area with attribute",  "   Copy area of the screen",
    "   Move area of the screen",   "   Insert a blank line",       "   Delete current line",
    "   Clear area of the screen",  "   Pick BBS Screen Code",      "   Get extended char set",
    "   Enclose area in box frame", "   Load a screen file",        "   Save a screen file",
    "   Help",                      "   Shell to Dos",              "   Exit from Velmor",
    // The commands added since, after the original's eighteen.
    "   Undo",                      "   Redo",                      "   Save the whole drawing",
    "   Title and record",
    "   Drawing tool",
};

// What CheckMenu needs to know of one menu. The frame lies one cell outside the coordinates on
// each side. The interior may be larger than the items need; the surplus rows and columns must
// then be blank.
struct MenuShape {
  const char* name;
  std::function<void(HeadlessConsole&)> open;
  int x1, y1, x2, y2;  // interior
  std::string header;
  // Cells painted per item, which can be fewer than the interior has: the action menu spans
  // columns 30 to 50, 21 cells, with items of 15, so 6 columns are left over.
  int itemWidth;
  std::vector<std::string> items;
  // The item under the bar when the menu opens, counted from 1.
  int highlighted;
};

std::vector<MenuShape> Menus() {
  std::vector<std::string> sets, modes;
  // Fifteen sets go into sixteen interior rows (5 to 20), so row 20 exercises the blank-row branch
  // of CheckMenu.
  for (int n = 1; n <= 15; ++n) sets.push_back(SetItem(n));
  for (int n = 1; n <= 4; ++n) modes.push_back(SetItem(n));
  modes.push_back("    Normal");
  return {
      {"fast menu", [](HeadlessConsole& c) { c.Key(Key::Esc); }, 25, 2, 55, 24, "[ Velmor Fast Menu ]", 30,
       FastMenuTexts, 1},
      {"action menu", [](HeadlessConsole& c) { c.Do([] { ActionMenu(); }); }, 30, 10, 50, 13, "[ Action ]", 15,
       {" None", " Home", " Clear Screen"}, 1},
      {"character-set menu", [](HeadlessConsole& c) { c.Key(Key::Alt('g')); }, 32, 5, 48, 20, "[ Ext Char Set ]", 14,
       sets, 1},
      {"drawing-mode menu", [](HeadlessConsole& c) { c.Do([] { DrawModeMenu(EditorFixture::Ed()); }); }, 32, 10, 48, 14,
       "[ Drawing Mode ]", 15, modes, 5},
  };
}

// Checks an open menu against its shape; before is the screen from just before it opened.
void CheckMenu(const MenuShape& m, bool color, const VideoMemory& before) {
  // In colour, slider and track share 0x13, so the character alone tells them apart there; in
  // monochrome their attributes differ too.
  const std::uint8_t text = color ? 0x1E : 0x0F, bar = color ? 0x3E : 0x70, frame = color ? 0x1F : 0x07,
                     header = color ? 0x1F : 0x70, track = color ? 0x13 : 0x07, slider = color ? 0x13 : 0x0F,
                     arrows = color ? 0x30 : 0x70;
  EXPECT_EQ(FrameProblem(m.x1 - 1, m.y1 - 1, m.x2 + 1, m.y2 + 1, frame, true), "");
  // The width counts both frame columns. For the fast menu it is 55 - 25 + 3 = 33 and the header
  // has 20 characters, so hx = 24 + 13 / 2 = 30, with the odd cell on the right.
  int width = m.x2 - m.x1 + 3, len = static_cast<int>(m.header.size());
  int hx = m.x1 - 1 + (width - len) / 2;
  EXPECT_EQ(Chars(m.y1 - 1, hx, hx + len - 1), m.header);
  EXPECT_EQ(OtherAttr(m.y1 - 1, hx, hx + len - 1, header), 0);
  // Covers the line left of the header. For the character-set menu hx equals x1, so both sides are
  // empty strings.
  EXPECT_EQ(Chars(m.y1 - 1, m.x1, hx - 1), std::string(hx - m.x1, '\xCD'));
  for (int y = m.y1; y <= m.y2; ++y) {
    SCOPED_TRACE("interior row " + std::to_string(y));
    int index = y - m.y1;
    std::string want = index < static_cast<int>(m.items.size()) ? PadRight(m.items[index], ' ', m.itemWidth)
                                                                : std::string(m.itemWidth, ' ');
    int cellEnd = m.x1 + m.itemWidth - 1;
    EXPECT_EQ(Chars(y, m.x1, cellEnd), want);
    // The bar covers the item's own cells; the columns after cellEnd keep the text colour even on
    // the highlighted row. index starts at 0 and highlighted at 1, hence the + 1.
    EXPECT_EQ(OtherAttr(y, m.x1, cellEnd, index + 1 == m.highlighted ? bar : text), 0);
    EXPECT_EQ(Chars(y, cellEnd + 1, m.x2), std::string(m.x2 - cellEnd, ' ')) << "columns left over stay blank";
    EXPECT_EQ(OtherAttr(y, cellEnd + 1, m.x2, text), 0);
  }
  // The right frame column doubles as the scroll bar, with the arrows on the first and last
  // interior rows.
  int sx = m.x2 + 1, sliders = 0;
  EXPECT_EQ(Video.At(sx, m.y1), (Cell{24, arrows}));
  EXPECT_EQ(Video.At(sx, m.y2), (Cell{25, arrows}));
  for (int y = m.y1 + 1; y < m.y2; ++y) {
    const Cell& c = Video.At(sx, y);
    if (c.ch == 178) ++sliders;
    // The expected cell is built from the character found: a 178 must carry the slider colour,
    // anything else must be a 176 in the track colour. The count after the loop then demands
    // exactly one slider.
    EXPECT_EQ(c, (Cell{c.ch == 178 ? std::uint8_t{178} : std::uint8_t{176}, c.ch == 178 ? slider : track})) << y;
  }
  EXPECT_EQ(sliders, 1);
  EXPECT_EQ(Video.At(m.x2 + 2, m.y1), before.At(m.x2 + 2, m.y1)) << "no shadow right of the frame";
  // A frame that reaches the bottom of the screen has no row under it to compare.
  if (m.y2 + 2 <= ScreenRows) {
    EXPECT_EQ(Video.At(m.x1 + 1, m.y2 + 2), before.At(m.x1 + 1, m.y2 + 2)) << "no shadow under the frame";
  }
  EXPECT_EQ(Video.cursorShape, CursorHidden);
  EXPECT_EQ(Video.pointer.visible, color) << "the colour console has a mouse, the monochrome one none";
  if (color) {
    EXPECT_EQ(Video.pointer.ch, 4);
    EXPECT_EQ(Video.pointer.attr, 0x4F);
  }
}

TEST_F(MenuTest, GeometryTextsAndColours) {
  for (bool color : {true, false}) {
    for (const MenuShape& m : Menus()) {
      SCOPED_TRACE(std::string(m.name) + (color ? " in colour" : " in monochrome"));
      UseConsole(color, color);
      VideoMemory before;
      // Set in the step that runs while the menu is open. Without it, a step that did not run
      // would skip the expectations in CheckMenu and the test would still pass.
      bool checked = false;
      con().Do([&] {
        FillDrawing();
        before = Video;
      });
      m.open(con());
      con().Do([&] {
        CheckMenu(m, color, before);
        checked = true;
      });
      con().Key(Key::Esc);
      EXPECT_EQ(Run(), -1);
      EXPECT_TRUE(checked);
    }
  }
}

TEST_F(MenuTest, FastMenuItemsGiveTheirCommands) {
  const CommandCode codes[] = {201, 203, 241, 209, 206, 208, 207, 243, 244, 205, 240,
                               242, 246, 204, 113, 31,  210, 47,  Cmd::Undo, Cmd::Redo, Cmd::QuickSave,
                               Cmd::ScreenRecord, Cmd::DrawingTool};
  // Stops on a length mismatch, because the loop below indexes codes by item number.
  ASSERT_EQ(FastMenuItems().size(), std::size(codes));
  for (int k = 1; k <= static_cast<int>(std::size(codes)); ++k) {
    SCOPED_TRACE(FastMenuTexts[k - 1]);
    UseConsole(true, true);
    CommandCode code = 255;
    // FastMenu runs inside this step and takes the keys queued after it; code gets its value when
    // Enter ends the menu. Item k needs k - 1 Downs.
    con().Do([&] { code = FastMenu(FastMenuItems()); });
    for (int i = 1; i < k; ++i) con().Key(Key::Down);
    con().Key(Key::Enter);
    Run();
    EXPECT_EQ(code, codes[k - 1]);
  }
}

TEST_F(MenuTest, FastMenuLeftWithoutChoiceGivesZero) {
  for (KeyWord leave : {Key::Esc, Key::MouseRight}) {
    SCOPED_TRACE(leave);
    UseConsole(true, true);
    CommandCode code = 255;
    // Down moves the bar to item 2 first, so a 0 shows that leaving drops the highlighted item.
    // The 255 set above would mean that the menu did not return.
    con().Do([&] { code = FastMenu(FastMenuItems()); }).Key(Key::Down);
    if (leave == Key::MouseRight) con().Click(Key::MouseRight, 1, 1);
    else con().Key(leave);
    Run();
    EXPECT_EQ(code, 0);
  }
}

// The menu grows up the screen with its items, so every item shows and the ends wrap.
TEST_F(MenuTest, FastMenuWrapsBetweenFirstAndLastItem) {
  std::uint8_t lastRowAttr = 0, firstRowAttr = 0;
  std::string lastRow;
  // The last item, number 23, lies on row 2 + 22 = 24. The colours are copied between the keys
  // because the next key moves the bar away again.
  con().Key(Key::Esc).Key(Key::Up).Do([&] {
    lastRowAttr = Video.At(25, 24).attr;
    lastRow = ScreenText(24, 25, 54);
  });
  con().Key(Key::Down).Do([&] { firstRowAttr = Video.At(25, 2).attr; }).Key(Key::Esc);
  Run();
  EXPECT_EQ(lastRowAttr, 0x3E) << "Up on item 1 highlights the last item";
  EXPECT_EQ(lastRow, PadRight(FastMenuTexts.back(), ' ', 30));
  EXPECT_EQ(firstRowAttr, 0x3E) << "Down on the last item highlights item 1";
}

// Items 19 and 20 undo and redo on the real editor loop.
TEST_F(MenuTest, UndoAndRedoItemsChangeTheDrawing) {
  Cell undone, redone;
  // The menu opens on item 1 each time, so an item takes its number less one in Downs, whatever
  // was chosen before: 18 for undo, 19 for redo.
  auto choose = [this](int item) {
    con().Key(Key::Esc);
    for (int i = 1; i < item; ++i) con().Key(Key::Down);
    con().Key(Key::Enter);
  };
  con().Type("a");
  choose(19);
  // Has to read the cell between the two choices, because redo puts the letter back.
  con().Do([&] { undone = EditCell(1, 1); });
  choose(20);
  con().Do([&] { redone = EditCell(1, 1); });
  Run();
  EXPECT_EQ(undone.ch, ' ');
  EXPECT_EQ(redone.ch, 'a');
}

TEST_F(MenuTest, ExitItemOpensTheExitPromptAndYesEnds) {
  std::string header;
  Cell menuCorner;
  con().Key(Key::Esc);
  for (int i = 1; i < 18; ++i) con().Key(Key::Down);  // item 18
  con().Key(Key::Enter).Do([&] {
    header = ScreenText(9, 32, 46);
    menuCorner = Video.At(24, 4);
  });
  con().Key(Key::Enter);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(header, "[ Exit Velmor ]");
  EXPECT_NE(menuCorner.ch, 0xC9) << "the fast menu was closed before the prompt opened";
}

TEST_F(MenuTest, MouseOpensChoosesAndLeavesTheFastMenu) {
  std::string listHeader;
  con().Click(Key::MouseRight, 40, 12);            // the fast menu
  con().Click(Key::MouseLeft, 30, 13);             // highlights item 12 (the menu starts on row 2)
  con().Click(Key::MouseLeft, 40, 13);             // chooses it: the character-set menu
  con().Do([&] { listHeader = ScreenText(4, 32, 47); });
  // This list starts on row 5, so row 7 is item 3; the first click highlights it and the second
  // takes it.
  con().Click(Key::MouseLeft, 35, 7).Click(Key::MouseLeft, 35, 7);  // set 3
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(listHeader, "[ Ext Char Set ]");
  EXPECT_EQ(Ed().CurrentSet, 3);
  EXPECT_EQ(ScreenText(2, 30, 31), " 3");
}

TEST_F(MenuTest, CharSetMenuShowsGlyphsAndChoosesTheSet) {
  std::string item7, item8;
  std::uint8_t item7Attr = 0;
  // Alt-F7 makes set 7 current, so the bar opens on row 5 + 6 = 11, and the single Down afterwards
  // reaches set 8.
  con().Key(Key::AltF(7)).Key(Key::Alt('g')).Do([&] {
    item7 = ScreenText(11, 32, 45);
    item8 = ScreenText(12, 32, 45);
    item7Attr = Video.At(40, 11).attr;
  });
  con().Key(Key::Down).Key(Key::Enter);
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(item7, std::string("  \x01\x02\x03\x04\x05\x06\xF0\x7F\x0E\x0F  ")) << "set 7's symbols as glyphs";
  EXPECT_EQ(item8, std::string("  \x18\x19\x1E\x1F\x10\x11\x12\x1D\x14\x15  "));
  EXPECT_EQ(item7Attr, 0x3E) << "opens on the current set";
  EXPECT_EQ(Ed().CurrentSet, 8);
  EXPECT_EQ(ScreenText(2, 30, 31), " 8");
  EXPECT_EQ(Video.At(38, 2).ch, 0x18);
  EXPECT_EQ(Video.At(75, 2).ch, 0x15);
  EXPECT_EQ(con().bells(), 0);
}

TEST_F(MenuTest, CharSetMenuLeftWithEscKeepsTheSetAndRedrawsIt) {
  con().Key(Key::AltF(7)).Do([] {
    // Overwrites the set number on row 2; otherwise the old number still on the screen would pass
    // for a redraw.
    Video.At(30, 2).ch = 'X';
    Video.At(31, 2).ch = 'X';
  });
  con().Key(Key::Alt('g')).Key(Key::Down).Key(Key::Esc);
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(Ed().CurrentSet, 7);
  EXPECT_EQ(ScreenText(2, 30, 31), " 7");
}

TEST_F(MenuTest, FastMenuReachesTheCharSetMenu) {
  con().Key(Key::Esc);
  for (int i = 1; i < 12; ++i) con().Key(Key::Down);
  con().Key(Key::Enter).Key(Key::End).Key(Key::Enter);
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(Ed().CurrentSet, 15);
  EXPECT_EQ(ScreenText(2, 30, 31), "15");
}

TEST_F(MenuTest, DrawModeMenuOpensOnTheModeAndSetsIt) {
  struct Case {
    const char* name;
    std::uint16_t start;
    std::vector<KeyWord> keys;
    std::uint16_t mode;
  };
  // The cases that leave without a choice move the bar first, so an unchanged mode shows that the
  // moved bar was ignored.
  const Case cases[] = {
      {"opens on Normal; Up chooses mode 4", 5, {Key::Up, Key::Enter}, 4},
      {"Esc changes nothing", 5, {Key::Up, Key::Esc}, 5},
      {"opens on mode 2", 2, {Key::Enter}, 2},
      {"the right button changes nothing", 3, {Key::Home, Key::MouseRight}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseConsole(true, true);
    std::uint8_t openAttr = 0;
    con().Do([&] { Ed().DrawMode = c.start; }).Do([] { DrawModeMenu(Ed()); });
    // Mode n lies on row 9 + n: mode 5 is read on row 14, mode 2 on row 11.
    con().Do([&] { openAttr = Video.At(40, 9 + c.start).attr; });
    for (KeyWord k : c.keys) {
      if (k == Key::MouseRight) con().Click(k, 1, 1);
      else con().Key(k);
    }
    Run();
    EXPECT_EQ(openAttr, 0x3E);
    EXPECT_EQ(Ed().DrawMode, c.mode);
  }
}

TEST_F(MenuTest, ActionMenuAnswers) {
  struct Case {
    const char* name;
    std::function<void(HeadlessConsole&)> keys;
    // 1 to 3 is the number of the chosen item, 0 a menu left without a choice; the variable filled
    // below starts at 255, outside both.
    std::uint16_t action;
  };
  const Case cases[] = {
      {"Enter on the first item is none", [](HeadlessConsole& c) { c.Key(Key::Enter); }, 1},
      {"home", [](HeadlessConsole& c) { c.Key(Key::Down).Key(Key::Enter); }, 2},
      {"clear screen", [](HeadlessConsole& c) { c.Key(Key::End).Key(Key::Enter); }, 3},
      {"up wraps to clear screen", [](HeadlessConsole& c) { c.Key(Key::Up).Key(Key::Enter); }, 3},
      {"Esc abandons", [](HeadlessConsole& c) { c.Key(Key::Esc); }, 0},
      {"the right button abandons", [](HeadlessConsole& c) { c.Click(Key::MouseRight, 40, 11); }, 0},
      {"two clicks on an item choose it",
       [](HeadlessConsole& c) { c.Click(Key::MouseLeft, 35, 11).Click(Key::MouseLeft, 35, 11); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseConsole(true, true);
    std::uint16_t action = 255;
    con().Do([&] { action = ActionMenu(); });
    c.keys(con());
    Run();
    EXPECT_EQ(action, c.action);
  }
}

}  // namespace
