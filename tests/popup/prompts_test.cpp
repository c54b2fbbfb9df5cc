// The Yes/No prompt, the file-name prompt and the message window on the real editor.
#include <optional>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editor/screen_windows.h"
#include "editor/editor_context.h"
#include "platform/pc/keys.h"
#include "platform/base/text.h"
#include "popup/popup_checks.h"
#include "dialog/prompts.h"
#include "support/editor_fixture.h"

namespace {

using namespace popup_checks;
using Script = std::function<void(HeadlessConsole&)>;

// Runs the prompts and the message window inside the scripted editor and checks their answers,
// their exact cells on the screen and the cursor. A prompt is called from a Do action and blocks
// there until later script entries answer it, so checks queued in between see it open, and its
// result may be read only after Run. The message window is no dialogue: it is shown for as long as
// its ShownMessage object lives. Run returns -1 when the script ends before the program, and 0
// when the program ended itself.
class PromptTest : public EditorFixture {};

// Screen cells of the Yes/No prompt's two items.
constexpr int YesRow = 10, NoRow = 11, ItemCol = 35;

// The answer is 1 for Yes, 2 for No and 0 when the prompt is left with Esc or the right button.
TEST_F(PromptTest, YesNoAnswers) {
  struct Case {
    const char* name;
    // Puts the highlight on Yes at the start, otherwise on No. It decides what a bare Enter
    // answers.
    bool yesFirst;
    Script keys;
    std::uint16_t answer;
  };
  // A left click takes an item only if it is already highlighted, otherwise it just moves the
  // highlight. In "two clicks on No" the first click moves from Yes to No and the second, on the
  // same row but in column 45, answers 2.
  const Case cases[] = {
      {"Enter on Yes", true, [](HeadlessConsole& c) { c.Key(Key::Enter); }, 1},
      {"Enter on No", false, [](HeadlessConsole& c) { c.Key(Key::Enter); }, 2},
      {"Y", false, [](HeadlessConsole& c) { c.Key('Y'); }, 1},
      {"y answers Yes without moving the highlight", false, [](HeadlessConsole& c) { c.Key(MakeKey(0x15, 'y')); }, 1},
      {"N", true, [](HeadlessConsole& c) { c.Key('N'); }, 2},
      {"n", true, [](HeadlessConsole& c) { c.Key('n'); }, 2},
      {"Esc", true, [](HeadlessConsole& c) { c.Key(Key::Esc); }, 0},
      {"the right button", true, [](HeadlessConsole& c) { c.Click(Key::MouseRight, ItemCol, YesRow); }, 0},
      {"Down on No wraps to Yes", false, [](HeadlessConsole& c) { c.Key(Key::Down).Key(Key::Enter); }, 1},
      {"Up on Yes wraps to No", true, [](HeadlessConsole& c) { c.Key(Key::Up).Key(Key::Enter); }, 2},
      {"Down then Down comes back", true,
       [](HeadlessConsole& c) { c.Key(Key::Down).Key(Key::Down).Key(Key::Enter); }, 1},
      {"End", true, [](HeadlessConsole& c) { c.Key(Key::End).Key(Key::Enter); }, 2},
      {"keys without a meaning are ignored", true,
       [](HeadlessConsole& c) { c.Key('x').Key(Key::F(1)).Key(Key::Tab).Key(' ').Key(Key::Enter); }, 1},
      {"a click on the highlighted item", true, [](HeadlessConsole& c) { c.Click(Key::MouseLeft, ItemCol, YesRow); }, 1},
      {"a click moves the highlight, Enter takes it", true,
       [](HeadlessConsole& c) { c.Click(Key::MouseLeft, ItemCol, NoRow).Key(Key::Enter); }, 2},
      {"two clicks on No", true,
       [](HeadlessConsole& c) { c.Click(Key::MouseLeft, ItemCol, NoRow).Click(Key::MouseLeft, 45, NoRow); }, 2},
      {"a click outside does nothing", false,
       [](HeadlessConsole& c) { c.Click(Key::MouseLeft, 10, 20).Key(Key::Enter); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseConsole(true, true);
    // 99 is none of the three answers, so a prompt that never returned is not mistaken for one
    // that did.
    std::uint16_t answer = 99;
    con().Do([&] { answer = AskYesNo("[ Overwrite File ]", c.yesFirst); });
    c.keys(con());
    EXPECT_EQ(Run(), -1);
    EXPECT_EQ(answer, c.answer);
  }
}

TEST_F(PromptTest, YesNoWithoutMouseIgnoresButtons) {
  UseConsole(true, false);
  std::uint16_t answer = 99;
  con().Do([&] { answer = AskYesNo("[ Clear Area ]", true); });
  // Each button would change the result if it were heeded: the right one would answer 0, and the
  // left one would move the highlight to No, so that Enter gave 2. Only ignoring both leaves 1.
  con().Click(Key::MouseRight, ItemCol, YesRow).Click(Key::MouseLeft, ItemCol, NoRow).Key(Key::Enter);
  Run();
  EXPECT_EQ(answer, 1);
}

TEST_F(PromptTest, ExitPromptLayout) {
  bool checked = false;
  VideoMemory before;
  con().Do([&] {
    // One and the same cell everywhere makes the shadow easy to state: the '#' must stay and only
    // the attribute may turn to 0x08.
    for (int y = 3; y <= 25; ++y)
      for (int x = 1; x <= 80; ++x) Video.At(x, y) = Cell{'#', 0x4A};
    before = Video;
  });
  // The action is queued right behind Alt-X and so runs while the prompt is waiting for a key.
  con().Key(Key::Alt('x')).Do([&] {
    EXPECT_EQ(FrameProblem(29, 9, 50, 12, 0x1F), "") << "frame 29-50, 9-12, right line without a scroll bar";
    // The header is centred in the 20 inner columns: 15 characters leave 5 blanks, 2 of them on
    // the left, so it begins in column 30 + 2 = 32.
    EXPECT_EQ(ScreenText(9, 32, 46), "[ Exit Velmor ]");
    // OtherAttr returns 0 when all cells have the attribute; columns count from 1, so 0 is never a
    // column.
    EXPECT_EQ(OtherAttr(9, 32, 46, 0x1F), 0);
    EXPECT_EQ(ScreenText(YesRow, 30, 49), "        Yes         ");
    // No begins in column 38 like Yes, so the items are aligned with each other and not centred
    // one by one.
    EXPECT_EQ(ScreenText(NoRow, 30, 49), "        No          ");
    EXPECT_EQ(OtherAttr(YesRow, 30, 49, 0x3E), 0) << "Yes highlighted";
    EXPECT_EQ(OtherAttr(NoRow, 30, 49, 0x1E), 0);
    // The shadow is the frame moved two columns right and one row down: 29-50 by 9-12 becomes
    // 31-52 by 10-13. What shows of it is columns 51-52 on the right and row 13 below.
    for (int y = 10; y <= 13; ++y)
      for (int x = 51; x <= 52; ++x) EXPECT_EQ(Video.At(x, y), (Cell{'#', 0x08})) << "right shadow " << x << "," << y;
    for (int x = 31; x <= 50; ++x) EXPECT_EQ(Video.At(x, 13), (Cell{'#', 0x08})) << "bottom shadow " << x;
    // This cell and the next two lie just outside the shadow, at its lower left, above its right
    // part and to its right, and must be untouched.
    EXPECT_EQ(Video.At(30, 13), before.At(30, 13));
    EXPECT_EQ(Video.At(51, 9), before.At(51, 9));
    EXPECT_EQ(Video.At(53, 11), before.At(53, 11));
    EXPECT_EQ(Video.cursorShape, CursorHidden);
    checked = true;
  });
  con().Key('n').Do([&] {
    EXPECT_EQ(FirstDifference(before, Video), "") << "the cells under the prompt and its shadow are back";
  });
  EXPECT_EQ(Run(), -1);
  EXPECT_TRUE(checked);
}

TEST_F(PromptTest, OnlyYesEndsTheProgram) {
  struct Case {
    const char* name;
    Script keys;
    bool ends;
  };
  const Case cases[] = {
      {"Enter on the preselected Yes", [](HeadlessConsole& c) { c.Key(Key::Enter); }, true},
      {"Y", [](HeadlessConsole& c) { c.Key('Y'); }, true},
      {"y", [](HeadlessConsole& c) { c.Key('y'); }, true},
      {"N", [](HeadlessConsole& c) { c.Key('N'); }, false},
      {"n", [](HeadlessConsole& c) { c.Key('n'); }, false},
      {"Esc", [](HeadlessConsole& c) { c.Key(Key::Esc); }, false},
      {"the right button", [](HeadlessConsole& c) { c.Click(Key::MouseRight, 5, 5); }, false},
      {"Down and Enter picks No", [](HeadlessConsole& c) { c.Key(Key::Down).Key(Key::Enter); }, false},
      {"a click on Yes", [](HeadlessConsole& c) { c.Click(Key::MouseLeft, ItemCol, YesRow); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseConsole(true, true);
    bool promptGone = false;
    con().Key(Key::Alt('x'));
    c.keys(con());
    // Looks for the frame's top left corner, which is gone once the prompt has closed. The result
    // counts only for the cases in which the editor runs on.
    con().Do([&] { promptGone = Video.At(29, 9).ch != 0xC9; });
    EXPECT_EQ(Run(), c.ends ? 0 : -1);
    if (!c.ends) {
      EXPECT_TRUE(promptGone) << "the prompt closed and the editor runs on";
    }
  }
}

TEST_F(PromptTest, FileNameFieldOnTheTopRow) {
  std::string name = "/art/";
  bool accepted = false;
  con().Do([&] { accepted = AskFileName("FileName: ", true, true, 55, name); });
  con().Type("pic.ans").Do([] {
    EXPECT_EQ(ScreenText(1, 1, 10), "FileName: ");
    EXPECT_EQ(OtherAttr(1, 1, 10, 0x17), 0) << "the prompt colour";
    // Only typed characters are put in upper case; the part that was there before keeps its small
    // letters.
    EXPECT_EQ(ScreenText(1, 11, 22), "/art/PIC.ANS");
    EXPECT_EQ(OtherAttr(1, 11, 65, 0x31), 0) << "the field, 55 columns, in the edit colour";
    EXPECT_EQ(ScreenText(1, 23, 80), std::string(58, ' '));
    EXPECT_EQ(OtherAttr(1, 66, 80, 0x1E), 0);
    // The field begins in column 11 after the 10-character prompt, and 12 characters fill columns
    // 11-22, so the cursor waits in 23.
    EXPECT_EQ(Video.cursorX, 23);
    EXPECT_EQ(Video.cursorY, 1);
  });
  con().Key(Key::Enter).Do([] {
    // The title line is back, with the name of the drawing's file (none.ans, which does not exist).
    EXPECT_EQ(ScreenText(1), PadRight(std::string(TitleText.substr(0, 16)) + "none.ans" + std::string(TitleText.substr(24)), ' ', 80))
        << "the title line is back";
    EXPECT_EQ(OtherAttr(1, 1, 80, 0x1F), 0);
  });
  Run();
  EXPECT_TRUE(accepted);
  EXPECT_EQ(name, "/art/PIC.ANS");
}

TEST_F(PromptTest, FileNameAnswers) {
  struct Case {
    const char* name;
    std::string start;
    bool upperCase, trimBlanks;
    Script keys;
    bool accepted;
    std::string result;
  };
  // At 67 characters this is longer than the 55-column field, so the case shows that 55 limits
  // what is visible and not the length of the name.
  const std::string longPath = "/home/ann/projects/bbs-screens/collection-2024/welcome-to-the-board";
  // Ctrl-Y is pressed after Left, with the cursor no longer at the end, and must still clear the
  // whole field.
  const Case cases[] = {
      {"Enter on an unchanged field", "/art/*.A??", true, true, [](HeadlessConsole& c) { c.Key(Key::Enter); }, true,
       "/art/*.A??"},
      {"Esc keeps the name", "/art/x", true, true,
       [](HeadlessConsole& c) { c.Type("more").Key(Key::Esc); }, false, "/art/x"},
      {"blanks at both ends are trimmed", "", true, true,
       [](HeadlessConsole& c) { c.Type("  pic.ans  ").Key(Key::Enter); }, true, "PIC.ANS"},
      {"without trimming the blanks stay", "", false, false,
       [](HeadlessConsole& c) { c.Type(" pic ").Key(Key::Enter); }, true, " pic "},
      {"a long path is kept and extended", longPath, true, true,
       [](HeadlessConsole& c) { c.Type(".ans").Key(Key::Enter); }, true, longPath + ".ANS"},
      {"control keys put nothing into a name", "", true, true,
       [](HeadlessConsole& c) { c.Key('a').Keys({Key::Ctrl('p'), Key::Ctrl('g'), Key::Ctrl('a')}).Key('b').Key(Key::Enter); },
       true, "AB"},
      {"Ctrl-U clears the field", "/art/x", true, true,
       [](HeadlessConsole& c) { c.Key(Key::Ctrl('u')).Type("new").Key(Key::Enter); }, true, "NEW"},
      {"Ctrl-Y clears it too", "/art/x", true, true,
       [](HeadlessConsole& c) { c.Key(Key::Left).Key(Key::Ctrl('y')).Key(Key::Enter); }, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseConsole(true, true);
    std::string name = c.start;
    // Starts as the opposite of what is expected, so a call that never returned fails the case.
    bool accepted = !c.accepted;
    con().Do([&] { accepted = AskFileName("FileName: ", c.upperCase, c.trimBlanks, 55, name); });
    c.keys(con());
    Run();
    EXPECT_EQ(accepted, c.accepted);
    EXPECT_EQ(name, c.result);
  }
}

TEST_F(PromptTest, FileNameFieldShowsTheEndOfALongName) {
  std::string name(70, 'a');
  name += "/end";
  con().Do([&] { AskFileName("FileName: ", true, true, 55, name); });
  con().Do([] {
    // One column is kept for the cursor behind the text, so 54 of the 74 characters fit: the first
    // 20 are scrolled out, and 50 letters, "/end" and a blank remain.
    EXPECT_EQ(ScreenText(1, 11, 65), std::string(50, 'a') + "/end ");
    EXPECT_EQ(Video.cursorX, 65);
  });
  con().Key(Key::Esc);
  Run();
}

TEST_F(PromptTest, FileNameFieldShowsControlCharactersInTheirColour) {
  // A name that already holds one, as a file named on the command line may.
  std::string name = "A\x10";
  con().Do([&] { AskFileName("FileName: ", true, true, 55, name); });
  // Ctrl-P has the code 0x10, the same character the name already holds. Had it been accepted, it
  // would stand in column 13.
  con().Key(Key::Ctrl('p')).Do([] {
    EXPECT_EQ(Video.At(11, 1), (Cell{'A', 0x31}));
    EXPECT_EQ(Video.At(12, 1), (Cell{0x10, 0x1E}));
    EXPECT_EQ(Video.At(13, 1), (Cell{' ', 0x31})) << "the typed Ctrl-P put nothing in";
  });
  con().Key(Key::Enter);
  Run();
  EXPECT_EQ(name, "A\x10");
}

TEST_F(PromptTest, MessageWindow) {
  VideoMemory before;
  // An optional, because the window must outlive the action that shows it and be destroyed by a
  // later one.
  std::optional<ShownMessage> message;
  con().Do([&] {
    FillDrawing();
    before = Video;
  });
  con().Do([&] { message.emplace("Finding Screen Files", "[ Please Wait ]"); });
  con().Do([&] {
    EXPECT_EQ(FrameProblem(9, 11, 71, 13, 0x1F), "");
    EXPECT_EQ(ScreenText(11, 33, 47), "[ Please Wait ]");
    EXPECT_EQ(OtherAttr(11, 33, 47, 0x1F), 0);
    // The inner width is 61, so 20 characters leave 41 blanks. The odd one goes to the left: 21
    // before the text and 20 after.
    EXPECT_EQ(ScreenText(12, 10, 70), std::string(21, ' ') + "Finding Screen Files" + std::string(20, ' '));
    EXPECT_EQ(Video.At(31, 12).ch, 'F') << "a 20-character text begins in screen column 31";
    EXPECT_EQ(OtherAttr(12, 10, 70, 0x1E), 0);
    // The shadow changes the colour alone, so the drawing's own character must still be there.
    EXPECT_EQ(Video.At(72, 12), (Cell{before.At(72, 12).ch, 0x08})) << "shadow";
    EXPECT_EQ(Video.At(40, 14), (Cell{before.At(40, 14).ch, 0x08}));
    EXPECT_EQ(Video.cursorShape, CursorHidden);
  });
  con().Do([&] { message.reset(); }).Do([&] {
    EXPECT_EQ(FirstDifference(before, Video), "");
    EXPECT_EQ(Video.cursorShape, CursorFullBlock) << "the cursor shape from before the message";
  });
  EXPECT_EQ(Run(), -1);
}

TEST_F(PromptTest, MessageTextIsCutAndCentred) {
  struct Case {
    std::string text, shown;
  };
  // The digits sit at the end, past the 60 characters that are shown, so a text cut too late would
  // let one of them through.
  const std::string seventy = std::string(60, 'x') + "0123456789";
  // A cut text of 60 characters still has one blank before it in the 61 columns. For "ab" the 59
  // blanks are split into 30 and 29.
  const Case cases[] = {
      {seventy, PadLeft(std::string(60, 'x'), ' ', 61)},
      {"", std::string(61, ' ')},
      {"ab", std::string(30, ' ') + "ab" + std::string(29, ' ')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    UseConsole(true, true);
    std::string shown;
    con().Do([&] {
      ShownMessage message(c.text, "[ T ]");
      // Must be read while message is in scope, as its destructor takes the window off the screen.
      shown = ScreenText(12, 10, 70);
    });
    Run();
    EXPECT_EQ(shown, c.shown);
  }
}

TEST_F(PromptTest, MessageWithoutMemoryStillHidesAndGivesBackTheCursor) {
  VideoMemory before;
  con().Do([&] {
    before = Video;
    FillArena();
    {
      // The inner block ends the message's life before the last cursor check, so the destructor is
      // also tried with no window to take away.
      ShownMessage message("Finding Screen Files", "[ Please Wait ]");
      EXPECT_EQ(FirstDifference(before, Video), "") << "nothing is shown";
      EXPECT_EQ(Video.cursorShape, CursorHidden);
    }
    EXPECT_EQ(Video.cursorShape, CursorFullBlock);
  });
  // Unlike a list that cannot be created, a message without memory does not end the program.
  EXPECT_EQ(Run(), -1);
}

}  // namespace
