// Exact colours on the editor loop: a file holding every form of them shown cell for cell and
// saved again, Alt-U taking a cell's exact colours for typing, frames and clearing, the colour
// grid's "#" entries, and Alt-S asking about the nearest colours for a format without them.
#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "e2e/virtual_terminal.h"
#include "dialog/popup_list.h"
#include "editor/editor_context.h"
#include "platform/base/colour.h"
#include "platform/pc/keys.h"
#include "platform/pc/video.h"
#include "screenfile/screen_file.h"
#include "screenfile/save_targets.h"
#include "screenfile/writers.h"
#include "support/editor_fixture.h"
#include "support/temp_dir.h"

namespace {

// Every form once: PabloDraw's foreground and background, SGR 38;2 and 48;2, 38;5 and 48;5, the
// colon form with a colour space's id, 39 and a reset.
const std::string EveryForm =
    "\x1b[1;126;37;83tA\x1b[0;29;43;83tB\x1b[0m\x1b[38;2;10;20;30mC\x1b[48;2;40;50;60mD\x1b[0m"
    "\x1b[38;5;196mE\x1b[48;5;17mF\x1b[39mG\x1b[0mH\x1b[38:2::1:2:3mI\x1b[0m\r\n";

struct Shown {
  char ch;
  std::uint32_t fg, bg;
  bool exact;
};
constexpr Shown EveryFormShows[] = {
    {'A', 0x7E2553, 0x000000, true}, {'B', 0x7E2553, 0x1D2B53, true}, {'C', 0x0A141E, 0x000000, true},
    {'D', 0x0A141E, 0x28323C, true}, {'E', 0xFF0000, 0x000000, true}, {'F', 0xFF0000, 0x00005F, true},
    {'G', 0xAAAAAA, 0x00005F, true}, {'H', 0xAAAAAA, 0x000000, false}, {'I', 0x010203, 0x000000, true},
};

std::span<const std::uint8_t> AsBytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The cells of row 1 of a reading, checked against what every form shows.
void ExpectEveryForm(const Document& doc, const char* what) {
  for (int i = 0; i < static_cast<int>(std::size(EveryFormShows)); ++i) {
    const Shown& want = EveryFormShows[i];
    const Cell c = doc.At(i + 1, 1);
    EXPECT_EQ(c.ch, want.ch) << what;
    EXPECT_EQ(c.exact, want.exact) << what << " " << want.ch;
    EXPECT_EQ(ForegroundOf(c, DefaultPalette), want.fg) << what << " " << want.ch;
    EXPECT_EQ(BackgroundOf(c, DefaultPalette, false), want.bg) << what << " " << want.ch;
  }
}

class ExactColoursSession : public EditorFixture {
 protected:
  // Starts saving the drawing under the name with Alt-S, through the dialog to what it asks
  // then; that screen is kept in shown.
  void SaveAs(const std::string& name, std::string& shown) {
    con().Key(Key::Alt('s')).Type(dir.path() + "/" + name).Key(Key::Enter);
    con().Key(Key::Enter).Key(Key::End).Key(Key::Down).Key(Key::Enter).Key(Key::Enter);
    con().Do([&shown] {
      for (int row = 1; row <= ScreenRows; ++row) shown += ScreenText(row) + "\n";
    });
  }

  TempDir dir;
};

TEST_F(ExactColoursSession, EveryFormIsShownExactlyAndKeptBySavingAndConverting) {
  dir.Write("forms.ans", EveryForm);
  std::vector<Cell> shown;
  con().Do([&] {
    for (int x = 1; x <= static_cast<int>(std::size(EveryFormShows)); ++x) shown.push_back(EditCell(x, 1));
  });
  con().Type("!").Key(Key::Alt('w'));  // on row 2, where the file left the cursor
  EXPECT_EQ(Run({dir.path() + "/forms.ans"}), -1);
  // Video memory holds the exact colours; a 24-bit terminal shows them (the renderer's tests).
  ASSERT_EQ(shown.size(), std::size(EveryFormShows));
  Document onScreen;
  for (std::size_t i = 0; i < shown.size(); ++i) onScreen.Put(static_cast<int>(i) + 1, 1, shown[i]);
  ExpectEveryForm(onScreen, "on the screen");

  const std::string saved = dir.Read("forms.ans");
  Document back;
  ReadScreen(AsBytes(saved), "forms.ans", back);
  ExpectEveryForm(back, "saved and read again");
  EXPECT_EQ(back.At(1, 2).ch, '!');

  // Converted to the text for today's terminals with 24-bit colours, a terminal shows them all.
  const ScreenFormat& utf8 = *FormatNamed("utf8");
  const WriteResult text = WriteScreen(utf8, back, DrawingExtent(back), SaveAction::None, ScreenInfo{}, "20260101",
                                       "forms.txt", TextColors::TrueColor);
  ASSERT_TRUE(text.Ok());
  VirtualTerminal term(80, 3);
  term.Write(text.bytes);
  ASSERT_FALSE(text.bytes.empty());
  for (int i = 0; i < static_cast<int>(std::size(EveryFormShows)); ++i) {
    const Shown& want = EveryFormShows[i];
    const VirtualTerminal::CellView v = term.Cell(i + 1, 1);
    EXPECT_EQ(v.text, std::string(1, want.ch));
    EXPECT_EQ(v.fg.isDefault ? 0xAAAAAAu : v.fg.Rgb(), want.fg) << want.ch;
    EXPECT_EQ(v.bg.isDefault ? 0u : v.bg.Rgb(), want.bg) << want.ch;
  }
}

TEST_F(ExactColoursSession, AltUTakesTheExactColoursForTypingFramesAndClearing) {
  con().Do([] { Ed().Drawing->Put(1, 1, ExactCell('q', 0x1D2B53, 0x7E2553, 0x51)); });
  con().Key(Key::Alt('u')).Key(Key::Down).Type("xy");
  // A frame round (1, 4)-(3, 6), then the drawing colour back to a palette one.
  con().Key(Key::Down).Key(Key::Down).Key(Key::Home);
  con().Key(Key::Alt('e')).Key(Key::Enter).Key(Key::Right).Key(Key::Right).Key(Key::Down).Key(Key::Down).Key(Key::Enter);
  con().Key(Key::Alt('i')).Do([] {
    EXPECT_FALSE(Ed().InkExact) << "Alt-I gives a palette colour";
  });
  Run();
  const Cell navyOnPurple = ExactCell('x', 0x1D2B53, 0x7E2553, 0x51);
  EXPECT_EQ(EditCell(1, 2), navyOnPurple);
  EXPECT_EQ(EditCell(2, 2).exact, true);
  EXPECT_EQ(EditCell(2, 2).fg, navyOnPurple.fg);
  EXPECT_FALSE(Ed().Drawing->At(2, 5).exact) << "the frame's inside stays";
  for (const auto& [x, y] : {std::pair{1, 4}, {3, 4}, {1, 6}, {3, 6}, {2, 4}, {1, 5}}) {
    SCOPED_TRACE(testing::Message() << x << "," << y);
    const Cell c = Ed().Drawing->At(x, y);
    EXPECT_TRUE(c.exact);
    EXPECT_EQ(c.bg, navyOnPurple.bg);
  }
}

TEST_F(ExactColoursSession, CopyUndoAndRedoKeepExactColours) {
  const Cell navy = ExactCell('n', 0x1D2B53, 0x000000, 0x01), purple = ExactCell('p', 0x7E2553, 0x101010, 0x05);
  std::vector<Cell> copied, undone, redone;
  const auto row3 = [](std::vector<Cell>& into) {
    return [&into] { into = {Ed().Drawing->At(1, 3), Ed().Drawing->At(2, 3)}; };
  };
  con().Do([&] {
    Ed().Drawing->Put(1, 1, navy);
    Ed().Drawing->Put(2, 1, purple);
  });
  con().Key(Key::Alt('c')).Key(Key::Enter).Key(Key::Right).Key(Key::Enter);  // (1, 1) to (2, 1)
  con().Key(Key::Down).Key(Key::Down).Key(Key::Enter).Do(row3(copied));
  con().Key(Key::AltBackspace).Do(row3(undone));
  con().Key(Key::Alt('n')).Do(row3(redone));
  Run();
  EXPECT_EQ(copied, (std::vector<Cell>{navy, purple}));
  EXPECT_FALSE(undone[0].exact);
  EXPECT_EQ(redone, (std::vector<Cell>{navy, purple}));
}

TEST_F(ExactColoursSession, TheGridsHashKeySetsAnExactColour) {
  con().Key(Key::Alt('a')).Type("#");
  // The foreground field holds the drawing colour's own: cleared and typed anew.
  for (int i = 0; i < 7; ++i) con().Key(Key::Backspace);
  con().Type("#1d2b53").Key(Key::Tab);
  for (int i = 0; i < 7; ++i) con().Key(Key::Backspace);
  con().Type("zz").Key(Key::Enter);  // not a colour: the bell, and the field stays
  Cell sample;
  con().Key(Key::Backspace).Key(Key::Backspace).Type("7E2553").Key(Key::Enter).Do([&] { sample = Video.At(14, 2); });
  con().Type("k");
  Run();
  EXPECT_EQ(con().bells(), 1);
  EXPECT_EQ(sample, ExactCell('C', 0x1D2B53, 0x7E2553, 0x51)) << "the colour sample shows the exact colours";
  EXPECT_EQ(EditCell(1, 1), ExactCell('k', 0x1D2B53, 0x7E2553, 0x51));
}

TEST_F(ExactColoursSession, SavingWhereThereAreNoExactColoursAsksForTheNearest) {
  struct Case {
    const char* answer;
    bool written;
  };
  for (const Case c : {Case{"y", true}, Case{"n", false}, Case{"", false}}) {
    SCOPED_TRACE(c.answer);
    UseConsole(true, true);
    std::string question, notice;
    std::uint8_t yesAttr = 0, noAttr = 0;
    con().Do([] {
      Ed().Drawing->Put(2, 1, ExactCell('q', 0x1D2B53, 0x000000, 0x01));
      Ed().ScreenFileName.Assign("");
    });
    SaveAs("pic.avt", question);
    con().Do([&] {
      yesAttr = Video.At(31, 10).attr;
      noAttr = Video.At(31, 11).attr;
    });
    if (*c.answer)
      con().Type(c.answer);
    else
      con().Key(Key::Enter);  // the preselected answer
    con().Do([&] {
      for (int row = 1; row <= ScreenRows; ++row) notice += ScreenText(row) + "\n";
    });
    con().Type("q");
    Run();
    EXPECT_NE(question.find("[ Nearest Colours? ]"), std::string::npos) << question;
    EXPECT_EQ(noAttr, PopupColors.selected.Value()) << "No is preselected";
    EXPECT_EQ(yesAttr, PopupColors.text.Value());
    if (c.written) {
      Document back;
      ReadScreen(AsBytes(dir.Read("pic.avt")), "pic.avt", back);
      EXPECT_EQ(back.At(2, 1), (Cell{'q', 0x01})) << "navy as blue";
      std::filesystem::remove(dir.File("pic.avt"));
    } else {
      EXPECT_NE(notice.find("avt cannot write cell 2,1: it has no 24-bit colours"), std::string::npos) << notice;
      EXPECT_EQ(dir.Listing(), "");
    }
  }
}

// TundraDraw says 24-bit colours: Alt-S writes an exact cell as it is, asking nothing.
TEST_F(ExactColoursSession, SavingAsTundraDrawKeepsExactColoursWithoutAsking) {
  UseConsole(true, true);
  std::string after;
  con().Do([] {
    Ed().Drawing->Put(2, 1, ExactCell('q', 0x1D2B53, 0x7E2553, 0x01));
    Ed().ScreenFileName.Assign("");
  });
  SaveAs("pic.tnd", after);
  con().Type("q");
  Run();
  EXPECT_EQ(after.find("[ Nearest Colours? ]"), std::string::npos) << after;
  Document back;
  const ScreenRead read = ReadScreen(AsBytes(dir.Read("pic.tnd")), "pic.tnd", back);
  ASSERT_TRUE(read.Ok()) << read.failure;
  // A file of few colours reads them as the drawing's palette.
  EXPECT_EQ(ForegroundOf(back.At(2, 1), read.info.palette), 0x1D2B53u);
  EXPECT_EQ(BackgroundOf(back.At(2, 1), read.info.palette, read.info.iceColors), 0x7E2553u);
  EXPECT_EQ(back.At(2, 1).ch, 'q');
}

}  // namespace
