// Alt-T on the real editor: the drawing's SAUCE record and iCE colours in a form, what the keys
// do to them, and the screen given back.
#include <gtest/gtest.h>

#include <string>

#include "editor/editor_context.h"
#include "platform/base/text.h"
#include "platform/pc/keys.h"
#include "platform/pc/video.h"
#include "popup/screen_info_dialog.h"
#include "support/editor_fixture.h"

namespace {

// The form's rows on the screen: the title field on row 5, from column 16.
constexpr int TitleRow = 5, AuthorRow = 6, GroupRow = 7, IceRow = 8, FirstCommentRow = 10, FieldCol = 16;

class ScreenInfoDialogTest : public EditorFixture {
 protected:
  // A field's text as the form shows it, without its padding.
  static std::string FieldText(int row, int col, int length) { return TrimTrailing(ScreenText(row, col, col + length - 1), ' '); }
};

TEST_F(ScreenInfoDialogTest, ANewRecordFromTheFormsFields) {
  std::vector<Cell> before, shown;
  con().Do([&] { before = ScreenCells(); });
  con().Key(Key::Alt('t'));
  con().Do([&] {
    EXPECT_EQ(TrimBlanks(ScreenText(4, 5, 76)).find("[ Screen Record ]") != std::string::npos, true);
    EXPECT_EQ(FieldText(TitleRow, FieldCol, 35), "");
    EXPECT_EQ(ScreenText(IceRow, FieldCol, FieldCol + 2), "[ ]");
  });
  con().Type("Welcome").Key(Key::Tab).Type("Ann").Key(Key::Down).Type("Board").Key(Key::Tab).Key(Key::Space);
  con().Do([&] { EXPECT_EQ(ScreenText(IceRow, FieldCol, FieldCol + 2), "[X]"); });
  con().Key(Key::Tab).Type("first line").Key(Key::Down).Type("second").Key(Key::Down);
  con().Do([&] {
    EXPECT_EQ(FieldText(FirstCommentRow + 1, 9, 64), "second");
    shown = ScreenCells();
  });
  con().Key(Key::Enter);
  con().Do([&] {
    std::vector<Cell> after = ScreenCells();
    // The status line's colour sample now reads iCE, and the title marks the drawing changed;
    // everything else is as before.
    for (int x = 14; x <= 18; ++x) after[ScreenCols + x - 1] = before[ScreenCols + x - 1];
    for (int x = 1; x <= ScreenCols; ++x) after[x - 1] = before[x - 1];
    EXPECT_TRUE(after == before) << "the form gives the screen back";
    EXPECT_EQ(ScreenText(2, 14, 18), " iCE ");
    EXPECT_NE(ScreenText(1).find('*'), std::string::npos) << "a new record is a change to save: " << ScreenText(1);
  });
  Run();
  const ScreenInfo& info = *Ed().Info;
  ASSERT_TRUE(info.sauce);
  EXPECT_EQ(info.sauce->title, "Welcome");
  EXPECT_EQ(info.sauce->author, "Ann");
  EXPECT_EQ(info.sauce->group, "Board");
  EXPECT_EQ(info.sauce->comments, (std::vector<std::string>{"first line", "second"})) << "the empty last line dropped";
  EXPECT_TRUE(info.iceColors);
  EXPECT_EQ(info.sauce->flags & SauceRecord::IceFlag, SauceRecord::IceFlag);
  EXPECT_TRUE(Video.iceColors) << "the screen shows bit 7 as a bright background";
}

TEST_F(ScreenInfoDialogTest, EscLeavesTheRecordAndTheModeAsTheyWere) {
  SauceRecord record;
  record.title = "Old";
  record.date = "19940101";
  record.fontName = "IBM VGA";
  record.flags = 0x10;
  con().Do([&] { Ed().Info->sauce = record; });
  con().Key(Key::Alt('t'));
  con().Do([&] { EXPECT_EQ(FieldText(TitleRow, FieldCol, 35), "Old"); });
  con().Type(" and new").Key(Key::Tab).Key(Key::Tab).Key(Key::Tab).Key(Key::Space).Key(Key::Esc);
  Run();
  EXPECT_EQ(Ed().Info->sauce, record);
  EXPECT_FALSE(Ed().Info->iceColors);
}

TEST_F(ScreenInfoDialogTest, EditingARecordKeepsWhatTheFormDoesNotShow) {
  SauceRecord record;
  record.title = "Old";
  record.date = "19940101";
  record.fontName = "IBM VGA";
  record.flags = 0x12;
  record.tInfo1 = 160;
  record.comments = {"kept"};
  con().Do([&] { Ed().Info->sauce = record; });
  con().Key(Key::Alt('t'));
  con().Do([&] { EXPECT_EQ(FieldText(FirstCommentRow, 9, 64), "kept"); });
  // Backspace over the title and a text longer than the field's 35 characters.
  con().Keys({Key::Backspace, Key::Backspace, Key::Backspace}).Type(std::string(40, 't'));
  con().Key(Key::ShiftTab).Key(Key::Up).Key(Key::Tab).Key(Key::Tab).Key(Key::Tab).Type("y").Key(Key::Enter);
  Run();
  ASSERT_TRUE(Ed().Info->sauce);
  const SauceRecord& now = *Ed().Info->sauce;
  EXPECT_EQ(now.title, std::string(35, 't')) << "the field holds no more than the record does";
  EXPECT_EQ(now.date, "19940101");
  EXPECT_EQ(now.fontName, "IBM VGA");
  EXPECT_EQ(now.tInfo1, 160);
  EXPECT_EQ(now.flags, 0x13) << "the other flags kept, iCE set by y";
  EXPECT_EQ(now.comments, std::vector<std::string>{"kept"});
  EXPECT_GT(con().bells(), 0) << "the characters past the field's length rang";
}

// A drawing without a record gets none unless a text is entered; its colour mode changes anyway.
TEST_F(ScreenInfoDialogTest, NoRecordNobodyAskedFor) {
  con().Key(Key::Alt('t')).Key(Key::Tab).Key(Key::Tab).Key(Key::Tab).Key(Key::Space).Key(Key::Enter);
  Run();
  EXPECT_FALSE(Ed().Info->sauce);
  EXPECT_TRUE(Ed().Info->iceColors);
  UseConsole(true, true);
  con().Key(Key::Alt('t')).Key(Key::Enter);
  Run();
  EXPECT_FALSE(Ed().Info->sauce);
  EXPECT_FALSE(Ed().Info->iceColors);
}

}  // namespace
