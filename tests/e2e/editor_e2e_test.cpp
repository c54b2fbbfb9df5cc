// The real editor on a pseudo-terminal: what a user sees and types.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/editor_session.h"
#include "e2e/pty_session.h"
#include "e2e/restore_expect.h"
#include "support/child_tools.h"
#include "support/temp_dir.h"

namespace {

using namespace editor_session;

// A fresh working directory for each run of the editor.
class EditorOnTerminal : public ::testing::Test {
 protected:
  PtyOptions Options() const { return EditorOptions(dir_); }

  TempDir tmp_;
  const std::string& dir_ = tmp_.path();
};

// The program's own lines in the terminal's own colours (its theme), the drawing in the VGA's exact ones.
TEST_F(EditorOnTerminal, StartShowsTitleAndStatusInTheTerminalsColoursAndTheDrawingInVgas) {
  PtySession s(Options());
  WaitForEditor(s);
  VirtualTerminal& vt = s.screen();
  EXPECT_EQ(vt.Text(3, 1, 6), "Velmor");
  EXPECT_EQ(vt.Text(10, 1, 5), "v0.04");
  EXPECT_EQ(vt.Text(57, 1, 20), "Press Alt-H for Help");
  for (int x : {2, 3, 10, 57, 80}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(vt.Cell(x, 1).fg.index, 15);  // 0x1F: bright white on blue
    EXPECT_EQ(vt.Cell(x, 1).bg.index, 4);
  }
  // No mouse pointer until the terminal reports where the mouse is: the title's first cell shows.
  EXPECT_EQ(vt.Cell(1, 1).text, " ");
  EXPECT_EQ(vt.Cell(1, 1).bg.index, 4);
  EXPECT_EQ(vt.Text(1, 2, 32), "  (  1,  1)  Color  Ovr  Set  1 ");
  EXPECT_EQ(vt.Text(38, 2, 1), "┌");
  // The empty drawing: blanks in cyan on black; the cursor a block at its top left.
  EXPECT_EQ(vt.Cell(40, 12).bg.Rgb(), 0x000000u);
  EXPECT_EQ(vt.Cell(40, 12).fg.Rgb(), 0x00AAAAu);
  EXPECT_EQ(vt.Cell(40, 12).fg.index, -1) << "exact, whatever the terminal's palette";
  EXPECT_EQ(vt.cursorX(), 1);
  EXPECT_EQ(vt.cursorY(), 3);
  EXPECT_EQ(vt.cursorShape(), 1);
  EXPECT_TRUE(vt.cursorVisible());
  EXPECT_EQ(vt.mouseMode(), 2);  // drags only, never all motion
}

// Typing in the drawing's colour beside the status line visits it between DECSC and DECRC; the
// terminal (libvterm's screens share the saved cursor) still gives the shell its cursor and its
// colours back at the exit.
TEST_F(EditorOnTerminal, TypingUsesTheSavedCursorAndTheShellGetsItsCursorAndColoursBack) {
  PtySession s(Options());
  WaitForEditor(s);
  const std::size_t before = s.output().size();
  s.Send("abc");
  ASSERT_TRUE(WaitForPosition(s, 4, 1)) << s.Dump();
  EXPECT_NE(s.output().find("\x1b" "7", before), std::string::npos) << "the saved cursor holds the drawing's place";
  EXPECT_EQ(s.screen().Text(1, 3, 3), "abc");
  EXPECT_EQ(s.screen().Cell(1, 3).fg.index, -1) << "typed in the drawing's exact colour";
  auto status = Quit(s);
  ASSERT_TRUE(status.has_value());
  ExpectTerminalRestored(s);
  s.screen().Write("z");
  EXPECT_TRUE(s.screen().Cell(14, 2).fg.isDefault) << "the shell writes in the terminal's own colours";
  EXPECT_TRUE(s.screen().Cell(14, 2).bg.isDefault);
}

// A screen in exact colours (PabloDraw's form, SGR 38;2 and 48;2, 38;5 and 48;5) on the terminal:
// each cell exactly with COLORTERM=truecolor, the nearest of xterm's 256 where TERM ends in
// 256color without it.
TEST_F(EditorOnTerminal, ExactColoursAsTheTerminalCanShowThem) {
  std::ofstream(dir_ + "/forms.ans", std::ios::binary)
      << "\x1b[1;126;37;83tA\x1b[0;29;43;83tB\x1b[0m\x1b[38;2;10;20;30mC\x1b[48;2;40;50;60mD\x1b[0m"
         "\x1b[38;5;196mE\x1b[48;5;17mF\x1b[0m\r\n";
  struct Shown {
    std::uint32_t fg, bg;
    int fg256, bg256;  // what a 256-colour terminal gets
  };
  const Shown want[] = {{0x7E2553, 0x000000, 89, 16}, {0x7E2553, 0x1D2B53, 89, 18}, {0x0A141E, 0x000000, 233, 16},
                        {0x0A141E, 0x28323C, 233, 236}, {0xFF0000, 0x000000, 196, 16}, {0xFF0000, 0x00005F, 196, 17}};
  for (const bool trueColor : {true, false}) {
    SCOPED_TRACE(trueColor ? "24-bit" : "256 colours");
    PtyOptions o = Options();
    o.args = {"forms.ans"};
    if (!trueColor) o.colorTerm = "";
    PtySession s(o);
    WaitForEditor(s, 1, 2);
    const VirtualTerminal& vt = s.screen();
    EXPECT_EQ(vt.Text(1, 3, 6), "ABCDEF");
    for (int i = 0; i < 6; ++i) {
      const VirtualTerminal::CellView c = vt.Cell(i + 1, 3);
      SCOPED_TRACE(c.text);
      if (trueColor) {
        EXPECT_EQ(c.fg.Rgb(), want[i].fg);
        EXPECT_EQ(c.bg.Rgb(), want[i].bg);
      } else {
        EXPECT_EQ(c.fg.index, want[i].fg256);
        EXPECT_EQ(c.bg.index, want[i].bg256);
      }
    }
    EXPECT_TRUE(Quit(s));
  }
}

// The shared libraries a process has mapped, each file once.
std::vector<std::string> MappedLibraries(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::vector<std::string> libraries;
  for (std::string line; std::getline(maps, line);) {
    const std::size_t slash = line.find('/');
    if (slash == std::string::npos || line.find(".so", slash) == std::string::npos) continue;
    const std::string file = line.substr(slash);
    if (std::find(libraries.begin(), libraries.end(), file) == libraries.end()) libraries.push_back(file);
  }
  return libraries;
}

// The PNG export's renderer and the picture libraries behind it are loaded only for a picture:
// the editor at work maps neither.
TEST_F(EditorOnTerminal, TheEditorMapsNoPictureLibrary) {
  PtySession s(Options());
  WaitForEditor(s);
  s.Send("abc");
  ASSERT_TRUE(WaitForPosition(s, 4, 1)) << s.Dump();
  const std::vector<std::string> libraries = MappedLibraries(s.pid());
  EXPECT_FALSE(libraries.empty());
  for (const std::string& file : libraries) {
    EXPECT_EQ(file.find("libansilove"), std::string::npos) << file;
    EXPECT_EQ(file.find("libgd"), std::string::npos) << file;
  }
  Quit(s);
}

TEST_F(EditorOnTerminal, TypedLettersAndFunctionKeysWithModifiers) {
  PtySession s(Options());
  WaitForEditor(s);
  VirtualTerminal& vt = s.screen();
  s.Send("ab");
  ASSERT_TRUE(WaitForPosition(s, 3, 1)) << s.Dump();
  EXPECT_EQ(vt.Text(1, 3, 2), "ab");
  EXPECT_EQ(vt.Cell(1, 3).fg.Rgb(), 0xFFFF55u);  // CurrentAttr 0x1E: yellow on blue
  EXPECT_EQ(vt.Cell(1, 3).bg.Rgb(), 0x0000AAu);

  s.Send("\x1bOP");  // F1 types character 1 of set 1
  ASSERT_TRUE(WaitForPosition(s, 4, 1)) << s.Dump();
  EXPECT_EQ(vt.Text(3, 3, 1), "┌");

  s.Send("\x1b[1;3Q");  // Alt-F2 selects set 2; the status line's last set character changes last
  std::string setOneLast = vt.Text(75, 2, 1);
  ASSERT_TRUE(s.WaitFor([&setOneLast](const VirtualTerminal& t) {
    return t.Text(26, 2, 6) == "Set  2" && t.Text(75, 2, 1) != setOneLast;
  })) << s.Dump();
  std::string setTwoFirst = vt.Text(38, 2, 1);
  EXPECT_NE(setTwoFirst, "┌");
  s.Send("\x1b[11~");  // F1 again, in the rxvt form
  ASSERT_TRUE(WaitForPosition(s, 5, 1)) << s.Dump();
  EXPECT_EQ(vt.Text(4, 3, 1), setTwoFirst);

  s.Send("\x1b[1;5P");  // Ctrl-F1 selects set 11
  ASSERT_TRUE(s.WaitFor([](const VirtualTerminal& t) { return t.Text(26, 2, 6) == "Set 11"; })) << s.Dump();

  s.Send("\x1b[1;2P" "c");  // Shift-F1 has no binding: nothing happens, then c is typed
  ASSERT_TRUE(WaitForPosition(s, 6, 1)) << s.Dump();
  EXPECT_EQ(vt.Text(5, 3, 1), "c");

  s.Send("\x1b[2~");  // Ins
  ASSERT_TRUE(s.WaitFor([](const VirtualTerminal& t) { return t.Text(21, 2, 3) == "Ins"; })) << s.Dump();

  s.Send("\xe2\x96\x93");  // a pasted or composed ▓ types CP437 0xB2
  ASSERT_TRUE(WaitForPosition(s, 7, 1)) << s.Dump();
  EXPECT_EQ(vt.Text(6, 3, 1), "▓");
}

TEST_F(EditorOnTerminal, MouseClickMovesTheCursor) {
  PtySession s(Options());
  WaitForEditor(s);
  s.Send("\x1b[<35;20;10M\x1b[<0;20;10M\x1b[<0;20;10m");
  ASSERT_TRUE(WaitForPosition(s, 20, 8)) << s.Dump();
  EXPECT_EQ(s.screen().Cell(20, 10).text, "♦") << "the pointer, now that the mouse has said where it is";
  EXPECT_EQ(s.screen().cursorX(), 20);
  EXPECT_EQ(s.screen().cursorY(), 10);
}

TEST_F(EditorOnTerminal, ABrushDragPaintsAndTheMouseModesAreGivenBackAtExit) {
  PtySession s(Options());
  WaitForEditor(s);
  EXPECT_EQ(s.screen().mouseMode(), 2) << "motion only while a button is held";
  EXPECT_EQ(s.output().find("\x1b[?1003h"), std::string::npos) << "never all motion";
  s.Send("\x1bo");  // Alt-O
  ASSERT_TRUE(s.WaitForText("[ Drawing Tool ]")) << s.Dump();
  s.Send("\x1b[B\r");  // Brush
  ASSERT_TRUE(s.WaitForText("Tool: Brush")) << s.Dump();
  // A drag from (10, 6) to (30, 6) with one motion report between.
  s.Send("\x1b[<0;10;6M\x1b[<32;17;6M\x1b[<32;30;6M\x1b[<0;30;6m");
  ASSERT_TRUE(s.WaitFor([](const VirtualTerminal& vt) {
    for (int x = 10; x <= 30; ++x)
      if (vt.Cell(x, 6).text != "█") return false;
    return vt.Cell(9, 6).text != "█" && vt.Cell(31, 6).text != "█";
  })) << s.Dump();
  auto status = Quit(s);
  ASSERT_TRUE(status.has_value());
  ExpectTerminalRestored(s);
}

TEST_F(EditorOnTerminal, APastedTallTextScrollsAndTheWheelAndCtrlKeysMoveTheView) {
  PtySession s(Options());
  WaitForEditor(s);
  std::string text = "\x1b[200~";
  for (int i = 1; i <= 30; ++i) text += "line " + std::to_string(i) + "\r\n";
  s.Send(text + "\x1b[201~");
  ASSERT_TRUE(WaitForPosition(s, 1, 31, 23)) << s.Dump();
  EXPECT_EQ(s.screen().Text(1, 24, 7), "line 30") << "the view ends at the cursor";
  EXPECT_EQ(s.screen().Text(1, 3, 6), "line 9");
  s.Send("\x1b[1;5H");  // Ctrl-Home
  ASSERT_TRUE(WaitForPosition(s, 1, 1)) << s.Dump();
  EXPECT_EQ(s.screen().Text(1, 3, 6), "line 1") << "nothing of the paste was lost";
  s.Send("\x1b[<65;40;10M");  // one notch of the wheel down: three rows
  ASSERT_TRUE(s.WaitFor([](const VirtualTerminal& vt) { return vt.Text(1, 3, 6) == "line 4"; })) << s.Dump();
  EXPECT_TRUE(WaitForPosition(s, 1, 4, 1)) << "the cursor keeps its place in the window";
  EXPECT_EQ(Quit(s)->code, 0);
}

// In a 200x60 terminal the title and status lines span the width and the drawing's rows fill the
// 58 below them; a resize, with a menu open or not, lays the screen out anew at once (the emulator
// keeps what fits of the old screen, so each wait is for what only the new one shows).
TEST_F(EditorOnTerminal, TheWindowFillsA200By60TerminalAndFollowsItsResizes) {
  PtyOptions o = Options();
  o.cols = 200;
  o.rows = 60;
  PtySession s(o);
  WaitForEditor(s);
  VirtualTerminal& vt = s.screen();
  for (int y : {1, 2}) {
    EXPECT_EQ(vt.Cell(200, y).bg.index, 4) << "the status attribute across row " << y;
  }
  EXPECT_EQ(vt.Cell(40, 12).fg.Rgb(), 0x00AAAAu) << "the drawing's blank";
  EXPECT_EQ(vt.Cell(150, 40).text, "░") << "beyond the drawing: its shade";
  EXPECT_EQ(vt.Cell(150, 40).fg.index, 8);
  std::string text = "\x1b[200~";
  for (int i = 1; i <= 57; ++i) text += "line " + std::to_string(i) + "\r\n";
  s.Send(text + "\x1b[201~");
  ASSERT_TRUE(WaitForPosition(s, 1, 58)) << s.Dump();
  EXPECT_EQ(vt.Text(1, 3, 6), "line 1") << "58 rows show without scrolling";
  EXPECT_EQ(vt.Text(1, 59, 7), "line 57");

  s.Resize(120, 40);
  ASSERT_TRUE(s.WaitFor([](const VirtualTerminal& v) { return v.Text(1, 3, 7) == "line 21"; })) << s.Dump();
  EXPECT_TRUE(WaitForPosition(s, 1, 58, 38)) << "the view keeps the cursor's row in sight";
  EXPECT_EQ(vt.Text(1, 39, 7), "line 57");
  EXPECT_EQ(vt.Cell(120, 1).bg.index, 4);
  EXPECT_EQ(vt.Text(57, 1, 20), "Press Alt-H for Help");

  s.Send("\x1b");  // the fast menu, over the view
  ASSERT_TRUE(s.WaitForText("[ Velmor Fast Menu ]")) << s.Dump();
  s.Resize(80, 25);
  ASSERT_TRUE(s.WaitFor([](const VirtualTerminal& v) { return v.Text(1, 3, 7) == "line 36"; })) << s.Dump();
  EXPECT_TRUE(vt.Contains("[ Velmor Fast Menu ]")) << "the menu stays open";
  s.Send("\x1b");
  ASSERT_TRUE(s.WaitFor([](const VirtualTerminal& v) { return !v.Contains("[ Velmor Fast Menu ]"); })) << s.Dump();
  ASSERT_TRUE(WaitForPosition(s, 1, 58, 23)) << s.Dump();
  for (int y = 3; y <= 24; ++y) EXPECT_EQ(vt.Row(y), "line " + std::to_string(y + 33)) << "row " << y;
  EXPECT_EQ(Quit(s)->code, 0);
}

// Pasted Unicode keeps what code page 437 can show: quotes and dashes as their ASCII forms, box
// drawing, blocks and accented letters as CP437's glyphs; anything else is one '?' each, and a
// notice after the paste says how many.
TEST_F(EditorOnTerminal, PastedUnicodeKeepsWhatCodePage437CanShow) {
  PtySession s(Options());
  WaitForEditor(s);
  s.Send("\x1b[200~\xe2\x80\x9chi\xe2\x80\x9d \xe2\x80\x94 \xe2\x94\x80\xe2\x96\x88\xc3\xa9 \xe2\x98\x83\xe2\x82\xac\x1b[201~");
  ASSERT_TRUE(s.WaitFor([](const VirtualTerminal& vt) { return vt.Contains("[ Not Shown ]"); })) << s.Dump();
  EXPECT_TRUE(s.screen().Contains("2 characters had no form")) << s.Dump();
  s.Send("q");  // closes the notice, and is not typed
  ASSERT_TRUE(WaitForPosition(s, 14, 1)) << s.Dump();
  EXPECT_EQ(s.screen().Text(1, 3, 13), "\"hi\" - \xe2\x94\x80\xe2\x96\x88\xc3\xa9 ??") << s.Dump();
  EXPECT_EQ(Quit(s)->code, 0);
}

TEST_F(EditorOnTerminal, EscAltLetterAndRightButtonOpenTheirMenus) {
  PtySession s(Options());
  WaitForEditor(s);
  auto gone = [](const char* header) {
    return [header](const VirtualTerminal& vt) { return !vt.Contains(header); };
  };
  s.Send("\x1b");  // a lone Esc: the fast menu once the ESC timeout has passed
  ASSERT_TRUE(s.WaitForText("[ Velmor Fast Menu ]")) << s.Dump();
  s.Send("\x1b");
  ASSERT_TRUE(s.WaitFor(gone("[ Velmor Fast Menu ]"))) << s.Dump();

  s.Send("\x1bg");  // Alt-G, as ESC g
  ASSERT_TRUE(s.WaitForText("[ Ext Char Set ]")) << s.Dump();
  s.Send("\x1b");
  ASSERT_TRUE(s.WaitFor(gone("[ Ext Char Set ]"))) << s.Dump();

  s.Send("\x1b[<2;40;12M\x1b[<2;40;12m");  // the right button
  ASSERT_TRUE(s.WaitForText("[ Velmor Fast Menu ]")) << s.Dump();
  s.Send("\x1b");
  ASSERT_TRUE(s.WaitFor(gone("[ Velmor Fast Menu ]"))) << s.Dump();
  ASSERT_TRUE(WaitForPosition(s, 1, 1)) << s.Dump();
}

TEST_F(EditorOnTerminal, FastMenuChoosesHelpAndAFunctionKeyClosesIt) {
  PtySession s(Options());
  WaitForEditor(s);
  s.Send("art");
  ASSERT_TRUE(WaitForPosition(s, 4, 1)) << s.Dump();
  s.Send("\x1b");  // the fast menu
  ASSERT_TRUE(s.WaitForText("[ Velmor Fast Menu ]")) << s.Dump();
  for (int i = 1; i < 16; ++i) s.Send("\x1b[B");  // Down from item 1 to item 16: Help
  s.Send("\r");
  ASSERT_TRUE(s.WaitForText("Command Keys for Velmor")) << s.Dump();
  EXPECT_FALSE(s.screen().Contains("[ Velmor Fast Menu ]")) << "the menu closed before the help opened";
  s.Send("\x1b[15~");  // F5 closes the help window and is used up
  ASSERT_TRUE(s.WaitFor([](const VirtualTerminal& vt) { return !vt.Contains("Command Keys for Velmor"); }))
      << s.Dump();
  ASSERT_TRUE(WaitForPosition(s, 4, 1)) << s.Dump();
  EXPECT_EQ(s.screen().Text(1, 3, 4), "art ") << "the drawing is back and F5 typed nothing";
  EXPECT_EQ(s.screen().cursorX(), 4);
  EXPECT_EQ(s.screen().cursorY(), 3);
}

TEST_F(EditorOnTerminal, AltXEndsWithCodeZeroAndTheTerminalAsItWas) {
  PtySession s(Options());
  WaitForEditor(s);
  s.Send("hello");
  ASSERT_TRUE(WaitForPosition(s, 6, 1)) << s.Dump();
  s.Send("\x1bx");
  ASSERT_TRUE(s.WaitForText("[ Exit: drawing not saved ]")) << s.Dump();
  s.Send("y");
  auto status = s.WaitExit();
  ASSERT_TRUE(status.has_value()) << s.Dump();
  EXPECT_EQ(status->code, 0);
  EXPECT_EQ(status->signal, 0);
  ExpectTerminalRestored(s);
}

TEST_F(EditorOnTerminal, AltJRunsTheShellAndTheEditorComesBackUnchanged) {
  PtyOptions o = Options();
  o.before = "earlier output\r\nuser@host:~$ velmor\r\n";
  o.env.push_back({"SHELL", WriteScript(dir_ + "/shell.sh", "echo ran > shell-ran")});
  o.unset = {"COMSPEC"};
  PtySession s(o);
  WaitForEditor(s);
  s.Send("hello\x1b[B\x1b" "b!");  // a word, a row down, then a blinking !
  ASSERT_TRUE(WaitForPosition(s, 7, 2)) << s.Dump();
  VirtualTerminal& vt = s.screen();
  std::vector<std::string> rows;
  for (int y = 1; y <= 25; ++y) rows.push_back(vt.Row(y));
  VirtualTerminal::CellView blinking = vt.Cell(6, 4);
  ASSERT_TRUE(blinking.blink);

  s.Send("\x1bj");
  std::string ran = dir_ + "/shell-ran";
  ASSERT_TRUE(s.WaitFor([&](const VirtualTerminal& t) {
    return std::filesystem::exists(ran) && t.altScreen() && t.Row(1) == rows[0] && t.Row(3) == rows[2] &&
           t.cursorX() == 7 && t.cursorY() == 4;
  })) << s.Dump();
  for (int y = 1; y <= 25; ++y) EXPECT_EQ(vt.Row(y), rows[static_cast<std::size_t>(y - 1)]) << "row " << y;
  EXPECT_TRUE(vt.Cell(6, 4).blink);
  EXPECT_EQ(vt.Cell(6, 4).fg.Rgb(), blinking.fg.Rgb());
  EXPECT_EQ(vt.Cell(1, 3).bg.Rgb(), 0x0000AAu);
  EXPECT_EQ(vt.cursorShape(), 1);
  EXPECT_EQ(vt.mouseMode(), 2);  // drags only, never all motion
  EXPECT_NE(s.output().find("Swapping out..."), std::string::npos);
  EXPECT_NE(s.output().find("\r\nSwapping in..."), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/Velmor.$$$"));

  s.Send("?");  // the editor goes on where it was
  ASSERT_TRUE(WaitForPosition(s, 8, 2)) << s.Dump();
  auto status = Quit(s);
  ASSERT_TRUE(status.has_value()) << s.Dump();
  EXPECT_EQ(status->code, 0);
  // The progress messages were erased and the cursor went back to where the shell left it.
  ExpectMainScreenBack(s, {"earlier output", "user@host:~$ velmor", "", ""}, 1, 3);
}

TEST_F(EditorOnTerminal, AScreenFileNamedOnTheCommandLineShowsInItsColours) {
  {
    // Bright yellow on blue, then a reset and red on black on the next row; a box character.
    std::FILE* f = std::fopen((dir_ + "/pic.ans").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("\x1b[1;33;44mHi\x1b[0m\r\n\x1b[31mX\xC4", f);
    std::fclose(f);
  }
  PtyOptions o = Options();
  o.args = {"PIC.ANS"};  // the capitals find the file as it is spelled on disk
  PtySession s(o);
  WaitForEditor(s, 3, 2);
  VirtualTerminal& vt = s.screen();
  EXPECT_EQ(vt.Text(1, 3, 3), "Hi ");
  EXPECT_EQ(vt.Text(1, 4, 2), "X─");
  EXPECT_EQ(vt.Cell(1, 3).fg.Rgb(), 0xFFFF55u);
  EXPECT_EQ(vt.Cell(1, 3).bg.Rgb(), 0x0000AAu);
  EXPECT_EQ(vt.Cell(2, 4).fg.Rgb(), 0xAA0000u);
  EXPECT_EQ(vt.Cell(2, 4).bg.Rgb(), 0x000000u);
  EXPECT_EQ(vt.Cell(3, 3).fg.Rgb(), 0xAAAAAAu) << "the rest of the drawing is blank in light grey, where an ANSI file starts";
  EXPECT_EQ(vt.Cell(14, 2).fg.Rgb(), 0xAA0000u) << "the colour sample shows the file's last colour";
  s.Send("t");
  ASSERT_TRUE(WaitForPosition(s, 4, 2)) << s.Dump();
  EXPECT_EQ(vt.Text(3, 4, 1), "t");
  EXPECT_EQ(vt.Cell(3, 4).fg.Rgb(), 0xAA0000u) << "typing goes on in that colour";
  auto status = Quit(s);
  ASSERT_TRUE(status.has_value()) << s.Dump();
  EXPECT_EQ(status->code, 0);
}

TEST_F(EditorOnTerminal, OfTwoNamesThatDifferOnlyInCaseTheOneTypedOpens) {
  tmp_.Write("a.ans", "lower");
  tmp_.Write("A.ANS", "UPPER");
  for (const char* typed : {"a.ans", "A.ANS"}) {
    SCOPED_TRACE(typed);
    PtyOptions o = Options();
    o.args = {typed};
    PtySession s(o);
    WaitForEditor(s, 6, 1);
    EXPECT_EQ(s.screen().Text(1, 3, 5), typed[0] == 'a' ? "lower" : "UPPER");
    auto status = Quit(s);
    ASSERT_TRUE(status.has_value()) << s.Dump();
    EXPECT_EQ(status->code, 0);
  }
}

// How many write calls a process has made so far (from /proc; -1 when it cannot be read).
long WriteCalls(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/io");
  std::string key;
  long value = -1;
  while (in >> key >> value)
    if (key == "syscw:") return value;
  return -1;
}

TEST_F(EditorOnTerminal, TheBellsOfAFileGoToTheTerminalTogether) {
  // The same drawing with and without 1,000 BEL bytes in its file: every bell reaches the
  // terminal, and they cost the editor a handful of writes, not one each.
  long calls[2] = {0, 0};
  for (int bells : {0, 1000}) {
    SCOPED_TRACE(bells);
    tmp_.Write("bells.ans", "a" + std::string(static_cast<std::size_t>(bells), '\a') + "b");
    PtyOptions o = Options();
    o.args = {"BELLS.ANS"};
    PtySession s(o);
    WaitForEditor(s, 3, 1);
    ASSERT_EQ(s.screen().Text(1, 3, 3), "ab ");
    EXPECT_EQ(std::count(s.output().begin(), s.output().end(), '\a'), bells);
    calls[bells ? 1 : 0] = WriteCalls(s.pid());
    ASSERT_GE(calls[bells ? 1 : 0], 0) << "no write count in /proc";
    ASSERT_TRUE(Quit(s).has_value());
  }
  EXPECT_LT(calls[1] - calls[0], 20) << calls[0] << " writes without the bells, " << calls[1] << " with them";
}

// A screen in iCE colours shows attribute bit 7 as a bright background, not blinking, and the
// colour sample says iCE.
TEST_F(EditorOnTerminal, AnIceScreenShowsBrightBackgrounds) {
  {
    std::FILE* f = std::fopen((dir_ + "/ice.ans").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("\x1b[?33h\x1b[5;31;44mX\x1b[0;5mY", f);
    std::fclose(f);
  }
  PtyOptions o = Options();
  o.args = {"ICE.ANS"};
  PtySession s(o);
  WaitForEditor(s, 3, 1);
  VirtualTerminal& vt = s.screen();
  EXPECT_EQ(vt.Text(1, 3, 2), "XY");
  EXPECT_EQ(vt.Cell(1, 3).bg.Rgb(), 0x5555FFu) << "blue and bit 7: bright blue";
  EXPECT_EQ(vt.Cell(1, 3).fg.Rgb(), 0xAA0000u);
  EXPECT_FALSE(vt.Cell(1, 3).blink);
  EXPECT_EQ(vt.Cell(2, 3).bg.Rgb(), 0x555555u) << "black and bit 7: dark grey";
  EXPECT_EQ(vt.Text(14, 2, 5), " iCE ");
  auto status = Quit(s);
  ASSERT_TRUE(status.has_value()) << s.Dump();
  EXPECT_EQ(status->code, 0);
}

TEST_F(EditorOnTerminal, SigtermGivesTheTerminalBack) {
  PtySession s(Options());
  WaitForEditor(s);
  s.Kill(SIGTERM);
  auto status = s.WaitExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->signal, SIGTERM);
  ExpectTerminalRestored(s);
}

TEST_F(EditorOnTerminal, TooSmallTerminalShowsANoticeAndTheEditorComesBackUnchanged) {
  PtySession s(Options());
  WaitForEditor(s);
  s.Send("hi");
  ASSERT_TRUE(WaitForPosition(s, 3, 1)) << s.Dump();
  s.Resize(60, 20);
  ASSERT_TRUE(s.WaitForText("at least 80 columns and 25 rows")) << s.Dump();
  s.Send("x");  // not delivered while the notice is up
  s.Resize(80, 25);
  WaitForEditor(s, 3, 1);
  VirtualTerminal& vt = s.screen();
  EXPECT_EQ(vt.Text(3, 1, 6), "Velmor");
  EXPECT_EQ(vt.Text(1, 3, 3), "hi ");
  EXPECT_EQ(Position(vt), "(  3,  1)");
  EXPECT_EQ(vt.Cell(1, 3).bg.Rgb(), 0x0000AAu);
  EXPECT_FALSE(vt.Contains("at least 80"));
  s.Send("!");
  ASSERT_TRUE(WaitForPosition(s, 4, 1)) << s.Dump();
  EXPECT_EQ(vt.Text(1, 3, 3), "hi!");
}

TEST_F(EditorOnTerminal, AfterTheNoticeALargerTerminalGetsTheWindowAtItsSize) {
  PtySession s(Options());
  WaitForEditor(s);
  s.Send("hi");
  ASSERT_TRUE(WaitForPosition(s, 3, 1)) << s.Dump();
  s.Resize(70, 30);  // too narrow, though taller
  ASSERT_TRUE(s.WaitForText("at least 80 columns and 25 rows")) << s.Dump();
  s.Resize(100, 30);
  ASSERT_TRUE(s.WaitFor([](const VirtualTerminal& vt) {
    return vt.Text(1, 3, 2) == "hi" && vt.Cell(100, 2).bg.Rgb() == 0x0000AAu;
  })) << s.Dump();
  EXPECT_TRUE(WaitForPosition(s, 3, 1)) << s.Dump();
  EXPECT_EQ(s.screen().Cell(100, 30).text, "░") << "the window reaches the last cell, beyond the drawing";
  EXPECT_FALSE(s.screen().Contains("at least 80"));
  EXPECT_EQ(Quit(s)->code, 0);
}

TEST_F(EditorOnTerminal, StartedSmallWaitsForTheTerminalToGrow) {
  PtyOptions o = Options();
  o.cols = 60;
  o.rows = 20;
  PtySession s(o);
  ASSERT_TRUE(s.WaitForText("at least 80 columns")) << s.Dump();
  s.Resize(80, 25);
  WaitForEditor(s);
  EXPECT_EQ(Position(s.screen()), "(  1,  1)");
}

TEST_F(EditorOnTerminal, WithoutColourTheStatusLineIsBold) {
  PtyOptions o = Options();
  o.env.push_back({"NO_COLOR", "1"});
  PtySession s(o);
  WaitForEditor(s);
  VirtualTerminal::CellView c = s.screen().Cell(3, 1);
  EXPECT_TRUE(c.bold);
  EXPECT_TRUE(c.fg.isDefault);
  EXPECT_TRUE(c.bg.isDefault);
}

}  // namespace

namespace {

// The part of a text after the first marker, or "" without one.
std::string AfterMarker(const std::string& text, std::string_view marker) {
  const std::size_t at = text.find(marker);
  return at == std::string::npos ? "" : text.substr(at + marker.size());
}

// A terminal that answers the kitty keyboard query gets the protocol's unambiguous keys while the
// editor runs, and they are turned off at exit; a key map's Ctrl-S and Ctrl-Z work in the
// protocol's form and in xterm's modifyOtherKeys form, Alt-A in the CSI u form.
TEST_F(EditorOnTerminal, KittyKeysAfterTheQueryAnswerWithAKeyMap) {
  std::filesystem::create_directories(dir_ + "/.config/velmor");
  std::ofstream(dir_ + "/.config/velmor/keys") << "Ctrl-S save-whole\nCtrl-Z undo\n";
  PtySession s(Options());
  WaitForEditor(s);
  ASSERT_NE(s.output().find("\x1b[?u"), std::string::npos) << "the query";
  EXPECT_EQ(s.output().find("\x1b[>1u"), std::string::npos) << "nothing turned on before an answer";
  s.Send("\x1b[?0u");  // the terminal's answer: the protocol is there
  ASSERT_TRUE(s.WaitFor([&s](const VirtualTerminal&) { return s.output().find("\x1b[>1u") != std::string::npos; }));
  s.Send("ab");
  ASSERT_TRUE(WaitForPosition(s, 3, 1)) << s.Dump();
  s.Send("\x1b[122;5u");  // Ctrl-Z as the protocol reports it
  ASSERT_TRUE(WaitForPosition(s, 1, 1)) << s.Dump();
  EXPECT_EQ(s.screen().Text(1, 3, 2), "  ");
  s.Send("cd\x1b[27;5;115~");  // Ctrl-S in the modifyOtherKeys form
  const std::string file = dir_ + "/NEW.ANS";
  ASSERT_TRUE(s.WaitFor([&file](const VirtualTerminal&) { return ReadHostFile(file).find("cd") != std::string::npos; }))
      << s.Dump();
  s.Send("\x1b[97;3u");  // Alt-A
  ASSERT_TRUE(s.WaitForText("[ Pick Color ]")) << s.Dump();
  s.Send("\x1b[27u");  // Esc, at once
  ASSERT_TRUE(s.WaitFor([](const VirtualTerminal& vt) { return !vt.Contains("[ Pick Color ]"); })) << s.Dump();
  s.Send("\x1b[120;3u");  // Alt-X
  ASSERT_TRUE(s.WaitForText("[ Exit Velmor ]")) << s.Dump();
  s.Send("y");
  const auto status = s.WaitExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_NE(AfterMarker(s.output(), "\x1b[>1u").find("\x1b[<u"), std::string::npos) << "turned off at exit";
  ExpectTerminalRestored(s);
}

// The protocol's keys are turned off when a signal ends the editor.
TEST_F(EditorOnTerminal, KittyKeysAreTurnedOffWhenASignalEndsTheEditor) {
  PtySession s(Options());
  WaitForEditor(s);
  s.Send("\x1b[?0u");
  ASSERT_TRUE(s.WaitFor([&s](const VirtualTerminal&) { return s.output().find("\x1b[>1u") != std::string::npos; }));
  s.Kill(SIGTERM);
  ASSERT_TRUE(s.WaitExit().has_value());
  EXPECT_NE(AfterMarker(s.output(), "\x1b[>1u").find("\x1b[<u"), std::string::npos);
  ExpectTerminalRestored(s);
}

// A key map with a bad line 2 on the real terminal: the notice at start, then the other lines.
TEST_F(EditorOnTerminal, AKeyMapsBadLineIsNamedAtStart) {
  std::filesystem::create_directories(dir_ + "/.config/velmor");
  std::ofstream(dir_ + "/.config/velmor/keys") << "Ctrl-Z undo\nCtrl-Q no-such-command\n";
  PtySession s(Options());
  ASSERT_TRUE(s.WaitForText("keys:2: no command \"no-such-command\"")) << s.Dump();
  EXPECT_TRUE(s.screen().Contains("[ Key map ]"));
  s.Send("\r");
  ASSERT_TRUE(s.WaitFor([](const VirtualTerminal& vt) { return !vt.Contains("[ Key map ]"); })) << s.Dump();
  s.Send("q");
  ASSERT_TRUE(WaitForPosition(s, 2, 1)) << s.Dump();
  s.Send("\x1a");  // Ctrl-Z as its control byte
  ASSERT_TRUE(WaitForPosition(s, 1, 1)) << s.Dump();
  ASSERT_TRUE(Quit(s).has_value());
}

}  // namespace
