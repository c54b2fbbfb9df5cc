// The screen-file picker on the real editor: the sorted list of files and sub-directories, its
// layout, colours and header, walking through directories, keys and mouse, and its notices.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editor/editor_context.h"
#include "platform/pc/arena.h"
#include "platform/pc/keys.h"
#include "platform/pc/mouse.h"
#include "platform/base/text.h"
#include "popup/picker.h"
#include "popup/popup_checks.h"
#include "platform/dos/file_helpers.h"
#include "support/editor_fixture.h"
#include "support/temp_dir.h"

namespace {

using namespace popup_checks;
using Script = std::function<void(HeadlessConsole&)>;

// The list's frame and interior (the interior's bottom row follows the entries).
constexpr int FrameLeft = 2, FrameTop = 5, FrameRight = 78, InteriorLeft = 3, InteriorTop = 6, CellWidth = 15;

// The screen column of an entry cell's first character, list column 1 to 5.
constexpr int CellX(int column) { return InteriorLeft + (column - 1) * CellWidth; }
// The screen row of an interior row.
constexpr int CellY(int row) { return InteriorTop + row - 1; }

// The text of the entry cell in a list column and interior row.
std::string EntryCell(int column, int row) { return Chars(CellY(row), CellX(column), CellX(column) + CellWidth - 1); }
// The attribute of an entry cell, or 0 when its cells do not all share one.
std::uint8_t EntryAttr(int column, int row) {
  // The first cell's attribute is the reference for the other fourteen. A mixed cell gives 0,
  // which matches none of the colours the tests expect, so a half-painted bar fails.
  std::uint8_t attr = Video.At(CellX(column), CellY(row)).attr;
  return OtherAttr(CellY(row), CellX(column), CellX(column) + CellWidth - 1, attr) ? 0 : attr;
}
// A cell as the picker shows an entry: a blank, the text, blanks to 15 columns.
std::string Shown(const std::string& text) { return PadRight(" " + text, ' ', CellWidth); }

// The screen row of the list's bottom frame line (0 when there is none).
int BottomFrameRow() {
  // Looks for the lower left corner character in the frame's left column, from the first interior
  // row down. The row found varies with the number of entries.
  for (int y = InteriorTop; y <= ScreenRows; ++y)
    if (Video.At(FrameLeft, y).ch == 0xC8) return y;
  return 0;
}
// With the bottom line on row 8 this gives 8 - 6 = 2. Without a list it is negative, and the loops
// over rows then do nothing.
int InteriorRows() { return BottomFrameRow() - InteriorTop; }

// Every entry the window shows, column by column, without the blanks around them.
std::vector<std::string> ShownEntries() {
  std::vector<std::string> entries;
  for (int column = 1; column <= 5; ++column)
    for (int row = 1; row <= InteriorRows(); ++row) {
      std::string text = TrimBlanks(EntryCell(column, row));
      // Cells past the last entry are blank and are left out, so the size of the result is the
      // number of entries on the screen. A scrolled list shows at most 5 * 18 = 90 of them.
      if (!text.empty()) entries.push_back(text);
    }
  return entries;
}

// The text on the top frame line between the corners, without the frame's line characters.
std::string HeaderShown() {
  // The blanks on both sides of the header text are not line characters and stay in, which is why
  // the tests compare with a blank added at each end or trim the result first.
  std::string header;
  for (int x = FrameLeft + 1; x < FrameRight; ++x)
    if (Video.At(x, FrameTop).ch != 0xCD) header += static_cast<char>(Video.At(x, FrameTop).ch);
  return header;
}

// The header's screen columns: the first and the last cell that is not the frame's line.
std::pair<int, int> HeaderColumns() {
  int first = 0, last = 0;
  for (int x = FrameLeft + 1; x < FrameRight; ++x)
    if (Video.At(x, FrameTop).ch != 0xCD) {
      // 0 can mean "none yet" because the scan starts in column 3. A line without a header gives
      // {0, 0}.
      if (!first) first = x;
      last = x;
    }
  return {first, last};
}

// A header text as it must show: longer than 28 characters, its first two, "..." and its last 23.
std::string Shortened(const std::string& full) {
  // The result has 2 + 3 + 23 = 28 characters. At 29 characters the cut already drops four and
  // puts three dots in their place.
  return full.size() <= 28 ? full : full.substr(0, 2) + "..." + full.substr(full.size() - 23);
}

// Gives each test its own directory and a way to run the picker inside the editor. Pick queues the
// call first and the script behind it, so the script's keys and Do steps are used up by the open
// picker and not by the editor.
class PickerTest : public EditorFixture {
 protected:
  // Runs the picker on the pattern from inside the editor, with the keys after it opens; its result.
  std::string Pick(const std::string& pattern, const Script& keys) {
    // Differs from the empty string the picker gives when it is left, so a picker that did not
    // return cannot pass for one left with Esc.
    std::string result = "(picker not run)";
    // result can be captured by reference because Run() ends before this function returns; the
    // pattern is copied into the step.
    con().Do([&result, pattern] { result = PickScreenFile(pattern); });
    keys(con());
    Run();
    return result;
  }
  // The program's name of a file in the test directory, as the picker gives it back.
  std::string Dos(const std::string& name) const { return dir.path() + "/" + name; }
  // Files with the given names and a little content.
  void Files(std::initializer_list<const char*> names) const {
    for (const char* n : names) dir.Write(n, "x");
  }

  // Its path is part of the patterns and headers, so its length decides whether a header is
  // shortened.
  TempDir dir;
};

// A directory whose names sort files and sub-directories together: upper- and lower-case
// names on disk, files that do not match, names longer than a cell.
class PickerListing : public PickerTest {
 protected:
  // Makes eight entries for the mask *.A*: four matching files in mixed case, three directories
  // and the parent. notes.txt and readme do not match. The base version must be called here
  // because the override replaces it.
  void SetUp() override {
    PickerTest::SetUp();
    Files({"zeta.ans", "Alpha.ANS", "mid.asc", "notes.txt", "beta.avt", "readme"});
    for (const char* d : {"Art", "sub.d", "zdir"}) dir.MakeDir(d);
  }
};

TEST_F(PickerListing, EntriesSortTogetherInColumnsAsSpelled) {
  std::vector<std::string> cells;
  std::string result = Pick(dir.path() + "/*.A*", [&](HeadlessConsole& c) {
    c.Do([&] {
      // Reads ten cells for eight entries, in the order the list is filled. Eight entries in five
      // columns need two rows, so the fifth column stays empty and gives the two blank cells at
      // the end.
      for (int column = 1; column <= 5; ++column)
        for (int row = 1; row <= 2; ++row) cells.push_back(EntryCell(column, row));
    });
    c.Key(Key::Esc);
  });
  EXPECT_EQ(result, "");
  // "..", Alpha.ANS, Art/, beta.avt, mid.asc, sub.d/, zdir/, zeta.ans: sorted without regard to
  // case, shown as spelled, two rows, filled column by column.
  const std::vector<std::string> want = {Shown("../"),     Shown("Alpha.ANS"), Shown("Art/"),  Shown("beta.avt"),
                                         Shown("mid.asc"), Shown("sub.d/"),    Shown("zdir/"), Shown("zeta.ans"),
                                         Shown(""),        Shown("")};
  EXPECT_EQ(cells, want);
}

TEST_F(PickerListing, WindowFitsTheRowsWithFrameScrollBarAndNoShadow) {
  VideoMemory before, open;
  Pick(dir.path() + "/*.A*", [&](HeadlessConsole& c) {
    c.Do([&] { open = Video; }).Key(Key::Esc);
  });
  // The screen helpers read Video, so the screen saved while the list was open is put back into it
  // for the checks. The screen after closing must be copied first; it serves as the background
  // that a shadow would have changed.
  VideoMemory after = Video;
  Video = open;
  EXPECT_EQ(BottomFrameRow(), 8) << "eight entries need two of the eighteen rows";
  EXPECT_EQ(FrameProblem(FrameLeft, FrameTop, FrameRight, 8, 0x1F, true), "");
  // Two interior rows leave room for the two arrows and no track between them.
  EXPECT_EQ(Video.At(FrameRight, 6), (Cell{24, 0x30})) << "the scroll bar's up arrow";
  EXPECT_EQ(Video.At(FrameRight, 7), (Cell{25, 0x30})) << "the scroll bar's down arrow";
  EXPECT_EQ(Video.At(79, 6), after.At(79, 6)) << "no shadow right of the frame";
  EXPECT_EQ(Video.At(10, 9), after.At(10, 9)) << "no shadow under the frame";
  EXPECT_EQ(Video.cursorShape, CursorHidden);
  EXPECT_TRUE(PointerVisible()) << "the pointer shows while the list runs";
}

TEST_F(PickerListing, FilesAndDirectoriesInTheirColoursHighlightOnTheFirstFile) {
  struct Case {
    const char* name;
    bool color;
    // In monochrome a file and a directory have the same attribute, so there the slash after the
    // name is what tells them apart.
    std::uint8_t file, dir, highlightedFile, highlightedDir, header;
  };
  const Case cases[] = {
      {"colour", true, 0x1E, 0x1F, 0x3E, 0x3F, 0x3F},
      {"monochrome", false, 0x0F, 0x0F, 0x70, 0x70, 0x70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseConsole(c.color, true);
    std::vector<std::uint8_t> first, moved;
    std::uint8_t header = 0;
    Pick(dir.path() + "/*.A*", [&](HeadlessConsole& k) {
      k.Do([&] {
        // Sampled before Up is pressed, because that key moves the bar from the first file to the
        // parent entry above it in the same column.
        first = {EntryAttr(1, 1), EntryAttr(1, 2), EntryAttr(2, 1), EntryAttr(2, 2), EntryAttr(5, 1)};
        header = Video.At(HeaderColumns().first, FrameTop).attr;
      });
      k.Key(Key::Up).Do([&] { moved = {EntryAttr(1, 1), EntryAttr(1, 2)}; });
      k.Key(Key::Esc);
    });
    // "..", the highlighted alpha.ans, art/, beta.avt, an empty cell.
    EXPECT_EQ(first, (std::vector<std::uint8_t>{c.dir, c.highlightedFile, c.dir, c.file, c.file}));
    EXPECT_EQ(moved, (std::vector<std::uint8_t>{c.highlightedDir, c.file})) << "Up from alpha.ans highlights ..";
    EXPECT_EQ(header, c.header) << "the header the picker keeps up to date";
  }
}

TEST_F(PickerTest, HeaderIsTheDirectoryAndMaskShortenedTo28Characters) {
  // The test directory's name is 21 characters; a sub-directory makes the path the length wanted.
  const std::string base = dir.path() + "/";
  ASSERT_EQ(base.size(), 22u);
  struct Case {
    std::size_t length;  // of the directory and mask
    std::string subDir;
  };
  // 28 is the longest header shown whole and 29 the shortest that is cut; 40 is well past the
  // limit.
  const Case cases[] = {{28, "a"}, {29, "ab"}, {40, "abcdefghijklm"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    UseConsole(true, true);
    dir.MakeDir(c.subDir);
    std::string full = base + c.subDir + "/*.a*";
    ASSERT_EQ(full.size(), c.length);
    std::string want = c.length <= 28 ? full : full.substr(0, 2) + "..." + full.substr(c.length - 23);
    std::string header;
    std::pair<int, int> columns;
    Pick(dir.path() + "/" + c.subDir + "/*.a*", [&](HeadlessConsole& k) {
      k.Do([&] {
        header = HeaderShown();
        columns = HeaderColumns();
      });
      k.Key(Key::Esc);
    });
    // The frame line cells of a blank are not line characters, so the blanks show as well.
    EXPECT_EQ(header, " " + want + " ");
    // Counts the blank on each side. Here the text comes to 28 characters in each case, so the
    // width is 30 and the header starts in column 2 + (77 - 30) / 2 = 25, where 77 is the frame's
    // width.
    int width = static_cast<int>(want.size()) + 2;
    EXPECT_EQ(columns.first, FrameLeft + (77 - width) / 2) << "centred on the top frame line";
    EXPECT_EQ(columns.second - columns.first + 1, width);
  }
}

TEST_F(PickerTest, WalkingIntoASubDirectoryAndBack) {
  Files({"top.ans", "other.txt"});
  dir.MakeDir("inner");
  dir.MakeDir("inner/deeper");
  // Writes f10.ans to f21.ans. With the parent and deeper/ that makes 14 entries, which in five
  // columns need three rows, against one row for the three entries outside.
  for (int i = 0; i < 12; ++i) dir.Write("inner/f" + std::to_string(10 + i) + ".ans", "x");
  // Three snapshots of the same window, each taken in a step between the keys. After Run() the
  // picker is closed and its list can no longer be read from the screen.
  std::vector<std::string> outer, inner, back;
  std::string outerHeader, innerHeader, backHeader;
  int innerRows = 0, backRows = 0;
  std::string result = Pick(dir.path() + "/*.ANS", [&](HeadlessConsole& c) {
    c.Do([&] {
      outer = ShownEntries();
      outerHeader = HeaderShown();
    });
    c.Key(Key::Left).Key(Key::Enter);  // from top.ans to inner/, into it
    c.Do([&] {
      inner = ShownEntries();
      innerHeader = HeaderShown();
      innerRows = InteriorRows();
    });
    c.Key(Key::Home).Key(Key::Enter);  // "..": back to the directory before
    c.Do([&] {
      back = ShownEntries();
      backHeader = HeaderShown();
      backRows = InteriorRows();
    });
    c.Key(Key::Enter);  // the highlight is on the first file again
  });
  EXPECT_EQ(outer, (std::vector<std::string>{"../", "inner/", "top.ans"}));
  // 14 entries in three rows: .., deeper/, f10 ... f21, filled column by column.
  EXPECT_EQ(inner.size(), 14u);
  EXPECT_EQ(inner[0], "../");
  EXPECT_EQ(inner[1], "deeper/");
  EXPECT_EQ(inner[3], "f11.ans") << "the first row of the second column";
  EXPECT_EQ(inner.back(), "f21.ans");
  EXPECT_EQ(innerRows, 3) << "the window grows with the entries";
  EXPECT_EQ(outerHeader, " " + Shortened(Dos("*.ANS")) + " ");
  EXPECT_EQ(innerHeader, " " + Shortened(Dos("inner/*.ANS")) + " ") << "the header follows the directory";
  EXPECT_EQ(back, outer);
  EXPECT_EQ(backRows, 1) << "and shrinks again";
  EXPECT_EQ(backHeader, outerHeader);
  EXPECT_EQ(result, Dos("top.ans"));
  EXPECT_TRUE(FileExists(result));
}

TEST_F(PickerTest, ALongListShowsEighteenRowsAndTheHeaderLosesNoCells) {
  dir.MakeDir("a");
  // Names from n100 to n199 have the same length, so their name order is their number order and
  // n199.ans is last. The parent and b/ bring the list to 102 entries.
  for (int i = 0; i < 100; ++i) dir.Write("a/n" + std::to_string(100 + i) + ".ans", "x");
  dir.MakeDir("a/b");
  int longRows = 0, shortRows = 0;
  std::string longHeader, shortHeader;
  // Starts one level deeper, so that the long list is reached by walking and the window has to
  // grow from 1 row to 18 while it is open.
  std::string result = Pick(dir.path() + "/a/b/*.ANS", [&](HeadlessConsole& c) {
    c.Do([&] { shortRows = InteriorRows(); });
    c.Key(Key::Enter);  // ".." is the only entry
    c.Do([&] {
      longRows = InteriorRows();
      longHeader = HeaderShown();
    });
    c.Key(Key::End).Key(Key::Enter);
  });
  EXPECT_EQ(shortRows, 1);
  EXPECT_EQ(longRows, 18) << "102 entries need 21 rows; the window stops at 18 (frame on row 24)";
  // The directory and mask come to 22 + 7 = 29 characters, one over the limit, so the header is
  // the shortened form at its full 28.
  EXPECT_EQ(TrimBlanks(longHeader).size(), 28u);
  EXPECT_EQ(result, Dos("a/n199.ans")) << "End reaches the last entry of the scrolled list";
}

TEST_F(PickerTest, KeysAndMouse) {
  Files({"a1.ans", "b2.ans", "c3.ans"});
  dir.MakeDir("sub");
  dir.Write("sub/inside.ans", "x");
  // One row: .., a1.ans, b2.ans, c3.ans, sub/ in columns 1 to 5.
  auto click = [](HeadlessConsole& c, KeyWord button, int column) { c.Click(button, CellX(column) + 3, CellY(1)); };
  struct Case {
    const char* name;
    // Whether the console has a mouse at all; the keys must work either way.
    bool mouse;
    Script keys;
    std::string result;
  };
  // The bar starts on a1.ans in column 2. A click on the highlighted entry takes it at once, while
  // one on another entry just moves the bar there, so those cases click twice. After entering sub/
  // the bar is on its first file, which Enter then takes.
  const Case cases[] = {
      {"Enter takes the first file", true, [](HeadlessConsole& c) { c.Key(Key::Enter); }, "A1.ANS"},
      {"Right, Enter", true, [](HeadlessConsole& c) { c.Key(Key::Right).Key(Key::Enter); }, "B2.ANS"},
      {"Ctrl-D, Enter", true, [](HeadlessConsole& c) { c.Key(Key::Ctrl('d')).Key(Key::Enter); }, "B2.ANS"},
      {"End, Left, Enter", true, [](HeadlessConsole& c) { c.Key(Key::End).Key(Key::Left).Key(Key::Enter); }, "C3.ANS"},
      {"Esc", true, [](HeadlessConsole& c) { c.Key(Key::Esc); }, ""},
      {"the right button", true, [&](HeadlessConsole& c) { click(c, Key::MouseRight, 3); }, ""},
      {"a click on the highlighted file", true, [&](HeadlessConsole& c) { click(c, Key::MouseLeft, 2); }, "A1.ANS"},
      {"two clicks on another file", true,
       [&](HeadlessConsole& c) {
         click(c, Key::MouseLeft, 4);
         click(c, Key::MouseLeft, 4);
       },
       "C3.ANS"},
      {"two clicks on a directory enter it", true,
       [&](HeadlessConsole& c) {
         click(c, Key::MouseLeft, 5);
         click(c, Key::MouseLeft, 5);
         c.Key(Key::Enter);
       },
       "SUB/INSIDE.ANS"},
      {"keys without a meaning do nothing", true,
       [](HeadlessConsole& c) { c.Type("q x").Key(Key::F(1)).Key(Key::Tab).Key(Key::Enter); }, "A1.ANS"},
      {"without a mouse, buttons do nothing", false,
       [&](HeadlessConsole& c) {
         click(c, Key::MouseLeft, 4);
         click(c, Key::MouseLeft, 4);
         click(c, Key::MouseRight, 4);
         c.Key(Key::Enter);
       },
       "A1.ANS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseConsole(true, c.mouse);
    std::string result = Pick(dir.path() + "/*.ans", c.keys);
    // The table writes names in capitals and the files on disk are in small letters, hence
    // LowerCase. An empty result is compared as it is, since Dos("") would give the directory's
    // path.
    EXPECT_EQ(result, c.result.empty() ? "" : Dos(LowerCase(c.result)));
  }
}

TEST_F(PickerTest, LeavingGivesBackTheScreenAndTheDrawingColour) {
  Files({"a.ans"});
  VideoMemory before;
  std::uint8_t attrBefore = 0;
  // Queued before Pick adds its own step, so screen and colour are recorded before the picker
  // opens.
  con().Do([&] {
    FillDrawing();
    before = Video;
    attrBefore = CurrentAttr(Ed());
  });
  std::string result = Pick(dir.path() + "/*.ANS", [](HeadlessConsole& c) { c.Key(Key::Right).Key(Key::Esc); });
  EXPECT_EQ(result, "");
  // The comparison starts on row 3, the first row of the drawing; the two rows above it are not
  // compared.
  EXPECT_EQ(FirstDifference(before, Video, 3, ScreenRows), "") << "the drawing comes back cell for cell";
  EXPECT_EQ(CurrentAttr(Ed()), attrBefore);
}

TEST_F(PickerTest, FindingScreenFilesShowsWhileTheFirstDirectoryIsRead) {
  Files({"a.ans"});
  dir.MakeDir("sub");
  std::vector<std::string> shown;
  // Adds one string each time the callback runs, so the size checked below counts the screens
  // presented during the whole run.
  con().OnPresent([&] { shown.push_back(Chars(11, 9, 71) + "|" + Chars(12, 10, 70)); });
  // From a.ans, Left goes to the parent entry and Enter reads that directory, which gives the
  // picker a second one to read before Esc.
  std::string result = Pick(dir.path() + "/*.ANS", [](HeadlessConsole& c) { c.Key(Key::Left).Key(Key::Enter).Key(Key::Esc); });
  EXPECT_EQ(result, "");
  // The message window: header centred on its top frame line, the text centred in row 12.
  std::string frame = "\xC9" + std::string(23, '\xCD') + "[ Please Wait ]" + std::string(23, '\xCD') + "\xBB";
  // The 61 cells inside the frame hold 20 characters of text. Of the 41 blanks left, the odd one
  // goes to the left.
  std::string text = std::string(21, ' ') + "Finding Screen Files" + std::string(20, ' ');
  ASSERT_EQ(shown.size(), 1u) << "while the picker reads its first directory; walking shows no message";
  for (const std::string& s : shown) EXPECT_EQ(s, frame + "|" + text);
  EXPECT_EQ(Chars(12, 10, 70).find("Finding"), std::string::npos) << "the message is gone afterwards";
}

// A name holding the code points that stand for control characters (← for ESC, • for BEL) is
// listed with them escaped, and picked as it is.
TEST_F(PickerTest, ControlCharactersInNamesAreListedEscaped) {
  // The bytes are the UTF-8 forms of the two signs. Inside the program the name holds the control
  // characters ESC and BEL themselves.
  Files({"\xe2\x86\x90\xe2\x80\xa2.ans", "plain.ans"});
  std::vector<std::string> shown;
  std::string chosen = Pick(dir.path() + "/*.ans", [&](HeadlessConsole& c) {
    c.Do([&] { shown = ShownEntries(); });
    c.Key(Key::Home).Key(Key::Enter);
  });
  // The order comes from the real name, not from the text shown: ESC (0x1B) sorts before the dot
  // (0x2E), while the backslash of the escaped form would sort after it. That is why Home lands on
  // this file and not on the parent.
  EXPECT_EQ(shown, (std::vector<std::string>{"\\033\\007.ans", "../", "plain.ans"}));
  // The last seven characters are the slash, the two control characters and the four of ".ans".
  EXPECT_EQ(chosen.substr(chosen.size() - 7), "/\x1b\a.ans");
}

TEST_F(PickerTest, MixedCaseNamesOnDiskShowAndComeBackAsSpelled) {
  Files({"Title.ANS", "MIXED.ans", "lower.Ans"});
  dir.MakeDir("SubDir");
  dir.Write("SubDir/Inner.AnS", "x");
  std::vector<std::string> top, sub;
  std::string subHeader;
  std::string chosen = Pick(dir.path() + "/*.ans", [&](HeadlessConsole& c) {
    c.Do([&] { top = ShownEntries(); });
    c.Key(Key::End).Key(Key::Left).Key(Key::Enter);  // subdir/
    c.Do([&] {
      sub = ShownEntries();
      subHeader = TrimBlanks(HeaderShown());
    });
    c.Key(Key::Enter);
  });
  // The mask in small letters finds the three files whatever the case of their extensions, and L,
  // M, S, T are in order without regard to case.
  EXPECT_EQ(top, (std::vector<std::string>{"../", "lower.Ans", "MIXED.ans", "SubDir/", "Title.ANS"}));
  EXPECT_EQ(sub, (std::vector<std::string>{"../", "Inner.AnS"}));
  EXPECT_EQ(subHeader, Shortened(Dos("SubDir/*.ans")));
  EXPECT_EQ(chosen, Dos("SubDir/Inner.AnS"));
  EXPECT_TRUE(FileExists(chosen));
}

TEST_F(PickerTest, LongNamesAreCutSoTheCellKeepsItsBlanks) {
  Files({"a-very-long-screen-name.ans"});
  dir.MakeDir("a-long-directory-name");
  std::vector<std::string> cells;
  std::string chosen = Pick(dir.path() + "/*.ans", [&](HeadlessConsole& c) {
    c.Do([&] { cells = {EntryCell(2, 1), EntryCell(3, 1)}; });
    c.Key(Key::Enter);
  });
  // A cell has 15 columns with a blank kept at each end, which leaves 13 for the name. A directory
  // gives one of them to its slash and so shows 12 letters, a file shows 13.
  EXPECT_EQ(cells, (std::vector<std::string>{" a-long-direc/ ", " a-very-long-s "}));
  // The cut concerns the display; the picker gives back the name in full.
  EXPECT_EQ(chosen, Dos("a-very-long-screen-name.ans"));
  EXPECT_TRUE(FileExists(chosen));
}

TEST_F(PickerTest, AChosenFileDeepInALongPathComesBackWhole) {
  std::string path;
  // Each level adds 18 characters, so six make 108 before the test directory and the file name are
  // counted.
  for (int i = 0; i < 6; ++i) path += "directory-level-" + std::to_string(i) + "/";
  std::filesystem::create_directories(dir.File(path));
  dir.Write(path + "deep.ans", "x");
  std::string chosen = Pick(dir.path() + "/" + path + "*.ans", [](HeadlessConsole& c) { c.Key(Key::Enter); });
  // Makes sure that the path really is a long one, so the comparison after it cannot pass on a
  // short name.
  EXPECT_GT(chosen.size(), 79u);
  EXPECT_EQ(chosen, Dos(path + "deep.ans"));
  EXPECT_TRUE(FileExists(chosen));
}

TEST_F(PickerTest, ARelativePatternExpandsAgainstTheCurrentDirectory) {
  Files({"pic.ans"});
  dir.MakeDir("art");
  dir.Write("art/one.avt", "x");
  // Must stay in scope until Pick has returned, since the relative pattern is resolved while the
  // picker runs. one.avt in art/ would match the mask as well, so a pattern applied to the wrong
  // directory would give a different file.
  InDirectory here(dir.File("art"));
  std::string header;
  std::string chosen = Pick("../*.a??", [&](HeadlessConsole& c) {
    c.Do([&] { header = TrimBlanks(HeaderShown()); });
    c.Key(Key::Enter);
  });
  EXPECT_EQ(header, Shortened(Dos("*.a??"))) << "the parent of the current directory";
  EXPECT_EQ(chosen, Dos("pic.ans"));
}

TEST_F(PickerTest, WithoutMatchesTheParentEntryStays) {
  Files({"notes.txt"});
  std::vector<std::string> entries;
  std::uint8_t attr = 0;
  std::string chosen = Pick(dir.path() + "/*.ANS", [&](HeadlessConsole& c) {
    c.Do([&] {
      entries = ShownEntries();
      attr = EntryAttr(1, 1);
    });
    c.Key(Key::Esc);
  });
  EXPECT_EQ(entries, (std::vector<std::string>{"../"}));
  EXPECT_EQ(attr, 0x3F) << "with no file the highlight is on the first entry, a directory";
  EXPECT_EQ(chosen, "");
}

TEST_F(PickerTest, TheRootHasNoParentEntry) {
  std::vector<std::string> entries;
  std::string header;
  // The mask is meant to match no file in the root, so what is left are the directories. The test
  // needs a machine whose root has at least one.
  std::string chosen = Pick("/*.no-such-extension", [&](HeadlessConsole& c) {
    c.Do([&] {
      entries = ShownEntries();
      header = HeaderShown();
    });
    c.Key(Key::Esc);
  });
  ASSERT_FALSE(entries.empty()) << "the root's sub-directories";
  for (const std::string& e : entries) {
    // back() below may be called without a check because ShownEntries leaves out empty texts.
    EXPECT_NE(e, "../");
    EXPECT_EQ(e.back(), '/') << e;
  }
  EXPECT_EQ(header, " /*.no-such-extension ");
  EXPECT_EQ(chosen, "");
}

TEST_F(PickerTest, AMissingDirectoryIsToldAndLeavesWithoutAFile) {
  Files({"plain.txt"});
  struct Case {
    const char* name;
    std::string pattern;
  };
  // Both patterns name something that cannot be read as a directory: the first is not there, the
  // second is an ordinary file.
  const Case cases[] = {
      {"a directory that does not exist", dir.path() + "/nowhere/*.ANS"},
      {"a path through a file", dir.path() + "/plain.txt/*.ANS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseConsole(true, true);
    VideoMemory before;
    std::string notice;
    std::string chosen = Pick(c.pattern, [&](HeadlessConsole& k) {
      // Runs while the notice waits for its key. The text on row 12 comes first in the string, and
      // its 19 characters are what the test compares below.
      k.Do([&] { notice = TrimBlanks(Chars(12, 10, 70)) + " " + TrimBlanks(HeaderShown()); });
      k.Key('x');
      k.Do([&] { before = Video; });
    });
    EXPECT_EQ(chosen, "");
    EXPECT_EQ(TrimBlanks(Chars(12, 10, 70)), "") << "the notice is gone after a key";
    EXPECT_EQ(notice.substr(0, 19), "Directory Not Found");
  }
}

TEST_F(PickerTest, NoMemoryForTheListRingsThreeBells) {
  Files({"a.ans"});
  VideoMemory before;
  std::string result = "(not run)";
  // Memory is taken and given back within one step, so the editor's own loop does not run without
  // it. No key is queued: the picker has to return by itself.
  con().Do([&] {
    TakeAllMemory();
    before = Video;
    result = PickScreenFile(dir.path() + "/*.ANS");
    GiveBackMemory();
  });
  Run();
  EXPECT_EQ(result, "");
  EXPECT_EQ(con().bells(), 3);
  EXPECT_EQ(FirstDifference(before, Video, 3, ScreenRows), "");
}

TEST_F(PickerTest, MoreEntriesThanMemoryShowsThoseThatFit) {
  for (int i = 0; i < 150; ++i) dir.Write("f" + std::to_string(1000 + i) + ".ans", "x");
  // First the memory the open list takes with all 150 entries, then a run with less than that.
  std::size_t used = 0;
  con().Do([&] {
    // The inner step is queued before the picker is called and so runs while the list is open; the
    // difference is the memory in use at that moment. Esc then lets the call return.
    std::size_t before = MemAvail();
    con().Do([&] { used = before - MemAvail(); }).Key(Key::Esc);
    PickScreenFile(dir.path() + "/*.ANS");
  });
  Run();
  // Requires more than eight bytes for each file, 1200 in all, before the second run relies on the
  // figure.
  ASSERT_GT(used, 150u * 8);

  UseConsole(true, true);
  std::string notice;
  std::vector<std::string> shown;
  void* held = nullptr;
  std::string chosen = "(not run)";
  con().Do([&] {
    // Takes the largest free block but for used - 1500 bytes, so the same list now finds 1500
    // bytes less than it took before.
    held = ArenaAlloc(MaxAvail() - (used - 1500));
    // The first Enter closes the notice. End shows the tail of what was kept; Home goes back to
    // the parent entry, and Down moves to the next row of that column, f1000.ans.
    con()
        .Do([&] { notice = TrimBlanks(Chars(12, 10, 70)); })
        .Key(Key::Enter)
        .Key(Key::End)
        .Do([&] { shown = ShownEntries(); })
        .Key(Key::Home)
        .Key(Key::Down)
        .Key(Key::Enter);
    chosen = PickScreenFile(dir.path() + "/*.ANS");
    // Given back in the same step, right after the picker returns and before the editor goes on.
    ArenaFree(held);
  });
  Run();
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(notice, "Too Many Files: Not All Are Shown");
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front().substr(0, 2), "..");
  EXPECT_NE(shown.back(), "f1149.ans") << "the last entries did not fit";
  EXPECT_EQ(con().bells(), 0);
  EXPECT_EQ(chosen, Dos("f1000.ans")) << "the first entries in name order are those kept";
}

TEST_F(PickerTest, StartedWithoutAnArgumentThePickerOpensOnTheCurrentDirectory) {
  Files({"pic.ans", "pic.avt", "pic.asc", "pic.txt"});
  InDirectory here(dir.path());
  std::vector<std::string> entries;
  std::string header;
  // There is no call of Pick here: the editor opens the picker itself when it starts, and the
  // queued step finds the list on the screen.
  con().Do([&] {
    entries = ShownEntries();
    header = TrimBlanks(HeaderShown());
  });
  con().Key(Key::Esc);
  // The empty argument list is what starts the picker. The tests that call Run() without an
  // argument come up in the editor.
  EXPECT_EQ(Run({}), -1);
  // Without a pattern the mask is *.A*, which takes the .ans, .asc and .avt files and leaves out
  // pic.txt.
  EXPECT_EQ(header, Shortened(Dos("*.A*")));
  EXPECT_EQ(entries, (std::vector<std::string>{"../", "pic.ans", "pic.asc", "pic.avt"}));
  EXPECT_EQ(Ed().ScreenFileName.View(), "") << "left without a choice: the empty name";
}

TEST_F(PickerTest, StartedWithAPatternThePickedNameBecomesTheScreenFileName) {
  Files({"one.avt", "two.avt"});
  // The bar starts on one.avt, in the column after the parent entry, so one Right reaches two.avt.
  con().Key(Key::Right).Key(Key::Enter);
  EXPECT_EQ(Run({dir.path() + "/*.avt"}), -1);
  EXPECT_EQ(Ed().ScreenFileName.View(), Dos("two.avt"));
}

TEST_F(PickerTest, ALongPatternOnTheCommandLinePicksAndLoadsTheWholeName) {
  // The length asked for counts the test directory, a slash and 600 characters more. The result is
  // relative to the test directory and ends in a slash, as names are appended to it directly.
  const std::string deep = dir.MakeDeepDir(dir.path().size() + 1 + 600);
  dir.Write(deep + "deep.ans", "DEEP");
  std::string header;
  con().Do([&] { header = TrimBlanks(HeaderShown()); });
  con().Key(Key::Enter);
  EXPECT_EQ(Run({dir.File(deep) + "*.ans"}), -1);
  EXPECT_EQ(header, Shortened(Dos(deep + "*.ans")));
  EXPECT_EQ(Ed().ScreenFileName.View(), Dos(deep + "deep.ans"));
  // The file's text at the start of the drawing shows that the long name was also opened, not just
  // stored.
  EXPECT_EQ(ScreenText(3, 1, 5), "DEEP ");
}

TEST_F(PickerTest, NamesThatDifferOnlyInCaseShowAsSpelledAndEachOpensItsOwnFile) {
  // Needs a file system that tells case apart; elsewhere the second Write would replace the first
  // file. Each twin has five letters of its own, so the text on row 3 shows which one was loaded.
  dir.Write("a.ans", "lower");
  dir.Write("A.ANS", "UPPER");
  dir.Write("b.ans", "other");
  struct Case {
    int rights;  // moves from the first file
    const char* shown;
    std::string name;
  };
  // The twin in capitals sorts first and so has the bar when the list opens; one Right reaches the
  // other.
  const Case cases[] = {{0, "UPPER", Dos("A.ANS")}, {1, "lower", Dos("a.ans")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    UseConsole(true, true);
    std::vector<std::string> entries;
    con().Do([&] { entries = ShownEntries(); });
    for (int i = 0; i < c.rights; ++i) con().Key(Key::Right);
    con().Key(Key::Enter);
    EXPECT_EQ(Run({dir.path() + "/*.ans"}), -1);
    EXPECT_EQ(entries, (std::vector<std::string>{"../", "A.ANS", "a.ans", "b.ans"})) << "twins can be told apart";
    EXPECT_EQ(Ed().ScreenFileName.View(), c.name);
    EXPECT_EQ(ScreenText(3, 1, 5), c.shown);
  }
}

}  // namespace
