// The help window: its text, and that any key closes it without a trace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor_context.h"
#include "platform/pc/keys.h"
#include "support/editor_fixture.h"

namespace {

// The key lines; the keys beyond the original set, Esc, Tab, the mouse and how an area is marked
// stand in the free second-column slots. The
// character-set keys are named the right way round (Alt-F1 to Alt-F10 select sets 1 to 10).
const char* const KeyLines[20] = {
    " Alt-A   Color/attribute select         Alt F1-F10  Select character sets",
    " Alt-B   Blinking toggle                Ctl F1-F5   Select character sets",
    " Alt-C   Copy area                      F1-F10      Special char (Alt 1-0)",
    " Alt-D   Drawing mode                   Ctl PgUp/Dn Scroll by a window",
    " Alt-E   Enclose in frame               Ctl Home    First row; Ctl End: last",
    " Alt-F   Attribute Fill area            Esc         Fast menu (right button)",
    " Alt-G   Get extended character set     Mouse       Left moves, wheel scrolls",
    " Alt-H   Help                           Alt-T       Title, author, iCE",
    " Alt-I   Intensity toggle               Home        Beginning of line",
    " Alt-J   Jump to Dos                    End         End of line",
    " Alt-L   Load screen                    PgUp        Top of screen",
    " Alt-M   Move area                      PgDn        Bottom of screen",
    " Alt-P   Pick Bbs Code                  Arrow keys  Move cursor",
    " Alt-R   Reverse attribute              Alt-O       Drawing tool",
    " Alt-S   Save screen area               Del         Delete character",
    " Alt-U   Color Under cursor             Ins         Toggle insert mode",
    " Alt-V   Insert line                    Alt-Bksp/N  Undo / redo",
    " Alt-X   Exit                           Alt-W       Save drawing to its file",
    " Alt-Y   Delete line                    Tab/Sh-Tab  Next/previous tab stop",
    " Alt-Z   Zap/clear area                 Marking     Enter, move, Enter; Esc",
};

// A text padded with blanks to the 78 columns of the window's interior.
std::string Row(const std::string& text) { return text + std::string(78 - text.size(), ' '); }

// Opens the help window over a known screen, closes it with different keys, and checks that the
// cells, the cursor and the editor's state come back. Inputs and checks are queued on con() and
// played by Run(), so results noted inside Do() go into locals that must outlive Run() and are
// tested after it. PrepareDrawing() has to be queued before the help key, since its snapshot is
// what the restored screen is compared with.
class HelpTest : public EditorFixture {
 protected:
  // Looks only at two opposite corners of the full-screen frame. The pattern from PrepareDrawing()
  // can't pass for it: cell (80, 25) is drawing row 23 there and holds 0xB0 + 103 % 40 = 0xC7, not
  // 0xBC.
  static bool HelpOpen() { return Video.At(1, 1).ch == 0xC9 && Video.At(80, 25).ch == 0xBC; }
  // A drawing over the whole editing area and the cursor at (30, 9); after one unbound key the
  // status line shows that position, and the screen is kept in before.
  void PrepareDrawing(std::vector<Cell>& before) {
    con().Do([] {
      for (int y = 1; y <= 23; ++y) {
        std::string row;
        // The character changes with column and row and the attribute with the row (0x11 to 0x27),
        // so a cell restored one place off differs from the snapshot.
        for (int x = 1; x <= 80; ++x) row += static_cast<char>(0xB0 + (x + y) % 40);
        PutDrawing(1, y, row, static_cast<std::uint8_t>(0x10 + y));
      }
    });
    StartAt(30, 9);
    con().Key(Key::F(11)).Do([&before] { before = ScreenCells(); });
  }
};

TEST_F(HelpTest, TextFrameAndColoursOnBothScreens) {
  // Spells out the column widths of one table line, because the screen checks below compare with
  // the same table and would not notice a blank lost from it. The second column starts after 6 + 3
  // + 22 + 9 = 40 characters, which is screen column 42.
  EXPECT_EQ(std::string(KeyLines[0]),
            std::string(" Alt-A") + "   " + "Color/attribute select" + std::string(9, ' ') + "Alt F1-F10" + "  " +
                "Select character sets");
  for (bool color : {true, false}) {
    SCOPED_TRACE(color ? "colour screen" : "monochrome screen");
    UseConsole(color, true);
    // Shows that the queued checks really ran. Without it, a run that never reached them would
    // pass.
    bool checked = false;
    con().Key(Key::Alt('h')).Do([&] {
      checked = true;
      std::uint8_t frame = color ? 0x1F : 0x07, text = color ? 0x1E : 0x0F;
      EXPECT_EQ(ScreenText(1), "\xC9" + std::string(78, '\xCD') + "\xBB");
      EXPECT_EQ(ScreenText(25), "\xC8" + std::string(78, '\xCD') + "\xBC");
      for (int y = 2; y <= 24; ++y) {
        EXPECT_EQ(Video.At(1, y), (Cell{0xBA, frame})) << y;
        EXPECT_EQ(Video.At(80, y), (Cell{0xBA, frame})) << y;
      }
      for (int x = 1; x <= 80; ++x) {
        EXPECT_EQ(Video.At(x, 1).attr, frame) << x;
        EXPECT_EQ(Video.At(x, 25).attr, frame) << x;
      }
      EXPECT_EQ(ScreenText(2, 2, 79), Row(""));
      // The interior starts in screen column 2, so 27 blanks put the heading in column 29.
      EXPECT_EQ(ScreenText(3, 2, 79), Row(std::string(27, ' ') + "Command Keys for Velmor"));
      EXPECT_EQ(ScreenText(3, 29, 31), "Com") << "the heading starts at screen column 29";
      EXPECT_EQ(ScreenText(4, 2, 79), Row(""));
      // The 20 key lines fill screen rows 5 to 24, right down to the bottom frame on row 25.
      for (int i = 0; i < 20; ++i) EXPECT_EQ(ScreenText(5 + i, 2, 79), Row(KeyLines[i])) << "key line " << i + 1;
      for (int y = 2; y <= 24; ++y)
        for (int x = 2; x <= 79; ++x) ASSERT_EQ(Video.At(x, y).attr, text) << x << "," << y;
      EXPECT_EQ(Video.cursorShape, CursorHidden);
    });
    con().Key(Key::Esc);
    // Run() belongs inside the loop, because the queued lambda refers to locals of this pass.
    Run();
    EXPECT_TRUE(checked);
  }
}

TEST_F(HelpTest, AnyKeyClosesItAndIsConsumed) {
  struct Case {
    const char* name;
    KeyWord key;
  };
  // Several of these keys would do something in the editor: q would be typed, Alt-X would exit and
  // Alt-H would open the help again. An unchanged screen and a program still running show that the
  // key went no further than the window.
  const Case cases[] = {
      {"Esc", Key::Esc},   {"Enter", Key::Enter},       {"a letter", 'q'},        {"Right", Key::Right},
      {"F5", Key::F(5)},   {"Del", Key::Del},           {"Alt-X", Key::Alt('x')}, {"Alt-H", Key::Alt('h')},
      {"Backspace", Key::Backspace}, {"Ctrl-G", Key::Ctrl('g')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseConsole(true, true);
    std::vector<Cell> before;
    PrepareDrawing(before);
    bool open = false, same = false;
    con().Key(Key::Alt('h')).Do([&] { open = HelpOpen(); });
    // The comparison covers the whole screen, including the status line, so a change in the
    // displayed cursor position would show up too.
    con().Key(c.key).Do([&] { same = ScreenCells() == before; });
    EXPECT_EQ(Run(), -1) << "the program is still running";
    EXPECT_TRUE(open);
    EXPECT_TRUE(same) << "every cell is as before";
    EXPECT_EQ(CursorCol(), 30);
    EXPECT_EQ(CursorRow(), 9);
    EXPECT_EQ(Video.cursorShape, CursorFullBlock);
    EXPECT_TRUE(Video.pointer.visible);
    EXPECT_EQ(con().bells(), 0);
  }
}

TEST_F(HelpTest, MouseButtonsAreNotReadWhileOpenAndWorkAtOnceAfter) {
  bool openAfterClick = false, closed = false, reopened = false;
  // Both clicks come while the window is open. Had they been kept for later, the left one would
  // move the cursor and the right one could bring up the fast menu once the help closed.
  con().Key(Key::Alt('h')).Click(Key::MouseLeft, 40, 15).Click(Key::MouseRight, 40, 15).Do([&] {
    openAfterClick = HelpOpen();
  });
  con().Key(Key::F(5)).Do([&] { closed = !HelpOpen(); });
  con().Key(Key::Alt('h')).Do([&] { reopened = HelpOpen(); });
  // Up closes the second window and is used up by that. The click that follows is on screen row
  // 15, which is drawing row 15 - 2 = 13.
  con().Key(Key::Up).Click(Key::MouseLeft, 40, 15);
  Run();
  EXPECT_TRUE(openAfterClick) << "clicks neither close it nor reach the editor";
  EXPECT_TRUE(closed);
  EXPECT_TRUE(reopened) << "a second Alt-H opens it again and waits for a new key";
  EXPECT_FALSE(HelpOpen());
  EXPECT_EQ(CursorCol(), 40) << "the click after closing moves the cursor";
  EXPECT_EQ(CursorRow(), 13);
  EXPECT_EQ(EditCell(1, 1), (Cell{' ', 0x03})) << "nothing was drawn or typed";
}

TEST_F(HelpTest, TheFastMenuHelpItemOpensIt) {
  bool open = false, closed = false;
  // Fifteen steps down from the first item reach "Help", item 16.
  con().Key(Key::Esc);
  for (int i = 1; i < 16; ++i) con().Key(Key::Down);
  // The window is looked for right after Enter, before the next key can close it.
  con().Key(Key::Enter).Do([&] { open = HelpOpen(); });
  con().Key('x').Do([&] { closed = !HelpOpen(); });
  Run();
  EXPECT_TRUE(open);
  EXPECT_TRUE(closed);
  EXPECT_EQ(EditCell(1, 1), (Cell{' ', 0x03})) << "the closing key was not typed";
}

TEST_F(HelpTest, WithoutMemoryNothingIsShownAndTheNextKeyIsTheEditors) {
  std::vector<Cell> before;
  PrepareDrawing(before);
  // Queued after the snapshot and before Alt-H, so that only opening the help meets the shortage.
  con().Do([this] { TakeAllMemory(); });
  bool same = false;
  con().Key(Key::Alt('h')).Do([&] {
    // The screen is compared before the memory is given back, and the memory is back before k is
    // typed, so the editor handles that key under normal conditions.
    same = ScreenCells() == before;
    GiveBackMemory();
  });
  con().Type("k");
  Run();
  EXPECT_TRUE(same);
  // The pattern had 0xD7 with attribute 0x19 in this cell, so finding k in the drawing colour
  // proves that the key was typed and not taken by a help window.
  EXPECT_EQ(EditCell(30, 9), (Cell{'k', 0x1E}));
  EXPECT_EQ(Video.cursorShape, CursorFullBlock);
}

}  // namespace
