// Real BBS screen files through the interpreter on a document: every file of the shared corpus
// renders within the document's limits and comes to an end; a few files show their characteristic
// cells where their bytes put them; and plain ANSI files look the same as in a terminal emulator.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/virtual_terminal.h"
#include "platform/base/cp437.h"
#include "screenfile/interpreter.h"
#include "screenfile/screen_fixture.h"
#include "screenfile/terminal_peer.h"
#include "support/corpus.h"

namespace fs = std::filesystem;

namespace {

class CorpusTest : public ScreenFixture {
 protected:
  void SetUp() override {
    if (!fs::is_directory(Corpus)) GTEST_SKIP() << "no corpus at " << Corpus;
  }
  // A fresh document and interpreter, as at program start, and the whole file fed to it.
  void Render(const fs::path& path) {
    UseDocument(ViewRows);
    music = MusicSettings{};
    Feed(ReadBytes(path));
    term->Finish();
  }
  // The text of cells from (x, y) of the document.
  std::string TextAt(int x, int y, int length) const {
    std::string s;
    for (int i = 0; i < length; ++i) s += static_cast<char>(At(x + i, y).ch);
    return s;
  }
  // The attribute of cells from (x, y), or -1 when they differ.
  int AttrOf(int x, int y, int length) const {
    for (int i = 1; i < length; ++i)
      if (At(x + i, y).attr != At(x, y).attr) return -1;
    return At(x, y).attr;
  }
};

TEST_F(CorpusTest, EveryFileRendersWithinTheDocumentAndEnds) {
  int files = 0, taller = 0;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(Corpus)) {
    if (!e.is_regular_file()) continue;
    SCOPED_TRACE(e.path().string());
    Render(e.path());
    ++files;
    if (doc.Rows() > ViewRows) ++taller;
    EXPECT_GE(doc.Rows(), ViewRows);
    EXPECT_LE(doc.Rows(), MaxDrawingRows);
    EXPECT_GE(CursorX(), 1);
    EXPECT_LE(CursorX(), doc.Cols());
    EXPECT_GE(CursorY(), 1);
    EXPECT_LE(CursorY(), doc.Rows());
  }
  EXPECT_GT(files, 0);
  EXPECT_GT(taller, 0) << "files taller than the window keep their rows";
}

// DIABOLO2.ANS places its rows with ESC[row;colH. Its last rows reach column 80, so the cursor
// wraps there: on row 22 that and the LF after it grow the document by a row, yet "made by roy",
// written to columns 70-80 of row 23, lands on row 23, where the file put it; the rows its wraps
// reached below are dropped at the end, and the cursor stands on the last row.
TEST_F(CorpusTest, PositionedRowsStayPutWhenTheLastRowsWrap) {
  Render(Corpus / "ansiprint64-demos" / "DIABOLO2.ANS");
  EXPECT_EQ(TextAt(29, 3, 22), "ANOTHER DOWNLOAD FROM:");  // ESC[3;29H ESC[33;40;1m
  EXPECT_EQ(AttrOf(29, 3, 22), 0x0E);
  EXPECT_EQ(TextAt(1, 4, 80), std::string(80, '\xDC'));  // ESC[4;1H ESC[0;30;40;1m, a row of half blocks
  EXPECT_EQ(AttrOf(1, 4, 80), 0x08);
  EXPECT_EQ(At(1, 5), (Cell{0xC9, 0x01}));  // ESC[5;1H ESC[0;34;40m, a double-line corner
  EXPECT_EQ(TextAt(37, 21, 8), "HST ONLY");  // ESC[21;37H
  EXPECT_EQ(TextAt(70, 23, 11), "made by roy");  // ESC[23;70H ESC[30;40;1m
  EXPECT_EQ(AttrOf(70, 23, 11), 0x08);
  EXPECT_EQ(doc.Rows(), 23);
  EXPECT_EQ(CursorX(), 1);
  EXPECT_EQ(CursorY(), 23);
  EXPECT_EQ(term->Attr(), 0x07);  // the file ends with ESC[0m
}

// logo.bbs, from a Maximus MECCA source: ^Y runs of blanks indent the lines; the Maximus field
// tokens ^W^C and ^W^D are no Avatar codes and show as their glyphs.
TEST_F(CorpusTest, AvatarRunsIndentTheLines) {
  Render(Corpus / "maximus-mecca-bbs" / "logo.bbs");
  EXPECT_EQ(RowText(1), "");
  EXPECT_EQ(RowText(3), std::string(8, ' ') + "Welcome to...");  // ^Y blank 8
  EXPECT_EQ(RowText(5), std::string(16, ' ') + "\x17\x03");        // ^Y blank 16, ^W^C
  EXPECT_EQ(RowText(6), std::string(16, ' ') + "Operating 24 hours a day,");
  EXPECT_EQ(RowText(7), std::string(16, ' ') + "7 days a week.");
  EXPECT_EQ(RowText(9), std::string(16, ' ') + "Your system operator: \x17\x04");
  EXPECT_EQ(RowText(11), "REAL NAMES only, please.");
  EXPECT_EQ(AttrOf(1, 11, 80), 0x03);
  EXPECT_EQ(CursorY(), 12);
}

// bul_next.bbs: ^V^A colours, ^V^H moves to the start of rows 5 to 21, each followed by ^V^G,
// which clears the row; the row numbers 10, 12 and 13 are the bytes LF, FF and CR, taken as
// arguments. Maximus puts a DLE before each colour, which ^V^A takes as the attribute (10h); the
// real colour byte then shows as a character. Its first lines end on the bottom row, so the
// document grows by a row, and the positions still address the rows from the drawing's top. The
// form feed near the end clears the whole document back to the window's height, and only the two
// Maximus command lines after it stay.
TEST_F(CorpusTest, AvatarRowClearsAndAFormFeedAtTheEnd) {
  const std::string bytes = ReadBytes(Corpus / "maximus-mecca-bbs" / "bul_next.bbs");
  const std::size_t formFeed = bytes.rfind('\f');
  ASSERT_NE(formFeed, std::string::npos);
  Feed(bytes.substr(0, formFeed));
  ASSERT_EQ(doc.Rows(), 24);
  for (int y = 5; y <= 20; ++y) {
    EXPECT_EQ(RowText(y), "") << "row " << y << " cleared by ^V^G";
    EXPECT_EQ(AttrOf(1, y, 80), 0x10) << "row " << y;
  }
  EXPECT_EQ(RowText(21), "\x0f" "e\x0f^");     // after ^V^H 21 1 ^V^G
  EXPECT_EQ(RowText(22), "\x0f" "e\x8e\"");   // ^V^A DLE, then the colour byte 8Eh as a character, over the
                                                // end of the first line's text that wrapped onto row 22
  EXPECT_EQ(RowText(23), "\x0fUN\x0fV00266");  // the second line, which the rows placed above leave alone
  EXPECT_EQ(RowText(24), "\x0f" "E");
  EXPECT_EQ(TextAt(14, 2, 2), "\x0fQ");              // ^V^H 2 14
  EXPECT_EQ(AttrOf(14, 2, 2), 0x10);
  EXPECT_EQ(CursorY(), 4);
  Feed(bytes.substr(formFeed));
  EXPECT_EQ(doc.Rows(), 23);
  EXPECT_EQ(RowText(1), "\x17LMisc\\Mailchek");
  EXPECT_EQ(RowText(2), "\x17" "E");
  for (int y = 3; y <= 23; ++y) EXPECT_EQ(RowText(y), "") << "row " << y;
  EXPECT_EQ(AttrOf(1, 1, 80), 0x03);
  EXPECT_EQ(term->TermAttr(), 0x03);
  EXPECT_EQ(CursorY(), 3);
}

// STARACID.MUS.ANS opens with ESC[M N T150 L2 O3 C L4 G. L16 F. E. D. ... L1 D ^N: sixteen notes
// at tempo 150 (a half note 800 ms, a dotted quarter 600, a dotted sixteenth 150, a whole note
// 1600), each sounding 7/8 of its length, 7150 ms in all, before the picture is drawn.
TEST_F(CorpusTest, TheMusicOfAScreenPlaysBeforeThePicture) {
  const std::string bytes = ReadBytes(Corpus / "ansiprint64-demos" / "STARACID.MUS.ANS");
  const std::size_t musicEnd = bytes.find('\x0e');
  ASSERT_NE(musicEnd, std::string::npos);
  Feed(bytes.substr(0, musicEnd));
  EXPECT_TRUE(speaker.Tones().empty()) << "music played before its end";
  Feed(bytes.substr(musicEnd, 1));
  const std::vector<RecordingSpeaker::Tone> tones = speaker.Tones();
  ASSERT_EQ(tones.size(), 16u);
  EXPECT_EQ(tones[0], (RecordingSpeaker::Tone{262, 700}));   // O3 C, a half note
  EXPECT_EQ(tones[1], (RecordingSpeaker::Tone{392, 525}));   // G, a dotted quarter
  EXPECT_EQ(tones[2], (RecordingSpeaker::Tone{349, 131}));   // F, a dotted sixteenth
  EXPECT_EQ(tones[5], (RecordingSpeaker::Tone{523, 700}));   // O4 C
  EXPECT_EQ(tones[15], (RecordingSpeaker::Tone{294, 1400}));  // L1 D
  EXPECT_EQ(speaker.now(), 7150u);
  Feed(bytes.substr(musicEnd + 1));
  term->Finish();
  EXPECT_EQ(speaker.Tones().size(), 16u);
  EXPECT_NE(RowText(doc.Rows()), "") << "the picture is drawn after the music, down to its last row";
}

// Files of plain ANSI: colours (SGR 0, 1, 5, 30-37, 40-47), cursor moves that stay on the screen,
// no tabs or other control bytes, no row that reaches column 80 and hardly more rows than the
// window has. A terminal tall enough never to scroll shows the same cells as the drawing.
const char* const PlainAnsiFiles[] = {
    "ansiprint64-demos/GENESIS.ANS",
    "ansiprint64-demos/ROY-500N.ANS",
    "ansiprint64-demos/SS6.ANS",
    "ansiprint64-demos/bs-dosz.ans",
    "enigma-bbs-art/FDETNFO.ANS",
    "enigma-bbs-art/MAILMNU.ANS",
    "enigma-bbs-art/MMENU.ANS",
    "enigma-bbs-art/MNUPRMT.ANS",
    "enigma-bbs-art/MSGBODY.ANS",
    "enigma-bbs-art/NUA.ANS",
    "enigma-bbs-art/PAUSE.ANS",
    "enigma-bbs-art/general-NEWUSER1.ANS",
    "enigma-bbs-art/general-demo_vertical_menu_view1.ans",
    "x84-default-art/bulletins.ans",
    "x84-default-art/bulletinsmenu.ans",
    "x84-default-art/callers.ans",
    "x84-default-art/callers2.ans",
    "x84-default-art/encoding.ans",
    "x84-default-art/grk-x84.ans",
    "x84-default-art/hx-msg.ans",
    "x84-default-art/logoff.ans",
    "x84-default-art/matrix.ans",
    "x84-default-art/news.ans",
    "x84-default-art/nua.ans",
    "x84-default-art/nua2.ans",
    "x84-default-art/nua4.ans",
    "x84-default-art/oneliner.ans",
    "x84-default-art/online.ans",
    "x84-default-art/onlinebar.ans",
    "x84-default-art/syl-nyan.ans",
    "x84-default-art/topten.ans",
    "x84-default-art/userlist.ans",
    "x84-default-art/vote.ans",
    "x84-default-art/weather-30.ans",
    "x84-default-art/weather-4.ans",
};

TEST_F(CorpusTest, PlainAnsiFilesLookAsInATerminal) {
  for (const char* name : PlainAnsiFiles) {
    SCOPED_TRACE(name);
    std::string bytes = ReadBytes(Corpus / name);
    ASSERT_FALSE(bytes.empty());
    bytes = bytes.substr(0, bytes.find('\x1a'));  // the picture, without the SAUCE record after ^Z
    UseDocument(ViewRows);
    Feed(bytes);
    VirtualTerminal terminal(80, 2 * ViewRows);
    terminal.Write(Cp437FileToUtf8(bytes));
    int wrong = 0;
    for (int y = 1; y <= doc.Rows(); ++y)
      for (int x = 1; x <= 80; ++x) {
        const Cell c = At(x, y);
        const VirtualTerminal::CellView t = terminal.Cell(x, y);
        std::string ch;
        AppendUtf8(ch, Cp437ToUnicode(c.ch));
        bool same = (t.text.empty() ? " " : t.text) == ch && BgIndex(t.bg) == AnsiIndex[(c.attr >> 4) & 7];
        if (same && c.ch != ' ')  // a blank shows no foreground
          same = FgIndex(t.fg) == AnsiIndex[c.attr & 7] && t.bold == ((c.attr & 0x08) != 0) &&
                 t.blink == ((c.attr & 0x80) != 0);
        if (!same && wrong++ == 0)
          ADD_FAILURE() << "first difference at " << x << "," << y << ": " << ShowCell(c) << ", the terminal shows '"
                        << t.text << "'";
      }
    EXPECT_EQ(wrong, 0) << "cells that differ";
    // Several of these files end with ESC[255D, which takes the cursor to column 1, stopping
    // there, in a terminal and in the interpreter alike.
    EXPECT_EQ(CursorY(), terminal.cursorY());
    EXPECT_EQ(CursorX(), terminal.cursorX());
  }
}

}  // namespace
