// What every pop-up owes the drawing: the cells it covered come back, shadow included, the drawing
// colour stays, and a list that cannot be created ends the program with code 0.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "editor/colors.h"
#include "editor/screen_windows.h"
#include "editor/editor_context.h"
#include "platform/pc/arena.h"
#include "platform/pc/keys.h"
#include "popup/menus.h"
#include "popup/picker.h"
#include "popup/popup_checks.h"
#include "dialog/prompts.h"
#include "support/editor_fixture.h"

namespace {

using namespace popup_checks;
using Script = std::function<void(HeadlessConsole&)>;

// Plays scripted keys, clicks and actions to a headless editor and compares video memory from
// before a pop-up with video memory after it. Queuing a script does nothing yet: its entries are
// played in order inside Run. A modal pop-up started from a Do action takes the entries queued
// behind it, so a later action can inspect the screen while the pop-up is still open. Two further
// tests take the arena's memory away and expect the program to end with code 0.
class PopupScreenTest : public EditorFixture {};

// The message window shown between two scripted actions.
std::optional<ShownMessage>& Message() {
  // Static because one action opens the window and a later one closes it, and the lambdas in the
  // table capture nothing that could hold it in between.
  static std::optional<ShownMessage> shown;
  return shown;
}

struct Popup {
  const char* name;
  Script open;   // opens the pop-up
  Script close;  // closes it again
  // With 1 only the title line is compared and row 2 is left out; with 2 both rows above the
  // drawing must match.
  int lastRowKept;  // rows 1 to this one must read as before (a choice may refresh the status line)
};

const Popup Popups[] = {
    {"fast menu, Esc", [](HeadlessConsole& c) { c.Key(Key::Esc); }, [](HeadlessConsole& c) { c.Key(Key::Esc); }, 1},
    {"fast menu, right button", [](HeadlessConsole& c) { c.Click(Key::MouseRight, 3, 3); },
     [](HeadlessConsole& c) { c.Click(Key::MouseRight, 3, 3); }, 1},
    {"exit prompt answered No", [](HeadlessConsole& c) { c.Key(Key::Alt('x')); },
     [](HeadlessConsole& c) { c.Key('n'); }, 1},
    {"exit prompt left with Esc", [](HeadlessConsole& c) { c.Key(Key::Alt('x')); },
     [](HeadlessConsole& c) { c.Key(Key::Esc); }, 1},
    {"character-set menu, Esc", [](HeadlessConsole& c) { c.Key(Key::Alt('g')); },
     [](HeadlessConsole& c) { c.Key(Key::Esc); }, 1},
    {"character-set menu, a choice", [](HeadlessConsole& c) { c.Key(Key::Alt('g')); },
     [](HeadlessConsole& c) { c.Key(Key::End).Key(Key::Enter); }, 1},
    {"drawing-mode menu", [](HeadlessConsole& c) { c.Do([] { DrawModeMenu(EditorFixture::Ed()); }); },
     [](HeadlessConsole& c) { c.Key(Key::Home).Key(Key::Enter); }, 2},
    {"action menu", [](HeadlessConsole& c) { c.Do([] { ActionMenu(); }); },
     [](HeadlessConsole& c) { c.Key(Key::Enter); }, 2},
    {"overwrite prompt", [](HeadlessConsole& c) { c.Do([] { AskYesNo("[ Overwrite File ]", false); }); },
     [](HeadlessConsole& c) { c.Key('y'); }, 2},
    {"file-name prompt", [](HeadlessConsole& c) {
       // The string can be local because AskFileName returns only once the Enter queued by close
       // has been played; the edited name is dropped.
       c.Do([] {
         std::string name = "/art/x";
         AskFileName("FileName: ", true, true, 55, name);
       });
     },
     [](HeadlessConsole& c) { c.Type("yz").Key(Key::Enter); }, 2},
    {"message window", [](HeadlessConsole& c) { c.Do([] { Message().emplace("Working", "[ Please Wait ]"); }); },
     [](HeadlessConsole& c) { c.Do([] { Message().reset(); }); }, 2},
    {"BBS code list, Esc", [](HeadlessConsole& c) { c.Key(Key::Alt('p')); },
     [](HeadlessConsole& c) { c.Key(Key::End).Key(Key::Esc); }, 1},
    {"BBS code list, right button", [](HeadlessConsole& c) { c.Key(Key::Alt('p')); },
     [](HeadlessConsole& c) { c.Click(Key::MouseRight, 79, 25); }, 1},
    {"screen-file picker, Esc", [](HeadlessConsole& c) { c.Do([] { PickScreenFile("/*.no-such-extension"); }); },
     [](HeadlessConsole& c) { c.Key(Key::End).Key(Key::Esc); }, 2},
    {"screen-file picker, right button",
     [](HeadlessConsole& c) { c.Do([] { PickScreenFile("/*.no-such-extension"); }); },
     [](HeadlessConsole& c) { c.Click(Key::MouseRight, 40, 12); }, 2},
    // The load command's pattern names a missing directory: the picker's notice, then nothing.
    {"load command, the picker's notice", [](HeadlessConsole& c) { c.Key(Key::Alt('l')).Key(Key::Enter); },
     [](HeadlessConsole& c) { c.Key('x'); }, 1},
};

TEST_F(PopupScreenTest, EveryPopupGivesBackWhatItCovered) {
  for (const Popup& p : Popups) {
    SCOPED_TRACE(p.name);
    UseConsole(true, true);
    VideoMemory before;
    // Both are set inside queued actions. Were an action never reached, its expectations would be
    // skipped silently, so the flags are tested after Run.
    bool covered = false, checked = false;
    con().Do([&] {
      // Neighbouring cells differ in character and colour, so cells put back one column or row off
      // are noticed too. Cell (1, 3) gets '!' + 10, which is '+', in attribute 10; cell (2, 3)
      // gets '!' + 17, which is '2', in attribute 11.
      FillDrawing();
      SetCurrentAttr(Ed(), 0x4A);
      SelectEditWindow(Ed());  // the colour sample leaves the status window current
      GotoXY(40, 8);
      // Taken after GotoXY, so that the snapshot also holds the cursor position expected later.
      before = Video;
    });
    p.open(con());
    // Has to run between open and close. A pop-up that never appeared would otherwise pass every
    // comparison below.
    con().Do([&] { covered = FirstDifference(before, Video) != ""; });
    p.close(con());
    con().Do([&] {
      EXPECT_EQ(FirstDifference(before, Video, 3), "") << "the drawing";
      EXPECT_EQ(FirstDifference(before, Video, 1, p.lastRowKept), "") << "the status window";
      EXPECT_EQ(CurrentAttr(Ed()), 0x4A);
      EXPECT_EQ(Video.cursorX, before.cursorX);
      EXPECT_EQ(Video.cursorY, before.cursorY);
      EXPECT_EQ(Video.cursorShape, CursorFullBlock);
      checked = true;
    });
    con().Type("Z");
    // -1 means that the script ran out with the editor still going; 0 would mean that the program
    // had ended.
    EXPECT_EQ(Run(), -1);
    EXPECT_TRUE(covered) << "the pop-up was on the drawing";
    EXPECT_TRUE(checked);
    EXPECT_EQ(EditCell(40, 8), (Cell{'Z', 0x4A})) << "typing goes on in the drawing colour";
  }
}

TEST_F(PopupScreenTest, ListThatCannotBeCreatedEndsWithCodeZero) {
  struct Case {
    const char* name;
    Script open;
  };
  // The message window is not in this list: without memory it shows nothing and the program runs
  // on.
  const Case cases[] = {
      {"fast menu", [](HeadlessConsole& c) { c.Key(Key::Esc); }},
      {"exit prompt", [](HeadlessConsole& c) { c.Key(Key::Alt('x')); }},
      {"character-set menu", [](HeadlessConsole& c) { c.Key(Key::Alt('g')); }},
      {"drawing-mode menu", [](HeadlessConsole& c) { c.Do([] { DrawModeMenu(EditorFixture::Ed()); }); }},
      {"action menu", [](HeadlessConsole& c) { c.Do([] { ActionMenu(); }); }},
      {"overwrite prompt", [](HeadlessConsole& c) { c.Do([] { AskYesNo("[ Overwrite File ]", false); }); }},
      {"BBS code list", [](HeadlessConsole& c) { c.Key(Key::Alt('p')); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseConsole(true, true);
    // Queued as an action, so the arena is filled only after the running editor has taken what it
    // needs for itself.
    con().Do(FillArena);
    c.open(con());
    con().Key(Key::Enter);
    EXPECT_EQ(Run(), 0);
  }
}

TEST_F(PopupScreenTest, SmallArenaEndsAtTheFirstMenu) {
  std::size_t inUse = 0;
  // Read from within the running editor, so the figure includes what its start has allocated.
  con().Do([&] { inUse = ArenaHeapTop(); });
  ASSERT_EQ(Run(), -1);
  UseConsole(true, true);
  // Leaves 256 bytes beyond what the first run had in use: with 20000 in use the arena would get
  // 20256. That lets the editor start but is too little for the fast menu.
  SetArenaSize(inUse + 256);
  con().Type("ab").Key(Key::Esc).Key(Key::Enter);
  EXPECT_EQ(Run(), 0) << "the editor starts, the fast menu has no room";
  // The typed letter proves that the editor was up and working before Esc asked for the menu.
  EXPECT_EQ(EditCell(1, 1).ch, 'a');
}

}  // namespace
