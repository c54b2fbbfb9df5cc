// Start-up, the editor loop and shutdown, driven on the headless console.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>

#include "app/editor_main.h"
#include "editor/editor_context.h"
#include "platform/base/bounded_string.h"
#include "platform/toolkit/window.h"
#include "platform/pc/keys.h"
#include "support/editor_fixture.h"
#include "support/temp_dir.h"

namespace {

// Each test sets up the fixture's console and arena, feeds arguments or keys to a complete Run,
// then checks the return code, the screen cells in Video and the state behind Ed(). Screen rows 1
// and 2 hold the title and status lines, so drawing row 1 appears on screen row 3. The file-name
// tests further down either go through Run as well or open a session by hand and call
// ResolveScreenFileName directly. Console settings, keys and arena size have to be in place before
// Run, since it plays the whole session before returning.
class StartupTest : public EditorFixture {};

TEST_F(StartupTest, TitleAndStatusLinesReadExactly) {
  EXPECT_EQ(Run(), -1);
  // The title names the drawing's file from column 17: the one named on the command line.
  EXPECT_EQ(ScreenText(1), "  Velmor v0.04  none.ans                                Press Alt-H for Help    ");
  std::string status = ScreenText(2);
  EXPECT_EQ(status.substr(0, 35), "  (  1,  1)  Color  Ovr  Set  1    ");
  const char set1[] = "\xDA\xBF\xC0\xD9\xC4\xB3\xC3\xB4\xC1\xC2";
  // Screen columns count from 1 and string indexes from 0, hence the trailing "- 1". Character 1
  // sits in column 38 and character 9 in column 70; the tenth breaks the step of four because its
  // label "10=" is one character wider, which puts it in column 75.
  for (int i = 1; i <= 9; ++i) EXPECT_EQ(status[34 + 4 * i - 1], set1[i - 1]) << "set character " << i;
  EXPECT_EQ(status[75 - 1], set1[9]);
  EXPECT_EQ(status.substr(71, 3), "10=");
  EXPECT_EQ(status.substr(76), "    ");
  for (int x = 1; x <= 80; ++x) {
    // Columns 14 to 18 are the word "Color", which is shown in the current drawing attribute, 0x1E
    // at start; the rest of the line has the same 0x1F as the title.
    std::uint8_t want = (x >= 14 && x <= 18) ? 0x1E : 0x1F;
    EXPECT_EQ(Video.At(x, 2).attr, want) << "status column " << x;
    EXPECT_EQ(Video.At(x, 1).attr, 0x1F) << "title column " << x;
  }
}

TEST_F(StartupTest, EmptyDrawingWithBlockCursorAtHome) {
  EXPECT_EQ(Run(), -1);
  // Cells of an empty drawing carry attribute 3, not the drawing attribute 0x1E checked below, so
  // the two must not be merged into one default.
  for (int y = 1; y <= 23; ++y)
    for (int x = 1; x <= 80; ++x) ASSERT_EQ(EditCell(x, y), (Cell{' ', 3})) << x << "," << y;
  EXPECT_EQ(CursorCol(), 1);
  EXPECT_EQ(CursorRow(), 1);
  EXPECT_EQ(Video.cursorShape, CursorFullBlock);
  EXPECT_EQ(CurrentAttr(Ed()), 0x1E);
}

TEST_F(StartupTest, MonochromeScreenDrawsInMonochromeAttribute) {
  UseConsole(false, false);
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(CurrentAttr(Ed()), 0x0F);
  EXPECT_FALSE(Video.pointer.visible);
}

TEST_F(StartupTest, TheConsoleDecidesBetweenColourAndMonochrome) {
  struct Case {
    bool consoleColor;
    bool flagBefore;  // the screen's colour flag as the program finds it
    std::uint8_t drawingAttr;
  };
  for (Case c : {Case{false, true, 0x0F}, Case{true, false, 0x1E}}) {
    SCOPED_TRACE(c.consoleColor ? "colour console" : "monochrome console");
    UseConsole(c.consoleColor, true);
    // The flag is preset to the opposite of what the console reports, so the test passes only if
    // start-up overwrites it.
    Video.color = c.flagBefore;
    EXPECT_EQ(Run(), -1);
    EXPECT_EQ(Video.color, c.consoleColor);
    EXPECT_EQ(CurrentAttr(Ed()), c.drawingAttr);
  }
}

TEST_F(StartupTest, ExitGivesTheScreenBackAsFound) {
  // This marker is put on the screen before Run and must survive it. The typed "abc" goes to
  // screen row 3, so the blank expected at column 1 of that row shows that the drawing was taken
  // off again.
  Video.At(5, 5) = Cell{'Q', 0x47};
  Video.cursorShape = CursorHidden;
  con().Type("abc").Key(Key::Alt('x')).Key('y');  // the drawing changed: Yes is not preselected
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Video.At(5, 5), (Cell{'Q', 0x47}));
  EXPECT_EQ(Video.At(1, 3), (Cell{' ', 0x07}));
  EXPECT_EQ(Video.cursorShape, CursorUnderline) << "a hidden start cursor comes back as the normal one";
}

TEST_F(StartupTest, WindowsThatCannotBeCreatedEndWithFourBells) {
  struct Case {
    std::size_t arena;
    int code;
  };
  // The session fits, the editing window's save area (1840 cells) does not; then the editing
  // window fits and the status window's (160 cells) is the one that fails. The start-up's own
  // buffers (some 5,700 bytes, given back before the windows) are too small for the save area.
  const std::size_t session = sizeof(EditorSession) + 16, window = sizeof(Window) + 16;
  // 1840 cells are 80 columns by 23 rows. The first case leaves room for half of that, 920 cells,
  // and must end with code 15; the second gets past the editing window and must end with 16, so
  // the code tells which window failed.
  const std::size_t editSave = 1840 * sizeof(Cell), startBuffers = 6000;
  for (Case c : {Case{session + window + editSave / 2, 15},
                 Case{session + window + startBuffers + editSave + 16 + window, 16}}) {
    SCOPED_TRACE(c.arena);
    UseConsole(true, true);
    SetArenaSize(c.arena);
    EXPECT_EQ(Run(), c.code);
    EXPECT_EQ(con().bells(), 4);
  }
}

}  // namespace

namespace {

// Writes a host file whole.
void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The name is tested at two levels: as the text ResolveScreenFileName leaves in the context, and
// as the file whose contents Run puts on the first drawing row.
class ScreenFileNameTest : public EditorFixture {};

TEST_F(ScreenFileNameTest, ResolvedFromTheCommandLine) {
  TempDir tmp;
  InDirectory in(tmp.path());
  tmp.MakeDir("sub");
  std::string parent = std::filesystem::path(tmp.path()).parent_path().string();
  struct Case {
    std::vector<std::string> args;
    std::string want;
  };
  // No argument gives the *.A* pattern in the current directory. Otherwise the first argument
  // counts and later ones are ignored; "..", "./" and doubled slashes are folded away, and a lone
  // "/" stays as it is.
  const Case cases[] = {
      {{}, tmp.path() + "/*.A*"},
      {{"pic.ans"}, tmp.path() + "/pic.ans"},
      {{"sub/../pic.ans"}, tmp.path() + "/pic.ans"},
      {{"../pic.ans"}, parent + "/pic.ans"},
      {{"./sub//x.avt", "ignored"}, tmp.path() + "/sub/x.avt"},
      {{"/"}, "/"},
  };
  ArenaInit(DefaultArenaSize);
  EditorRun run;
  ASSERT_TRUE(run.Begin());
  EditorContext& ed = run.Session()->editor;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
    // One context serves all the cases, so each call must replace the previous name completely;
    // the last case shrinks a long path to "/".
    ResolveScreenFileName(ed, c.args);
    EXPECT_EQ(ed.ScreenFileName.Str(), c.want);
  }
}

TEST_F(ScreenFileNameTest, InTheRootDirectoryThePatternHasOneSeparator) {
  ArenaInit(DefaultArenaSize);
  EditorRun run;
  ASSERT_TRUE(run.Begin());
  EditorContext& ed = run.Session()->editor;
  {
    InDirectory in("/");
    ResolveScreenFileName(ed, {});
  }
  EXPECT_EQ(ed.ScreenFileName.Str(), "/*.A*");
}

TEST_F(ScreenFileNameTest, AMissingFileOrADirectoryStartsTheEmptyEditor) {
  TempDir tmp;
  InDirectory in(tmp.path());
  tmp.MakeDir("art");
  for (const char* arg : {"missing.ans", "art", "art/"}) {
    SCOPED_TRACE(arg);
    UseConsole(true, true);
    EXPECT_EQ(Run({arg}), -1);
    EXPECT_EQ(ScreenText(3), std::string(80, ' '));
    EXPECT_EQ(EditCell(1, 1).attr, 3);
  }
}

TEST_F(ScreenFileNameTest, APathOfAnyLengthLinuxOpensLoadsFromTheCommandLine) {
  for (std::size_t length : {std::size_t{300}, std::size_t{1000}, PathMaxLength}) {
    SCOPED_TRACE(length);
    TempDir tmp;
    // "pic.ans" has 7 characters, so for length 300 the directory part must take 293. The
    // assertion below confirms the sum, as the test means nothing if the path misses the limit by
    // one.
    const std::string file = tmp.File(tmp.MakeDeepDir(length - 7) + "pic.ans");
    ASSERT_EQ(file.size(), length);
    WriteFile(file, "LONG");
    UseConsole(true, true);
    EXPECT_EQ(Run({file}), -1);
    EXPECT_EQ(ScreenText(3, 1, 5), "LONG ");
    EXPECT_EQ(Ed().ScreenFileName.Str(), file) << "kept whole, as spelled";
  }
}

TEST_F(ScreenFileNameTest, ANameLongerThanAnyPathLoadsNothingRatherThanItsFirstPart) {
  // The first PathMaxLength characters of the name are a file that exists: a name cut to fit
  // would load it.
  TempDir tmp;
  const std::string file = tmp.File(tmp.MakeDeepDir(PathMaxLength - 7) + "pic.ans");
  ASSERT_EQ(file.size(), PathMaxLength);
  WriteFile(file, "LONG");
  // The argument is 41 characters over PathMaxLength. The stored name must end up empty, not
  // shortened, so that no later use can reach the existing file.
  EXPECT_EQ(Run({file + "/" + std::string(40, 'y')}), -1);
  EXPECT_EQ(ScreenText(3), std::string(80, ' '));
  EXPECT_TRUE(Ed().ScreenFileName.empty());
}

TEST_F(ScreenFileNameTest, OfTwoNamesThatDifferOnlyInCaseTheOneTypedIsLoaded) {
  TempDir tmp;
  InDirectory in(tmp.path());
  // The contents differ and are both five characters long, so columns 1 to 5 of the drawing tell
  // which file was opened. This needs a file system that keeps the two spellings apart.
  tmp.Write("a.ans", "lower");
  tmp.Write("A.ANS", "UPPER");
  struct Case {
    const char* typed;
    const char* shown;
  };
  const Case cases[] = {
      {"a.ans", "lower"},
      {"A.ANS", "UPPER"},
      {"A.ans", "UPPER"},  // spelled neither way: the first in host order, as for any other name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    UseConsole(true, true);
    EXPECT_EQ(Run({c.typed}), -1);
    EXPECT_EQ(ScreenText(3, 1, 5), c.shown);
  }
}

}  // namespace
