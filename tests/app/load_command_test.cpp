// The load command end to end on the headless console: Alt-L, the file name, the picker for a
// pattern, the start-up with a name, and what the loaded screen, the drawing colour, the status
// line and the messages look like afterwards.
#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <thread>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editor/screen_windows.h"
#include "editor/editor_context.h"
#include "platform/pc/keys.h"
#include "platform/pc/mouse.h"
#include "platform/base/text.h"
#include "platform/pc/video.h"
#include "platform/toolkit/window.h"
#include "popup/popup_checks.h"
#include "platform/base/document.h"
#include "screenfile/interpreter.h"
#include "app/load_command.h"
#include "screenfile/screen_file.h"
#include "support/corpus.h"
#include "support/editor_fixture.h"
#include "support/other_process.h"
#include "support/temp_dir.h"

namespace {

using namespace popup_checks;
using Script = std::function<void(HeadlessConsole&)>;

const std::string Esc = "\x1b";
// Bright yellow on blue "Hi", a reset, a line end, red "X": the drawing colour ends red on black.
const std::string SmallAnsi = Esc + "[1;33;44mHi" + Esc + "[0m\r\n" + Esc + "[31mX";

// A row of the drawing itself (what the screen shows of it once the next frame is drawn), without
// its trailing blanks.
std::string DrawingRow(int y) {
  std::string row;
  for (const Cell& c : EditorFixture::Ed().Drawing->Row(y)) row += static_cast<char>(c.ch);
  return TrimTrailing(row, ' ');
}

// A notice's text as the screen shows it, without the blanks and the frame its lines break at.
std::string Squeezed(const std::string& text) {
  std::string out;
  for (char ch : text)
    if (ch != ' ' && ch != '\xBA' && ch != '\n') out += ch;
  return out;
}

// The drawing's cells, row by row.
std::vector<Cell> DrawingCells() {
  std::vector<Cell> cells;
  for (int y = 3; y <= ScreenRows; ++y)
    for (int x = 1; x <= ScreenCols; ++x) cells.push_back(Video.At(x, y));
  return cells;
}

// A file named .ANS starts in light grey, as a caller's ANSI terminal does, and so do its blanks.
constexpr std::uint8_t AnsiStartAttr = 0x07;

// Expects the drawing to hold the text from (x, y) in the attribute and blanks in the blank
// attribute everywhere else.
void ExpectOnlyText(int x, int y, const std::string& text, std::uint8_t attr, std::uint8_t blankAttr = BlankAttr) {
  for (int row = 1; row <= 23; ++row)
    for (int col = 1; col <= ScreenCols; ++col) {
      int i = col - x;
      bool inText = row == y && i >= 0 && i < static_cast<int>(text.size());
      Cell want = inText ? Cell{static_cast<std::uint8_t>(text[i]), attr} : Cell{' ', blankAttr};
      ASSERT_EQ(Video.At(col, row + 2), want) << col << "," << row;
    }
}

// The colour sample on the status line: "Color" in its attribute, or 0 when the cells differ.
std::uint8_t ColorSampleAttr() { return OtherAttr(2, 14, 18, Video.At(14, 2).attr) ? 0 : Video.At(14, 2).attr; }

class LoadTest : public EditorFixture {
 protected:
  // The program's name of a file in the test directory (the field types letters as capitals).
  std::string Dos(const std::string& name) const { return dir.path() + "/" + name; }
  // Fills the drawing, puts the cursor at (40, 12), then Alt-L with an empty current name: the
  // field starts with "*.A??", which five Backspaces take away.
  HeadlessConsole& AltL(const std::string& screenFileName = "") {
    con().Do([this, screenFileName] {
      FillDrawing();
      Ed().ScreenFileName.Assign(screenFileName);
      before = DrawingCells();
    });
    StartAt(40, 12);
    con().Key(Key::Alt('l'));
    return con();
  }
  // Takes the starting "*.A??" out of the field.
  static HeadlessConsole& EmptyField(HeadlessConsole& c) {
    for (int i = 0; i < 5; ++i) c.Key(Key::Backspace);
    return c;
  }
  // Alt-L, then the name typed into the emptied field and Enter.
  HeadlessConsole& LoadTyped(const std::string& typed) {
    AltL();
    return EmptyField(con()).Type(typed).Key(Key::Enter);
  }

  TempDir dir;
  std::vector<Cell> before;
};

TEST_F(LoadTest, AltLLoadsTheFileAtTheTopLeft) {
  dir.Write("small.ans", SmallAnsi);
  LoadTyped(dir.path() + "/small.ans");
  Run();
  EXPECT_EQ(EditCell(1, 1), (Cell{'H', 0x1E}));
  EXPECT_EQ(EditCell(2, 1), (Cell{'i', 0x1E}));
  EXPECT_EQ(EditCell(3, 1), (Cell{' ', AnsiStartAttr})) << "the old drawing is cleared to the file's start colour";
  EXPECT_EQ(EditCell(1, 2), (Cell{'X', 0x04}));
  EXPECT_EQ(EditCell(40, 12), (Cell{' ', AnsiStartAttr}));
  EXPECT_EQ(EditCell(80, 23), (Cell{' ', AnsiStartAttr}));
  EXPECT_EQ(Ed().ScreenFileName.View(), Dos("small.ans"));
  EXPECT_EQ(CurrentAttr(Ed()), 0x04) << "the colour the file ended with is the drawing colour";
  EXPECT_EQ(ColorSampleAttr(), 0x04);
  EXPECT_EQ(ScreenText(2, 3, 11), "(  2,  2)") << "the position field follows the cursor";
  EXPECT_EQ(CursorCol(), 2);
  EXPECT_EQ(CursorRow(), 2);
  EXPECT_EQ(Video.cursorShape, CursorFullBlock);
  EXPECT_TRUE(PointerVisible());
  EXPECT_EQ(con().bells(), 0);
}

TEST_F(LoadTest, TheDrawingColourAfterwardsIsTheFilesLastColour) {
  struct Case {
    const char* name;
    const char* file;
    std::string bytes;
    std::uint8_t attr;
  };
  const Case cases[] = {
      {"no colour at all, ANSI", "colour.ans", "plain", AnsiStartAttr},
      {"no colour at all, Avatar", "colour.avt", "plain", BlankAttr},
      {"ends with a reset", "colour.ans", Esc + "[1;31mA" + Esc + "[0m", 0x07},
      {"bright, blink, brown", "colour.ans", Esc + "[1;5;33mA", 0x8E},
      {"an Avatar attribute", "colour.avt", "\x16\x01\x4Fz", 0x4F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseConsole(true, true);
    dir.Write(c.file, c.bytes);
    LoadTyped(dir.path() + "/" + c.file);
    Run();
    EXPECT_EQ(CurrentAttr(Ed()), c.attr);
    EXPECT_EQ(ColorSampleAttr(), c.attr);
    // The next typed character takes that colour.
    UseConsole(true, true);
    LoadTyped(dir.path() + "/" + c.file);
    con().Key(Key::End).Type("t");
    Run();
    EXPECT_EQ(EditCell(80, 1), (Cell{'t', c.attr}));
  }
}

// A BBS package's own colour codes load with their colours: by the extension where it is the
// package's own, by the content where several packages share it, as text where nothing says so.
TEST_F(LoadTest, TheBbsPackagesColourCodesLoadByExtensionOrContent) {
  struct Case {
    const char* file;
    std::string bytes;
    Cell first;    // the drawing's first cell
    std::uint8_t colour;  // the drawing colour afterwards
  };
  const Case cases[] = {
      {"pcb.pcb", "@X1FHi", {'H', 0x1F}, 0x1F},
      {"wildcat.bbs", "@4E@Hi", {'H', 0x4E}, 0x4E},
      {"avatar.bbs", "\x16\x01\x2FHi", {'H', 0x2F}, 0x2F},
      {"sync.msg", "\x01h\x01rHi", {'H', 0x0C}, 0x0C},
      {"pipe.asc", "|12|17Hi", {'H', 0x1C}, 0x1C},
      {"two kinds.asc", "|12@X1FHi", {'|', 0x07}, 0x07},
      {"pipe.ans", "|12Hi", {'|', 0x07}, 0x07},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    UseConsole(true, true);
    dir.Write(c.file, c.bytes);
    LoadTyped(dir.path() + "/" + c.file);
    Run();
    EXPECT_EQ(EditCell(1, 1), c.first);
    EXPECT_EQ(CurrentAttr(Ed()), c.colour);
  }
}

TEST_F(LoadTest, TheFieldStartsWithTheDirectoryAndThePickerOffersTheAFiles) {
  dir.Write("one.ans", "1");
  dir.Write("two.asc", "2");
  dir.Write("three.avt", "3");
  dir.Write("four.txt", "4");
  std::string field;
  std::vector<std::string> entries;
  AltL(Dos("OLD.ANS"));
  con().Do([&] { field = TrimTrailing(ScreenText(1), ' '); });
  con().Key(Key::Enter);  // the pattern as offered
  con().Do([&] {
    for (int x = 3; x <= 77; x += 15) entries.push_back(TrimBlanks(ScreenText(6, x, x + 14)));
  });
  con().Key(Key::Right).Key(Key::Enter);  // from one.ans to three.avt
  Run();
  EXPECT_EQ(field, "FileName: " + Dos("*.A??"));
  EXPECT_EQ(entries, (std::vector<std::string>{"../", "one.ans", "three.avt", "two.asc", ""}));
  EXPECT_EQ(Ed().ScreenFileName.View(), Dos("three.avt"));
  EXPECT_EQ(EditCell(1, 1), (Cell{'3', BlankAttr}));
}

TEST_F(LoadTest, InADeepDirectoryThePatternAndThePickedNameStayWhole) {
  const std::string deep = dir.MakeDeepDir(dir.path().size() + 1 + 900);
  dir.Write(deep + "one.ans", "1");
  AltL(Dos(UpperCase(deep) + "OLD.ANS"));
  con().Key(Key::Enter);  // the pattern as offered: the picker on the deep directory
  con().Key(Key::Enter);  // its first file
  Run();
  EXPECT_EQ(Ed().ScreenFileName.View(), Dos(UpperCase(deep) + "one.ans")) << "the file as spelled on disk";
  EXPECT_EQ(EditCell(1, 1), (Cell{'1', 0x07})) << "an ANSI file starts in light grey";
}

TEST_F(LoadTest, WithoutADirectoryTheFieldHoldsJustThePattern) {
  std::string field;
  AltL("PIC.ANS");
  con().Do([&] { field = TrimTrailing(ScreenText(1), ' '); }).Key(Key::Esc);
  Run();
  EXPECT_EQ(field, "FileName: *.A??");
  EXPECT_EQ(ScreenText(1).substr(2, 12), "Velmor v0.04") << "the title line is back";
}

TEST_F(LoadTest, NothingHappensWithoutALoadableChoice) {
  dir.Write("pic.ans", "new");
  dir.MakeDir("sub.ans");
  struct Case {
    const char* name;
    Script keys;
  };
  const Case cases[] = {
      {"Esc in the field", [](HeadlessConsole& c) { c.Type("x").Key(Key::Esc); }},
      {"an empty field",
       [](HeadlessConsole& c) { EmptyField(c).Type("   ").Key(Key::Enter); }},
      {"the picker left with Esc",
       [this](HeadlessConsole& c) { EmptyField(c).Type(dir.path() + "/*.ans").Key(Key::Enter).Key(Key::Esc); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseConsole(true, true);
    AltL("KEEP.ANS");
    c.keys(con());
    Run();
    EXPECT_EQ(DrawingCells(), before) << "the drawing is untouched";
    EXPECT_EQ(Ed().ScreenFileName.View(), "KEEP.ANS");
    EXPECT_EQ(con().bells(), 0) << "no feedback";
  }
}

// The notice shows a name's control characters escaped, never as the characters themselves.
TEST_F(LoadTest, TheNoticeShowsANamesControlCharactersEscaped) {
  std::string notice;
  con().Do([this] { LoadScreen(Ed(), Session().loads, dir.path() + "/m\x1b]0;P\a\x1b[2J.ans"); });
  con().Do([&] {
    for (int y = 1; y <= ScreenRows; ++y) notice += ScreenText(y, 11, 69) + "\n";
  });
  con().Key('q');
  Run();
  EXPECT_NE(Squeezed(notice).find(Squeezed("m\\033]0;P\\007\\033[2J.ans: no such file")), std::string::npos) << notice;
  EXPECT_EQ(notice.find('\x1b'), std::string::npos);
  EXPECT_EQ(notice.find('\a'), std::string::npos);
}

// Alt-L with a name that cannot be loaded says why: three bells and the notice, the drawing and
// the current name as they were.
TEST_F(LoadTest, AltLWithANameThatCannotBeLoadedSaysWhy) {
  dir.MakeDir("sub.ans");
  ASSERT_EQ(mkfifo((dir.path() + "/fifo.ans").c_str(), 0600), 0);
  struct Case {
    const char* name;
    std::string typed;
    const char* why;
  };
  const Case cases[] = {
      {"a missing file", dir.path() + "/none.ans", "no such file"},
      {"a directory", dir.path() + "/sub.ans", "it is a directory"},
      {"a FIFO", dir.path() + "/fifo.ans", "it is a device or a pipe, not a file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseConsole(true, true);
    AltL("KEEP.ANS");
    EmptyField(con()).Type(c.typed).Key(Key::Enter);
    std::string notice;
    con().Do([&] {
      for (int y = 1; y <= ScreenRows; ++y) notice += ScreenText(y, 11, 69) + "\n";
    });
    con().Key('q');
    Run();
    EXPECT_EQ(con().bells(), 3);
    EXPECT_NE(notice.find("[ Not Loaded ]"), std::string::npos) << notice;
    EXPECT_NE(Squeezed(notice).find(Squeezed(c.why)), std::string::npos) << notice;
    EXPECT_EQ(DrawingCells(), before) << "the drawing is untouched";
    EXPECT_EQ(Ed().ScreenFileName.View(), "KEEP.ANS");
  }
}

TEST_F(LoadTest, NamesLoadScreenRefusesRingThreeBellsAndLeaveTheDrawing) {
  dir.MakeDir("sub");
  struct Case {
    const char* name;
    std::string file;
    const char* why;
  };
  const Case cases[] = {
      {"empty", "", "no file name"},
      {"missing", Dos("NONE.ANS"), "no such file"},
      {"a directory", Dos("SUB"), "it is a directory"},
      {"a character device", "/dev/null", "it is a device or a pipe, not a file"},
      {"the DOS device NUL", "NUL", "it is a device or a pipe, not a file"},
      {"a pipe no program writes to", Dos("PIPE.ANS"), "it is a device or a pipe, not a file"},
  };
  ASSERT_EQ(mkfifo((dir.path() + "/PIPE.ANS").c_str(), 0600), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseConsole(true, true);
    std::vector<Cell> drawing;
    std::string notice;
    con().Do([&] {
      FillDrawing();
      drawing = DrawingCells();
      LoadScreen(Ed(), Session().loads, c.file);
    });
    con().Do([&] {  // while the notice waits for its key
      for (int y = 1; y <= ScreenRows; ++y) notice += ScreenText(y, 11, 69) + "\n";  // inside the frame
    });
    con().Key('q');  // closes the notice, and is not typed
    Run();
    EXPECT_EQ(con().bells(), 3);
    EXPECT_NE(notice.find("[ Not Loaded ]"), std::string::npos) << notice;
    EXPECT_NE(Squeezed(notice).find(Squeezed(c.why)), std::string::npos) << notice;
    EXPECT_EQ(DrawingCells(), drawing);
    EXPECT_TRUE(PointerVisible());
  }
}

// A name that is swapped between a screen file and a pipe while loads run: each load takes the
// file or refuses the pipe, and none waits for a writer that never comes.
TEST_F(LoadTest, ANameSwappedForAPipeDuringLoadsNeverHangs) {
  const std::string name = dir.path() + "/SWAP.ANS", file = dir.path() + "/file", fifo = dir.path() + "/fifo",
                    next = dir.path() + "/next";
  dir.Write("file", "screen");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(link(file.c_str(), name.c_str()), 0);
  std::atomic<bool> stop{false};
  std::thread swapper([&] {  // the name becomes the pipe and the file in turn, each time at once
    for (bool pipe = true; !stop; pipe = !pipe)
      if (link((pipe ? fifo : file).c_str(), next.c_str()) == 0) rename(next.c_str(), name.c_str());
  });
  int loaded = 0, refused = 0, wrong = 0;
  con().Do([&] {
    for (int i = 0; i < 400; ++i) {
      if (con().Pending() == 0) con().Key(' ');  // what a refusal's notice takes; the bells tell it
      const int bells = con().bells();
      LoadScreen(Ed(), Session().loads, Dos("SWAP.ANS"));
      if (con().bells() != bells) ++refused;
      else if (DrawingRow(1) == "screen") ++loaded;
      else ++wrong;  // the pipe read as an empty screen
    }
  });
  Run();
  stop = true;
  swapper.join();
  EXPECT_EQ(wrong, 0) << loaded << " loaded, " << refused << " refused";
  EXPECT_EQ(loaded + refused, 400);
}

// A file bigger than any screen is not read to its end: a notice says so and the drawing stays.
TEST_F(LoadTest, AFileLargerThanAnyScreenIsRefusedWithANotice) {
  const std::string name = dir.path() + "/HUGE.ANS";
  {
    std::ofstream out(name, std::ios::binary);
    out << "x";
  }
  ASSERT_EQ(truncate(name.c_str(), static_cast<off_t>(MaxScreenFileBytes) + 1), 0);  // sparse: no disk used
  std::vector<Cell> drawing, after;
  std::string notice;
  con().Do([&] {
    FillDrawing();
    drawing = DrawingCells();
    LoadScreen(Ed(), Session().loads, Dos("HUGE.ANS"));
    after = DrawingCells();
  });
  con().Do([&] {  // while the notice waits for its key
    for (int y = 1; y <= ScreenRows; ++y) notice += ScreenText(y, 11, 69) + "\n";  // inside the frame
  });
  con().Key('q');
  Run();
  EXPECT_NE(notice.find("[ Not Loaded ]"), std::string::npos) << notice;
  EXPECT_NE(Squeezed(notice).find("largerthan64MB"), std::string::npos) << notice;
  EXPECT_EQ(after, drawing);
}

TEST_F(LoadTest, TheCommandLineLoadsAFileAPickedFileOrNothing) {
  dir.Write("pic.ans", SmallAnsi);
  dir.Write("other.avt", "\x16\x01\x1Fother");
  dir.MakeDir("art");
  struct Case {
    const char* name;
    std::string arg;
    Script keys;
    std::string screenFileName;
    std::string row1;  // the drawing's first row, trailing blanks cut
    int bells;
  };
  const Case cases[] = {
      {"a file", dir.path() + "/pic.ans", nullptr, Dos("pic.ans"), "Hi", 0},
      {"a pattern, a file picked", dir.path() + "/*.a*", [](HeadlessConsole& c) { c.Key(Key::Enter); },
       Dos("other.avt"), "other", 0},
      {"a pattern, the picker left", dir.path() + "/*.a*", [](HeadlessConsole& c) { c.Key(Key::Esc); }, "", "", 0},
      {"a directory", dir.path() + "/art", nullptr, Dos("art"), "", 3},
      {"a missing file", dir.path() + "/none.ans", nullptr, Dos("none.ans"), "", 0},
      {"a device", "/dev/null", nullptr, "/dev/null", "", 3},
      {"a FIFO", dir.path() + "/fifo.ans", nullptr, Dos("fifo.ans"), "", 3},
  };
  ASSERT_EQ(mkfifo((dir.path() + "/fifo.ans").c_str(), 0600), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseConsole(true, true);
    if (c.keys) c.keys(con());
    std::string notice;
    if (c.bells) {
      con().Do([&] {
        for (int y = 1; y <= ScreenRows; ++y) notice += ScreenText(y) + "\n";
      });
      con().Key('q');
    }
    EXPECT_EQ(Run({c.arg}), -1);
    if (c.bells) {
      EXPECT_NE(notice.find("Cannot load"), std::string::npos) << "the start says why: " << notice;
    }
    EXPECT_EQ(Ed().ScreenFileName.View(), c.screenFileName);
    EXPECT_EQ(TrimTrailing(ScreenText(3), ' '), c.row1);
    EXPECT_EQ(con().bells(), c.bells);
    EXPECT_EQ(ScreenText(3).find("Cannot"), std::string::npos) << "no message";
  }
}

// Screen files are read onto the drawing as a canvas, and the view then shows the picture.
TEST_F(LoadTest, AfterTheLoadThePictureIsInView) {
  std::string picture;
  for (int i = 1; i <= 17; ++i) picture += "row " + std::to_string(i) + (i < 17 ? "\r\n" : "");
  std::string pushedDown = picture;
  for (int i = 0; i < 26; ++i) pushedDown += "\r\n";
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::pair<int, std::string>> screenRows;  // screen rows, trailing blanks cut
    std::string position;
  };
  const Case cases[] = {
      {"a 17-row picture that 26 line ends push down opens on its first rows", pushedDown,
       {{3, "row 1"}, {19, "row 17"}, {20, ""}}, "(  1, 18)"},
      {"a template placed on rows 23 to 31 keeps each text on its row", "top\x1b[23;3HA\x1b[27;3HB\x1b[31;3HC",
       {{17, "  A"}, {21, "  B"}, {25, "  C"}}, "(  4, 31)"},  // the view's rows 9 to 31
      {"a record cut short after ^Z is no picture", "ART\x1aSAUCE00 500 Nations", {{3, "ART"}, {4, ""}}, "(  4,  1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.Write("pic.ans", c.bytes);
    UseConsole(true, true);
    EXPECT_EQ(Run({dir.path() + "/pic.ans"}), -1);
    for (const auto& [row, text] : c.screenRows) EXPECT_EQ(TrimTrailing(ScreenText(row), ' '), text) << "screen row " << row;
    EXPECT_EQ(ScreenText(2, 3, 11), c.position);
  }
}

TEST_F(LoadTest, ARelativeNameWithDotDotIsResolvedBeforeTheLoad) {
  dir.Write("pic.ans", SmallAnsi);
  dir.MakeDir("work");
  InDirectory here(dir.File("work"));
  EXPECT_EQ(Run({"../pic.ans"}), -1);
  EXPECT_EQ(Ed().ScreenFileName.View(), Dos("pic.ans"));
  EXPECT_EQ(EditCell(1, 1), (Cell{'H', 0x1E}));
}

TEST_F(LoadTest, AFileLockedByAnotherProgramGivesTheOpenMessage) {
  dir.Write("locked.ans", SmallAnsi);
  LockHolder holder(dir.File("locked.ans"), LOCK_EX);
  ASSERT_TRUE(holder.holding());
  LoadTyped(dir.path() + "/locked.ans");
  Run();
  ExpectOnlyText(1, 1, "Cannot Open TxtFile " + Dos("locked.ans"), AnsiStartAttr, AnsiStartAttr);
  EXPECT_EQ(CursorCol(), 1) << "the message is a line: CR LF after it";
  EXPECT_EQ(CursorRow(), 2);
  EXPECT_EQ(CurrentAttr(Ed()), AnsiStartAttr);
  EXPECT_EQ(Ed().ScreenFileName.View(), Dos("locked.ans"));
  EXPECT_EQ(con().bells(), 0);
}

TEST_F(LoadTest, ALockedFileNamedOnTheCommandLineGivesTheOpenMessage) {
  dir.Write("locked.ans", SmallAnsi);
  LockHolder holder(dir.File("locked.ans"), LOCK_EX);
  ASSERT_TRUE(holder.holding());
  EXPECT_EQ(Run({dir.path() + "/locked.ans"}), -1);
  ExpectOnlyText(1, 1, "Cannot Open TxtFile " + Dos("locked.ans"), AnsiStartAttr, AnsiStartAttr);
  EXPECT_EQ(ColorSampleAttr(), AnsiStartAttr);
}

TEST_F(LoadTest, AFileThatCannotBeReadGivesTheReadMessageAndTheLoadEnds) {
  // Reading this process's memory at offset 0 fails: nothing is mapped there.
  const std::string unreadable = "/proc/self/mem";
  con().Do([&] { LoadScreen(Ed(), Session().loads, unreadable); });
  Run();
  ExpectOnlyText(1, 1, "Error reading File", BlankAttr);
  EXPECT_EQ(CursorRow(), 2);
  EXPECT_EQ(con().bells(), 0);
}

TEST_F(LoadTest, TheLoadsOwnRulesForLineFeedsAndBackQuotes) {
  struct Case {
    const char* name;
    std::string bytes;
    std::function<void()> check;
  };
  std::string rows;
  for (int i = 1; i <= 23; ++i) rows += "L" + std::to_string(i) + "\r\n";
  const Case cases[] = {
      {"a final line end on the bottom row leaves the window's rows", rows,
       [] {
         EXPECT_EQ(TrimTrailing(ScreenText(3), ' '), "L1") << "no row lost";
         EXPECT_EQ(TrimTrailing(ScreenText(25), ' '), "L23");
         EXPECT_EQ(CursorRow(), 23);
         EXPECT_EQ(CursorCol(), 1);
       }},
      {"text after it goes on a row of its own", rows + "end",
       [] {
         // The drawing has 24 rows; the window shows the 23 that end at the cursor's row.
         EXPECT_EQ(TrimTrailing(ScreenText(3), ' '), "L2");
         EXPECT_EQ(TrimTrailing(ScreenText(24), ' '), "L23") << "the row before is kept";
         EXPECT_EQ(TrimTrailing(ScreenText(25), ' '), "end");
         EXPECT_EQ(CursorRow(), 23);
         EXPECT_EQ(CursorCol(), 4);
       }},
      {"in a file without ESC a back quote before [ starts a sequence", "`[31mR`[0m` `x",
       [] {
         EXPECT_EQ(EditCell(1, 1), (Cell{'R', 0x04}));
         EXPECT_EQ(EditCell(2, 1), (Cell{'`', 0x07})) << "a back quote before anything else stays";
         EXPECT_EQ(EditCell(4, 1), (Cell{'`', 0x07}));
         EXPECT_EQ(CurrentAttr(Ed()), 0x07);
       }},
      {"in a file with ESC every back quote stays", "`[31mR\x1b[0m",
       [] {
         EXPECT_EQ(EditCell(1, 1), (Cell{'`', 0x07}));
         EXPECT_EQ(EditCell(2, 1), (Cell{'[', 0x07}));
         EXPECT_EQ(EditCell(6, 1), (Cell{'R', 0x07}));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseConsole(true, true);
    dir.Write("rules.ans", c.bytes);
    LoadTyped(dir.path() + "/rules.ans");
    Run();
    c.check();
  }
}

TEST_F(LoadTest, ASixtyRowFileLoadsWholeAndEveryRowScrollsIntoViewAndBack) {
  std::string bytes;
  for (int i = 1; i <= 60; ++i) bytes += Esc + "[3" + std::to_string(i % 8) + "mrow " + std::to_string(i) + "\r\n";
  dir.Write("tall.ans", bytes);
  std::vector<std::string> seen(61);
  // The text the window shows on each of its rows, noted under the drawing row it stands for.
  auto note = [&seen] {
    for (int row = 1; row <= ViewRows; ++row)
      seen[Ed().View->Top() + row - 1] = TrimTrailing(ScreenText(row + 2), ' ');
  };
  con().Do([] {
    EXPECT_EQ(Ed().Drawing->Rows(), 60) << "every row of the file, the empty one its last line end made dropped";
    EXPECT_EQ(Ed().View->Top(), 38) << "the view ends where the file left the cursor";
    EXPECT_EQ(Ed().View->CursorY(), 60);
    EXPECT_EQ(ScreenText(2, 3, 11), "(  1, 60)");
  });
  con().Do(note);
  con().Key(Key::CtrlHome).Do(note);
  for (int i = 0; i < 3; ++i) con().Key(Key::CtrlPgDn).Do(note);
  con().Key(Key::CtrlHome).Do([] { EXPECT_EQ(TrimTrailing(ScreenText(3), ' '), "row 1"); });
  Run({dir.path() + "/tall.ans"});
  for (int i = 1; i <= 60; ++i) EXPECT_EQ(seen[i], "row " + std::to_string(i)) << i;
  EXPECT_EQ(Ed().Drawing->At(1, 37).attr, 0x05) << "row 37 in magenta, ESC[35m";
}

// A load that takes longer than half a second (each look at the clock 5 ms later) shows
// its progress on the status line, and Esc stops it: what was read stays, with a line saying so,
// and the drawing is not that file's. The status line comes back afterwards; a quick load shows
// nothing. Plain text read in steps, and Avatar pattern runs inside one step, both stop.
TEST_F(LoadTest, ALongLoadShowsItsProgressAndEscStopsIt) {
  std::string text;
  for (int i = 1; i <= 4000; ++i) text += "line " + std::to_string(i) + "\r\n";
  dir.Write("long.txt", text);
  std::string runs;
  for (int i = 0; i < 8; ++i) runs += std::string("\x16\x19\x01\n\xff", 5);  // ^V^Y: 255 line feeds
  dir.Write("runs.avt", runs + "end");
  struct Case {
    const char* file;
    int wholeRows;  // the rows of the drawing when the load is not stopped
  };
  for (const Case& c : {Case{"long.txt", 4000}, Case{"runs.avt", 8 * 255 + 1}}) {
    SCOPED_TRACE(c.file);
    UseConsole(true, true);
    con().WorkTakesTime(5);
    std::vector<std::string> shown;
    con().OnPresent([&shown] {
      if (ScreenText(2).find("Loading: ") != std::string::npos) shown.push_back(ScreenText(2));
    });
    LoadTyped(dir.path() + "/" + c.file).Key(Key::Esc);  // waiting from the start: seen once the progress shows
    std::string statusAfter;
    con().Do([&] { statusAfter = ScreenText(2); });
    Run();
    ASSERT_FALSE(shown.empty()) << "no progress shown";
    EXPECT_NE(shown.front().find("Esc stops"), std::string::npos) << shown.front();
    EXPECT_LT(Ed().Drawing->Rows(), c.wholeRows) << "stopped before the end";
    EXPECT_GT(Ed().Drawing->Rows(), 23) << "what was read stays";
    bool said = false;
    for (int y = 1; y <= Ed().Drawing->Rows(); ++y) {
      std::string row;
      for (const Cell& cell : Ed().Drawing->Row(y)) row += static_cast<char>(cell.ch);
      said = said || row.find("Load stopped with Esc") != std::string::npos;
    }
    EXPECT_TRUE(said) << "the drawing says so";
    EXPECT_EQ(Ed().Edited->file.find(c.file), std::string::npos) << "not the file's drawing: " << Ed().Edited->file;
    EXPECT_EQ(statusAfter.substr(35, 3), "1=" + std::string(1, static_cast<char>(Ed().CharSetTable[1][0])))
        << "the status line is back: " << statusAfter;
    EXPECT_EQ(statusAfter.find("Loading"), std::string::npos);
  }
  UseConsole(true, true);
  bool progress = false;
  con().OnPresent([&progress] { progress = progress || ScreenText(2).find("Loading: ") != std::string::npos; });
  LoadTyped(dir.path() + "/long.txt");
  Run();
  EXPECT_FALSE(progress) << "a load quicker than half a second shows nothing";
  EXPECT_EQ(Ed().Drawing->Rows(), 4000);
}

TEST_F(LoadTest, AFileBiggerThanOneBlockLoadsWhole) {
  // 1500 characters: the blocks of 512 bytes end inside a row and inside a colour sequence.
  std::string bytes;
  for (int i = 0; i < 100; ++i) bytes += Esc + "[3" + std::to_string(i % 8) + "m" + std::string(10, 'a' + i % 26);
  dir.Write("big.ans", bytes);
  LoadTyped(dir.path() + "/big.ans");
  Run();
  constexpr int Pc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int i = 0; i < 100; ++i) {
    int cell = i * 10, x = cell % 80 + 1, y = cell / 80 + 1;
    SCOPED_TRACE(i);
    EXPECT_EQ(EditCell(x, y), (Cell{static_cast<std::uint8_t>('a' + i % 26), static_cast<std::uint8_t>(Pc[i % 8])}));
  }
  EXPECT_EQ(CursorRow(), 13);
  EXPECT_EQ(CursorCol(), 41);
}

TEST_F(LoadTest, ThePictureSoFarIsOnTheScreenWhileItsMusicPlays) {
  dir.Write("music.ans", "Hi" + Esc + "[MCDE\x0e!");
  bool shownBeforeTheMusic = false;
  con().OnPresent([&] {
    if (con().Tones().empty() && EditCell(1, 1).ch == 'H' && EditCell(2, 1).ch == 'i') shownBeforeTheMusic = true;
  });
  LoadTyped(dir.path() + "/music.ans");
  Run();
  EXPECT_TRUE(shownBeforeTheMusic);
  EXPECT_EQ(con().Tones().size(), 3u);
  EXPECT_EQ(EditCell(3, 1).ch, '!');
}

TEST_F(LoadTest, TheSavedPositionAndTheMusicSettingsLastFromOneFileToTheNext) {
  dir.Write("first.ans", Esc + "[5;7H" + Esc + "[s" + Esc + "[MT60" + "\x0e");
  dir.Write("second.ans", "A" + Esc + "[u" + "B" + Esc + "[MC\x0e");
  LoadTyped(dir.path() + "/first.ans");
  LoadTyped(dir.path() + "/second.ans");
  Run();
  EXPECT_EQ(EditCell(1, 1).ch, 'A');
  EXPECT_EQ(EditCell(7, 5).ch, 'B') << "ESC[u went back to the position the first file saved";
  ASSERT_EQ(con().Tones().size(), 1u);
  EXPECT_EQ(con().Tones()[0], (HeadlessConsole::Tone{262, 875})) << "a quarter note at tempo 60";
}

TEST_F(LoadTest, AFileLeftInsideASequenceDoesNotSpoilTheNextLoad) {
  dir.Write("cut.ans", "A" + Esc + "[1;");
  dir.Write("next.ans", "B");
  LoadTyped(dir.path() + "/cut.ans");
  LoadTyped(dir.path() + "/next.ans");
  Run();
  EXPECT_EQ(Ed().ScreenFileName.View(), Dos("next.ans"));
  ExpectOnlyText(1, 1, "B", AnsiStartAttr, AnsiStartAttr);
}

// Screens from real boards: loading a corpus file with Alt-L gives the cells that reading its
// bytes under its name gives without the editor.
TEST_F(LoadTest, CorpusFilesLoadAsTheInterpreterRendersThem) {
  if (!std::filesystem::is_directory(Corpus)) GTEST_SKIP() << "no corpus at " << Corpus;
  std::vector<std::filesystem::path> files;
  for (const auto& folder : std::filesystem::directory_iterator(Corpus)) {
    if (!folder.is_directory()) continue;
    std::vector<std::filesystem::path> inFolder;
    for (const auto& f : std::filesystem::directory_iterator(folder))
      if (f.is_regular_file() && f.file_size() > 512) inFolder.push_back(f.path());
    std::sort(inFolder.begin(), inFolder.end());
    for (std::size_t i = 0; i < inFolder.size() && i < 2; ++i) files.push_back(inFolder[i]);
  }
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    const std::string bytes = ReadBytes(file);
    const std::string name = file.filename().string();
    dir.Write(name, bytes);

    // The bytes read onto a document, and the window's rows taken as the load shows them: the
    // first 23 rows of a document that has no more, else the 23 that end at the cursor's row.
    Document doc;
    const ScreenRead read = ReadScreen(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), name, doc);
    const int top = doc.Rows() == 23 ? 1 : std::max(1, read.cursorY - 22);
    const std::vector<Cell> rendered = doc.Read(Rect{1, top, 80, top + 22});
    const std::uint8_t renderedAttr = read.attr;
    const int renderedX = read.cursorX, renderedY = read.cursorY - top + 1;

    UseConsole(true, true);
    LoadTyped(dir.path() + "/" + name);
    Run();
    EXPECT_EQ(DrawingCells(), rendered);
    EXPECT_EQ(CurrentAttr(Ed()), renderedAttr);
    EXPECT_EQ(CursorCol(), renderedX);
    EXPECT_EQ(CursorRow(), renderedY);
  }
}

}  // namespace

namespace {

// Tones as "hz:ms ...".
std::string ShowTones(const std::vector<HeadlessConsole::Tone>& tones) {
  std::string s;
  for (const HeadlessConsole::Tone& t : tones) s += (s.empty() ? "" : " ") + std::to_string(t.hz) + ":" + std::to_string(t.ms);
  return s;
}

// A key pressed while a file's music plays stops the music: the rest of the file loads at once
// and silently (its later music and bells too), and the key then reaches the editor. Seven whole
// notes at tempo 60 would take 28 seconds; the key comes at 5 seconds on the virtual clock.
TEST_F(LoadTest, AKeyStopsTheMusicAndTheRestLoadsAtOnce) {
  dir.Write("long.ans", "Hi" + Esc + "[MT60L1CDEFGAB\x0e!\a" + Esc + "[MC\x0e?");
  LoadTyped(dir.path() + "/long.ans");
  con().KeyAt(5000, 'x');
  Run();
  const std::vector<HeadlessConsole::Tone> tones = con().Tones();
  ASSERT_EQ(tones.size(), 2u) << "C sounded whole, D until the key";
  EXPECT_EQ(tones[0], (HeadlessConsole::Tone{262, 3500}));
  EXPECT_EQ(tones[1], (HeadlessConsole::Tone{294, 1000}));
  EXPECT_LT(con().now(), 5100u) << "nothing waited after the key";
  EXPECT_EQ(con().bells(), 0) << "the bell after the music stays silent";
  EXPECT_EQ(EditCell(3, 1).ch, '!');
  EXPECT_EQ(EditCell(4, 1).ch, '?') << "the rest of the file was drawn";
  EXPECT_EQ(EditCell(5, 1).ch, 'x') << "the key was not lost: it typed";
}

// Without a key the music plays to its end; a key typed before the load (still waiting) stops it
// at once.
TEST_F(LoadTest, MusicPlaysWholeUnlessAKeyWaits) {
  dir.Write("short.ans", "Hi" + Esc + "[MT120L4CDE\x0e!");
  LoadTyped(dir.path() + "/short.ans");
  Run();
  EXPECT_EQ(ShowTones(con().Tones()), "262:438 294:438 330:438");
  EXPECT_EQ(con().now(), 1500u);

  UseConsole(true, true);
  LoadTyped(dir.path() + "/short.ans");
  LoadTyped(dir.path() + "/short.ans");  // its keys wait while the first load would play
  Run();
  EXPECT_EQ(ShowTones(con().Tones()), "262:438 294:438 330:438") << "only the second load's music sounded";
  EXPECT_EQ(con().now(), 1500u);
  EXPECT_EQ(EditCell(3, 1).ch, '!');
}

}  // namespace
