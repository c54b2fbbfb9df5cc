// Undo and redo on the real editor loop, for every kind of change; the title line's file name
// and star; the exit prompt for a changed drawing; the quick save.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "editor/edited_drawing.h"
#include "editor/editor_context.h"
#include "platform/base/text.h"
#include "platform/pc/keys.h"
#include "screenfile/save_targets.h"
#include "screenfile/writers.h"
#include "support/editor_fixture.h"
#include "support/temp_dir.h"

namespace {

const KeyWord Undo = Key::AltBackspace, Redo = Key::Alt('n');

class EditHistoryTest : public EditorFixture {
 protected:
  // From a scripted action: a drawing whose cells all differ from their neighbours.
  static void PatternDrawing() {
    for (int y = 1; y <= ViewRows; ++y) {
      std::string row;
      for (int x = 1; x <= DefaultDrawingCols; ++x) row += static_cast<char>('!' + (x * 7 + y * 3) % 90);
      PutDrawing(1, y, row, static_cast<std::uint8_t>(0x10 + y));
    }
  }
  static CursorAt Cursor() { return {Ed().View->CursorX(), Ed().View->CursorY()}; }
  static std::string FileField() { return TrimTrailing(ScreenText(1, 17, 44), ' '); }

  TempDir dir;
};

TEST_F(EditHistoryTest, EveryKindOfChangeIsOneStepUndoneAndRedoneCellForCell) {
  struct Case {
    const char* name;
    std::function<void(HeadlessConsole&)> keys;
  };
  const Case cases[] = {
      {"typing on a row", [](HeadlessConsole& c) { c.Type("abcd"); }},
      {"typing in insert mode", [](HeadlessConsole& c) { c.Key(Key::Ins).Type("xy"); }},
      {"Backspace", [](HeadlessConsole& c) { c.Key(Key::Backspace); }},
      {"Del", [](HeadlessConsole& c) { c.Key(Key::Del); }},
      {"a set character", [](HeadlessConsole& c) { c.Key(Key::F(3)); }},
      {"a line-drawing step", [](HeadlessConsole& c) { c.Keys({Key::Alt('d'), Key::Home, Key::Enter, Key::Right}); }},
      {"clearing an area", [](HeadlessConsole& c) { c.Keys({Key::Alt('z'), Key::Enter, Key::Right, Key::Down, Key::Enter, Key::Enter}); }},
      {"an attribute fill", [](HeadlessConsole& c) { c.Keys({Key::Alt('f'), Key::Enter, Key::Right, Key::Enter, Key::Right, Key::Enter}); }},
      {"a frame", [](HeadlessConsole& c) { c.Keys({Key::Alt('e'), Key::Enter, Key::Right, Key::Right, Key::Down, Key::Down, Key::Enter}); }},
      {"a copy", [](HeadlessConsole& c) { c.Keys({Key::Alt('c'), Key::Enter, Key::Right, Key::Enter, Key::Down, Key::Down, Key::Enter}); }},
      {"a move", [](HeadlessConsole& c) { c.Keys({Key::Alt('m'), Key::Enter, Key::Right, Key::Enter, Key::Down, Key::Right, Key::Enter}); }},
      {"inserting a line", [](HeadlessConsole& c) { c.Key(Key::Alt('v')); }},
      {"deleting a line", [](HeadlessConsole& c) { c.Key(Key::Alt('y')); }},
      {"a BBS code", [](HeadlessConsole& c) { c.Keys({Key::Alt('p'), Key::Enter}); }},
      {"a paste of two lines", [](HeadlessConsole& c) { c.Paste("first\nsecond\n"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseConsole(true, true);
    Document before, after;
    CursorAt cursorBefore, cursorAfter;
    con().Do([] { PatternDrawing(); });
    StartAt(10, 5);
    con().Do([&] {
      before = *Ed().Drawing;
      cursorBefore = Cursor();
    });
    c.keys(con());
    con().Do([&] {
      after = *Ed().Drawing;
      cursorAfter = Cursor();
      EXPECT_FALSE(after == before) << "the command changed the drawing";
    });
    con().Key(Undo).Do([&] {
      EXPECT_TRUE(*Ed().Drawing == before) << "one undo takes the whole change back";
      EXPECT_EQ(Cursor(), cursorBefore);
    });
    con().Key(Redo).Do([&] {
      EXPECT_TRUE(*Ed().Drawing == after);
      EXPECT_EQ(Cursor(), cursorAfter);
    });
    con().Key(Undo);
    Run();
    EXPECT_TRUE(*Ed().Drawing == before);
  }
}

TEST_F(EditHistoryTest, TheColourAndTheModesStayWhatTheyAre) {
  con().Type("ab").Key(Key::Alt('b')).Key(Key::Ins).Key(Undo);
  Run();
  EXPECT_EQ(Ed().Drawing->At(1, 1).ch, ' ');
  EXPECT_EQ(CurrentAttr(Ed()), 0x9E) << "the blink bit set after the typing stays";
  EXPECT_TRUE(Ed().InsertMode);
}

TEST_F(EditHistoryTest, TypingIsOneStepPerRunOnARow) {
  con().Type("ab").Key(Key::Right).Type("cd").Key(Key::Enter).Type("ef");
  con().Key(Undo).Do([] {
    EXPECT_EQ(Ed().Drawing->At(1, 2).ch, ' ');
    EXPECT_EQ(Ed().Drawing->At(4, 1).ch, 'c') << "the run on row 2 went alone";
  });
  con().Key(Undo).Do([] { EXPECT_EQ(Ed().Drawing->At(4, 1).ch, ' '); });
  con().Key(Undo).Do([] { EXPECT_EQ(Ed().Drawing->At(1, 1).ch, ' '); });
  con().Key(Undo);  // nothing left: the bell
  Run();
  EXPECT_EQ(con().bells(), 1);
}

TEST_F(EditHistoryTest, UndoTakesALoadBackAndANewChangeClearsRedo) {
  dir.Write("pic.ans", "\x1b[31mLOADED");
  con().Do([] { Ed().ScreenFileName.Assign(""); });  // the field then starts as "*.A??"
  con().Type("mine");
  con().Key(Key::Alt('l')).Key('y');  // the drawing changed: load all the same
  for (int i = 0; i < 5; ++i) con().Key(Key::Backspace);  // the field's "*.A??"
  con().Type(dir.path() + "/pic.ans").Key(Key::Enter);
  con().Do([] { EXPECT_EQ(Ed().Drawing->At(1, 1).ch, 'L'); });
  con().Key(Undo).Do([] {
    EXPECT_EQ(Ed().Drawing->At(1, 1).ch, 'm') << "the drawing from before the load";
    EXPECT_EQ(Ed().Drawing->At(4, 1).ch, 'e');
  });
  con().Type("X").Key(Redo);
  Run();
  EXPECT_EQ(con().bells(), 1) << "nothing to redo after a new change";
  EXPECT_EQ(Ed().Drawing->At(5, 1).ch, 'X');
}

// A record given with Alt-T is a change like any other, and a load takes its record and colour
// mode with it when it is undone.
TEST_F(EditHistoryTest, TheRecordAndTheColourModeGoBackWithUndo) {
  // An iCE file with a SAUCE record: "ICE" then ^Z, the record (ANSi, iCE flag).
  std::string record = "SAUCE00" + std::string("Loaded title") + std::string(35 - 12, ' ');
  record += std::string(20, ' ') + std::string(20, ' ') + "20261224";
  record += std::string("\x03\0\0\0", 4) + "\x01\x01" + std::string("\x50\0\x19\0\0\0\0\0", 8) + std::string("\0\x01", 2);
  record += std::string(22, '\0');
  ASSERT_EQ(record.size(), 128u);
  dir.Write("ice.ans", "ICE\x1a" + record);
  con().Do([] { Ed().ScreenFileName.Assign(""); });  // the load's field then starts as "*.A??"
  con().Key(Key::Alt('t')).Type("Mine").Key(Key::Enter);
  con().Do([] {
    ASSERT_TRUE(Ed().Info->sauce);
    EXPECT_EQ(Ed().Info->sauce->title, "Mine");
  });
  con().Key(Key::Alt('l')).Key('y');
  for (int i = 0; i < 5; ++i) con().Key(Key::Backspace);
  con().Type(dir.path() + "/ice.ans").Key(Key::Enter);
  con().Do([] {
    ASSERT_TRUE(Ed().Info->sauce);
    EXPECT_EQ(Ed().Info->sauce->title, "Loaded title");
    EXPECT_TRUE(Ed().Info->iceColors);
    EXPECT_EQ(ScreenText(2, 14, 18), " iCE ");
  });
  con().Key(Undo).Do([] {
    ASSERT_TRUE(Ed().Info->sauce) << "the record from before the load";
    EXPECT_EQ(Ed().Info->sauce->title, "Mine");
    EXPECT_FALSE(Ed().Info->iceColors);
    EXPECT_EQ(ScreenText(2, 14, 18), "Color");
  });
  con().Key(Undo).Do([] { EXPECT_FALSE(Ed().Info->sauce) << "Alt-T undone"; });
  con().Key(Redo).Key(Redo);
  Run();
  ASSERT_TRUE(Ed().Info->sauce);
  EXPECT_EQ(Ed().Info->sauce->title, "Loaded title");
  EXPECT_TRUE(Ed().Info->iceColors);
}

// A file loaded with Alt-L becomes the drawing's file: the title names it without a star, and a
// quick save writes it. One that could not be read stays someone else's.
TEST_F(EditHistoryTest, ALoadedFileBecomesTheDrawingsFile) {
  dir.Write("pic.ans", "LOADED");
  con().Do([] { Ed().ScreenFileName.Assign(""); });
  con().Type("mine");
  con().Key(Key::Alt('l')).Key('y');
  for (int i = 0; i < 5; ++i) con().Key(Key::Backspace);
  con().Type(dir.path() + "/pic.ans").Key(Key::Enter);
  con().Do([this] {
    EXPECT_EQ(FileField().substr(FileField().size() - 7), "pic.ans") << FileField();
    EXPECT_FALSE(DrawingChanged(*Ed().Edited));
  });
  con().Type("!").Key(Key::Alt('w'));  // the cursor is where the file left it
  Run();
  EXPECT_EQ(dir.Read("pic.ans"), "LOADED!\r\n");
  EXPECT_FALSE(DrawingChanged(*Ed().Edited));
}

// A file found without regard to case is shown and kept as it is spelled on the disk, whether
// it was named on the command line or at Alt-L.
TEST_F(EditHistoryTest, ALoadedFileIsNamedAsItIsSpelledOnTheDisk) {
  for (const bool atAltL : {false, true}) {
    SCOPED_TRACE(atAltL ? "Alt-L" : "the command line");
    dir.Write("Pic.Ans", "LOADED");
    UseConsole(true, true);
    const std::string typed = dir.path() + "/PIC.ANS";
    if (atAltL) {
      con().Do([] { Ed().ScreenFileName.Assign(""); });
      con().Key(Key::Alt('l'));
      for (int i = 0; i < 5; ++i) con().Key(Key::Backspace);
      con().Type(typed).Key(Key::Enter);
    }
    con().Do([this] { EXPECT_EQ(FileField(), "Pic.Ans"); });
    con().Type("!").Key(Key::Alt('w'));
    if (atAltL) Run();
    else Run({typed});
    EXPECT_EQ(dir.Listing(), "Pic.Ans") << "no twin in capitals";
    EXPECT_EQ(dir.Read("Pic.Ans"), "LOADED!\r\n");
    EXPECT_TRUE(Ed().Edited->file.ends_with("/Pic.Ans")) << Ed().Edited->file;
    std::remove(dir.File("Pic.Ans").c_str());
  }
}

// Alt-L on a drawing changed since it was saved asks first, No preselected: Enter or No keeps
// the drawing and asks for no name; Yes goes on to the load. An unchanged drawing is not asked about.
TEST_F(EditHistoryTest, LoadAsksFirstWithNoFirstWhileTheDrawingHasChanges) {
  dir.Write("pic.ans", "LOADED");
  struct Case {
    const char* name;
    std::function<void(HeadlessConsole&)> before;
    bool asked;
    std::function<void(HeadlessConsole&)> answer;
    bool loaded;
  };
  const Case cases[] = {
      {"changed, Enter", [](HeadlessConsole& c) { c.Type("x"); }, true, [](HeadlessConsole& c) { c.Key(Key::Enter); }, false},
      {"changed, n", [](HeadlessConsole& c) { c.Type("x"); }, true, [](HeadlessConsole& c) { c.Key('n'); }, false},
      {"changed, Esc", [](HeadlessConsole& c) { c.Type("x"); }, true, [](HeadlessConsole& c) { c.Key(Key::Esc); }, false},
      {"changed, y", [](HeadlessConsole& c) { c.Type("x"); }, true, [](HeadlessConsole& c) { c.Key('y'); }, true},
      {"changed and undone", [](HeadlessConsole& c) { c.Type("x").Key(Undo); }, false, [](HeadlessConsole&) {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseConsole(true, true);
    con().Do([] { Ed().ScreenFileName.Assign(""); });
    c.before(con());
    bool shown = false;
    con().Key(Key::Alt('l')).Do([&] { shown = ScreenText(9).find("[ Load: drawing not saved ]") != std::string::npos; });
    c.answer(con());
    for (int i = 0; i < 5; ++i) con().Key(Key::Backspace);
    con().Type(dir.path() + "/pic.ans").Key(Key::Enter);
    Run();
    EXPECT_EQ(shown, c.asked);
    EXPECT_EQ(Ed().Drawing->At(1, 1).ch == 'L', c.loaded) << "the keys after a refusal are typed";
  }
}

// Undo and redo across a load give the drawing back with its own file and saved state: the title
// names the file it came from, a quick save writes that file (never the one loaded), and the
// star and the exit question follow.
TEST_F(EditHistoryTest, UndoAcrossALoadGivesBackTheFileAndItsSavedState) {
  dir.Write("old.ans", "OLD");
  dir.Write("new.ans", "NEW FILE");
  con().Do([] { Ed().ScreenFileName.Assign(""); });
  con().Key(Key::Alt('l'));
  for (int i = 0; i < 5; ++i) con().Key(Key::Backspace);
  con().Type(dir.path() + "/old.ans").Key(Key::Enter);
  con().Key(Key::End).Type("!");  // old.ans changed, not saved
  con().Key(Key::Alt('l')).Key('y');
  for (int i = 0; i < 40; ++i) con().Key(Key::Backspace);
  con().Type(dir.path() + "/new.ans").Key(Key::Enter);
  con().Do([this] {
    EXPECT_TRUE(FileField().ends_with("new.ans")) << FileField();
    EXPECT_FALSE(DrawingChanged(*Ed().Edited));
  });
  con().Key(Undo).Do([this] {
    EXPECT_TRUE(FileField().ends_with("old.ans*")) << FileField();
    EXPECT_TRUE(DrawingChanged(*Ed().Edited));
  });
  con().Key(Undo).Do([this] {
    EXPECT_TRUE(FileField().ends_with("old.ans")) << "back as old.ans was loaded: " << FileField();
    EXPECT_FALSE(DrawingChanged(*Ed().Edited));
  });
  con().Key(Redo).Key(Key::Alt('w'));  // the changed old drawing, saved to its own file
  con().Do([this] {
    EXPECT_EQ(dir.Read("new.ans"), "NEW FILE") << "the loaded file is untouched";
    EXPECT_TRUE(dir.Read("old.ans").starts_with("OLD")) << dir.Read("old.ans");
    EXPECT_NE(dir.Read("old.ans").find('!'), std::string::npos);
    EXPECT_FALSE(DrawingChanged(*Ed().Edited));
  });
  con().Key(Redo).Do([this] {
    EXPECT_TRUE(FileField().ends_with("new.ans")) << FileField();
    EXPECT_FALSE(DrawingChanged(*Ed().Edited)) << "as new.ans was loaded";
  });
  con().Key(Undo).Do([this] {
    EXPECT_TRUE(FileField().ends_with("old.ans")) << "saved since: no star " << FileField();
    EXPECT_FALSE(DrawingChanged(*Ed().Edited));
  });
  Run();
}

TEST_F(EditHistoryTest, TheTitleNamesTheFileAndStarsItWhileChanged) {
  con().Do([] { EXPECT_EQ(FileField(), "none.ans"); });
  con().Type("a").Do([] {
    EXPECT_EQ(FileField(), "none.ans*");
    EXPECT_TRUE(DrawingChanged(*Ed().Edited));
  });
  con().Key(Undo).Do([] { EXPECT_EQ(FileField(), "none.ans") << "back as it was: no star"; });
  con().Key(Key::Right).Do([] { EXPECT_EQ(FileField(), "none.ans") << "moving changes nothing"; });
  Run();
  // A name longer than the field is cut to make room for the star.
  UseConsole(true, true);
  con().Type("b");
  Run({dir.path() + "/a-very-long-screen-file-name-indeed.ans"});
  EXPECT_EQ(ScreenText(1, 17, 44), "a-very-long-screen-file-nam*");
  EXPECT_EQ(ScreenText(1, 46, 51), std::string(6, ' ')) << "the line-drawing indicator's columns stay apart";
}

// The title shows a file name's control characters escaped.
TEST_F(EditHistoryTest, TheTitleShowsANamesControlCharactersEscaped) {
  Run({dir.path() + "/\x1b[2J\a.1"});
  EXPECT_EQ(FileField(), "\\033[2J\\007.1");
}

// An undone change counts as no change. With changes pending, Enter takes No and the editor stays,
// so Run gives -1 instead of the exit code 0.
TEST_F(EditHistoryTest, ExitAsksWithNoFirstOnlyWhileTheDrawingHasChanges) {
  struct Case {
    const char* name;
    std::function<void(HeadlessConsole&)> before;
    const char* header;
    bool ends;  // Enter takes the preselected answer
  };
  const Case cases[] = {
      {"unchanged", [](HeadlessConsole&) {}, "[ Exit Velmor ]", true},
      {"changed", [](HeadlessConsole& c) { c.Type("x"); }, "[ Exit: drawing not saved ]", false},
      {"changed and undone", [](HeadlessConsole& c) { c.Type("x").Key(Undo); }, "[ Exit Velmor ]", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseConsole(true, true);
    c.before(con());
    bool shown = false;
    // The header is read between Alt-X and Enter, while the prompt is still on the screen.
    con().Key(Key::Alt('x')).Do([&] { shown = ScreenText(9).find(c.header) != std::string::npos; }).Key(Key::Enter);
    EXPECT_EQ(Run(), c.ends ? 0 : -1);
    EXPECT_TRUE(shown);
  }
}

TEST_F(EditHistoryTest, QuickSaveWritesTheWholeDrawingToItsFile) {
  const std::string file = dir.path() + "/tall.ans";
  std::string want;
  con().Do([] {
    Ed().Drawing->Resize(30, Cell{' ', 0x03});
    PutDrawing(1, 1, "top", 0x1E);
    PutDrawing(3, 28, "bottom", 0x4F);
  });
  con().Type("z");
  con().Do([&] {
    EXPECT_EQ(DrawingExtent(*Ed().Drawing), (Rect{1, 1, DefaultDrawingCols, 28}));
    want = WriteAnsi(*Ed().Drawing, DrawingExtent(*Ed().Drawing), SaveAction::None).bytes;
  });
  con().Key(Key::Alt('w')).Do([] { EXPECT_EQ(FileField(), "tall.ans") << "saved: no star"; });
  Run({file});
  EXPECT_EQ(dir.Read("tall.ans"), want);
  EXPECT_FALSE(DrawingChanged(*Ed().Edited));
}

TEST_F(EditHistoryTest, QuickSaveWithoutAFileAsksForOneAndMakesItTheDrawings) {
  con().Do([] {
    Ed().ScreenFileName.Assign("");  // the field then starts empty
    Ed().Edited->file.clear();       // as after a start without a file
  });
  con().Type("hello").Key(Key::Alt('w'));
  con().Type(dir.path() + "/named.avt").Key(Key::Enter);
  Run();
  EXPECT_EQ(dir.Read("named.avt"), WriteAvatar(*Ed().Drawing, Rect{1, 1, Ed().Drawing->Cols(), 1}, SaveAction::None).bytes);
  EXPECT_EQ(Ed().Edited->file, dir.path() + "/named.avt");
  EXPECT_EQ(TrimTrailing(ScreenText(1, 17, 44), ' '), "named.avt");
}

TEST_F(EditHistoryTest, SavingPartOfTheDrawingLeavesItChanged) {
  const std::string name = dir.path() + "/part.asc";
  con().Do([] {
    PutDrawing(1, 3, "kept", 0x07);
    Ed().ScreenFileName.Assign("");  // the field then starts empty
  });
  con().Type("ab").Key(Key::Alt('s'));
  con().Type(name).Key(Key::Enter);
  con().Keys({Key::Home, Key::Enter, Key::Right, Key::Enter, Key::Enter});  // the area (1,1)-(2,1), action None
  Run();
  EXPECT_EQ(dir.Read("part.asc"), "ab\r\n");
  EXPECT_TRUE(DrawingChanged(*Ed().Edited)) << "row 3 was not saved";
}

}  // namespace
