// The BBS code list on the real editor: the built-in list's layout, colours and scrolling, the
// codes it types, and the user codes file read from the current directory at start-up.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <sys/file.h>
#include <vector>

#include "editor/editor_context.h"
#include "platform/pc/arena.h"
#include "platform/pc/keys.h"
#include "platform/base/text.h"
#include "popup/bbs_codes.h"
#include "popup/popup_checks.h"
#include "support/editor_fixture.h"
#include "support/other_process.h"
#include "support/temp_dir.h"

namespace {

using namespace popup_checks;
using namespace std::string_literals;

// The built-in list texts in item order.
const std::vector<std::string> BuiltinTexts = {
    "Wait on Enter    [^A]",  "Disable Stopping [^B]",  "Enable Stopping  [^C]",  "Enable More?     [^D]",
    "Disable More?    [^E]",  "Beep             [^G]",  "Clear Screen     [^L]",  "Pause one second [^W]",
    "Full Name        [^FA]", "Location         [^FB]", "Password         [^FC]", "Bus/Data phone   [^FD]",
    "Voice/Home phone [^FE]", "Last call date   [^FF]", "Last call time   [^FG]", "A security flags [^FH]",
    "B security flags [^FI]", "C security flags [^FJ]", "D security flags [^FK]", "Netmail credit   [^FL]",
    "Messages Posted  [^FM]", "Last msg read    [^FN]", "Security level   [^FO]", "Total calls      [^FP]",
    "Num Uploads      [^FQ]", "Kb Uploads       [^FR]", "Num Downloads    [^FS]", "Kb Downloads     [^FT]",
    "Mins used today  [^FU]", "Screen length    [^FV]", "First name       [^FW]", "Ansi setting     [^FX]",
    "More? setting    [^FY]", "Screen clearing  [^FZ]", "Full scrn editor [^F0]", "Avatar setting   [^F8]",
    "System calls     [^KA]", "Last caller      [^KB]", "Active msgs      [^KC]", "Low msg number   [^KD]",
    "High msg number  [^KE]", "Times paged      [^KF]", "Day of week      [^KG]", "Number of users  [^KH]",
    "Time (24hr)      [^KI]", "Todays date      [^KJ]", "Mins this call   [^KK]", "Secs this call   [^KL]",
    "Mins today       [^KM]", "Secs today       [^KN]", "Mins remain      [^KO]", "Secs remain      [^KP]",
    "Daily time limit [^KQ]", "Baud rate        [^KR]", "Short Day of week[^KS]", "Daily kb limit   [^KT]",
    "Mins until event [^KU]", "Next event time  [^KV]", "Line number      [^KW]", "Terminate call   [^KX]",
    "Curr msg area    [^KY]", "Curr file area   [^KZ]", "Num msg area     [^K1]", "Num file area    [^K2]",
};

// The bytes a bracketed code stands for: the control byte of its first character, then the second.
std::string CodeOf(const std::string& listText) {
  // For "[^FA]" this gives 'F' - 64 = 6 followed by 'A'; for "[^G]" the bracket closes at once and
  // the code is the single byte 7. The text must contain "[^", as the result of find is used
  // unchecked.
  std::size_t open = listText.find("[^");
  std::string code(1, static_cast<char>(listText[open + 2] - 64));
  if (listText[open + 3] != ']') code += listText[open + 3];
  return code;
}

// The list's inside, within a frame from 1,1 to 80,20: rows 2 to 19 make the 18 visible rows.
// Three columns of 25 fill screen columns 2 to 76, which leaves 77 to 79 blank.
constexpr int ListTop = 2, ListBottom = 19, ListLeft = 2, ListRight = 79, VisibleRows = 18, ItemWidth = 25;

// The list's rows for a number of items in three columns.
int RowsFor(std::size_t items) { return static_cast<int>((items + 2) / 3); }

// Checks the list on screen: its frame, header, the items of list rows top.. in three columns of
// 25 with the highlight on one item, the blank columns 77 to 79, the scroll bar and the pointer.
void CheckList(const std::vector<std::string>& items, int top, std::size_t highlighted, bool color) {
  // In monochrome the highlight, the header and the arrows share 0x70, so there only the position
  // tells them apart.
  const std::uint8_t text = color ? 0x1E : 0x0F, bar = color ? 0x3E : 0x70, frame = color ? 0x1F : 0x07,
                     header = color ? 0x1F : 0x70, arrows = color ? 0x30 : 0x70;
  EXPECT_EQ(FrameProblem(1, 1, 80, 20, frame, true), "");
  EXPECT_EQ(Chars(1, 31, 49), "[ Bbs Screen Code ]");
  EXPECT_EQ(OtherAttr(1, 31, 49, header), 0);
  EXPECT_EQ(Chars(1, 2, 30), std::string(29, '\xCD'));
  // The 64 built-in items make 22 rows, the 40 user codes of a later test 14.
  int rows = RowsFor(items.size());
  for (int y = ListTop; y <= ListBottom; ++y) {
    // With top 3, screen row 19 shows list row 20.
    int listRow = top + y - ListTop;
    for (int column = 1; column <= 3; ++column) {
      // Items run down a column before the next one starts: with 22 rows, column 2 begins at item
      // 23 and column 3 at item 45.
      std::size_t item = static_cast<std::size_t>((column - 1) * rows + listRow);
      SCOPED_TRACE("screen row " + std::to_string(y) + ", column " + std::to_string(column) + ", item " +
                   std::to_string(item));
      // Both conditions are needed. Two items make one row, and without the first condition item 2
      // would be expected again below item 1. The second covers a short last column: 64 items
      // leave rows 21 and 22 of column 3 empty.
      bool present = listRow <= rows && item <= items.size();
      int x = ListLeft + (column - 1) * ItemWidth;
      // The expected text is exactly 25 characters wide, so a description stored with 30 is
      // compared by its first 25.
      EXPECT_EQ(Chars(y, x, x + ItemWidth - 1),
                present ? PadRight(items[item - 1], ' ', ItemWidth) : std::string(ItemWidth, ' '));
      EXPECT_EQ(OtherAttr(y, x, x + ItemWidth - 1, present && item == highlighted ? bar : text), 0);
    }
    EXPECT_EQ(Chars(y, 77, ListRight), "   ") << "row " << y;
    EXPECT_EQ(OtherAttr(y, 77, ListRight, text), 0) << "row " << y;
  }
  EXPECT_EQ(Video.At(80, ListTop), (Cell{24, arrows}));
  EXPECT_EQ(Video.At(80, ListBottom), (Cell{25, arrows}));
  int sliders = 0;
  // Counts between the two arrows, so the slider may stand anywhere but must be there once.
  for (int y = ListTop + 1; y < ListBottom; ++y) sliders += Video.At(80, y).ch == 178;
  EXPECT_EQ(sliders, 1);
  EXPECT_EQ(Video.cursorShape, CursorHidden);
  if (color) {
    EXPECT_TRUE(Video.pointer.visible);
    EXPECT_EQ(Video.pointer.ch, 4);
    EXPECT_EQ(Video.pointer.attr, 0x4F);
  }
}

// The keys that move the highlight from item 1 to item k of a list with that many rows.
void MoveToItem(HeadlessConsole& con, int k, int rows) {
  // Works only from item 1. Both loops start at 1, so they press (k - 1) / rows times Right and (k
  // - 1) % rows times Down: item 27 of 14 rows takes one Right and twelve Downs, to column 2, row
  // 13.
  for (int c = 1; c < (k - 1) / rows + 1; ++c) con.Key(Key::Right);
  for (int r = 1; r < (k - 1) % rows + 1; ++r) con.Key(Key::Down);
}

class BbsCodesTest : public EditorFixture {
 protected:
  // Runs the test body in a fresh directory, the current directory of the editor.
  void SetUp() override {
    // The editor looks for Codes.VLM in the current directory, so the change has to come before
    // Run().
    EditorFixture::SetUp();
    before_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
  }
  void TearDown() override {
    // dir_ is destroyed only after TearDown, so the process has left the directory by the time it
    // goes.
    std::filesystem::current_path(before_);
    EditorFixture::TearDown();
  }

  // The descriptions, or the codes, of the user codes read at start-up.
  static std::vector<std::string> Descriptions() {
    // Reads the table without a null check, so it may be called only while the editor has one,
    // from a Do step. The strings are copies that can be compared after Run() has returned.
    std::vector<std::string> d;
    for (std::uint16_t k = 0; k < Session().userCodes->count; ++k)
      d.push_back(Session().userCodes->entries[k].description.Str());
    return d;
  }
  static std::vector<std::string> Codes() {
    std::vector<std::string> c;
    for (std::uint16_t k = 0; k < Session().userCodes->count; ++k) c.push_back(Session().userCodes->entries[k].code.Str());
    return c;
  }

  TempDir dir_;

 private:
  std::filesystem::path before_;
};

TEST_F(BbsCodesTest, BuiltinListLayoutAndColours) {
  for (bool color : {true, false}) {
    SCOPED_TRACE(color ? "colour" : "monochrome");
    UseConsole(color, color);
    VideoMemory before;
    // Expectations inside a Do step say nothing if the step is never reached; this flag, tested
    // after Run(), proves that it was.
    bool checked = false;
    // Keys and Do steps are only queued here and take effect in order during Run(). The snapshot
    // therefore has to be a step of its own, ahead of the key that opens the list.
    con().Do([&] {
      FillDrawing();
      before = Video;
    });
    con().Key(Key::Alt('p')).Do([&] {
      CheckList(BuiltinTexts, 1, 1, color);
      EXPECT_EQ(FirstDifference(before, Video, 21), "") << "rows 21 to 25 are not covered: no shadow";
      checked = true;
    });
    con().Key(Key::Esc);
    // -1 is the result of a script that ends without leaving the editor; the one that leaves with
    // Alt-X gets 0.
    EXPECT_EQ(Run(), -1);
    EXPECT_TRUE(checked);
  }
}

TEST_F(BbsCodesTest, BuiltinListScrollsAllColumnsTogether) {
  struct Step {
    const char* name;
    std::vector<KeyWord> keys;
    int top;
    std::size_t highlighted;
  };
  // Each step goes on from where the last one ended. Item 64 is row 20 of column 3, so showing it
  // in the last of 18 rows needs top 3. Right from item 1 leads to item 23, and two PgDn stop at
  // row 22 of that column, item 44, with top 5.
  const Step steps[] = {
      {"Down to the last shown row", std::vector<KeyWord>(17, Key::Down), 1, 18},
      {"Down past it scrolls one row", {Key::Down}, 2, 19},
      {"End scrolls item 64's row to the bottom", {Key::End}, 3, 64},
      {"Up from there does not scroll", {Key::Up}, 3, 63},
      {"Home goes back to the top", {Key::Home}, 1, 1},
      {"Right then Down to the second column's last row", {Key::Right, Key::PgDn, Key::PgDn}, 5, 44},
  };
  int checked = 0;
  con().Key(Key::Alt('p'));
  for (const Step& s : steps) {
    for (KeyWord k : s.keys) con().Key(k);
    // Runs after this loop is over. The captured s refers to an element of steps, which lives
    // until the test ends.
    con().Do([&] {
      SCOPED_TRACE(s.name);
      CheckList(BuiltinTexts, s.top, s.highlighted, true);
      ++checked;
    });
  }
  con().Key(Key::Esc);
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(checked, 6);
}

TEST_F(BbsCodesTest, EveryBuiltinCodeTypesItsBytes) {
  // A new console for each code gives a blank drawing and a bell count from zero.
  for (int k = 1; k <= 64; ++k) {
    const std::string& text = BuiltinTexts[k - 1];
    SCOPED_TRACE(text);
    UseConsole(true, true);
    StartAt(10, 5);
    con().Key(Key::Alt('p'));
    MoveToItem(con(), k, 22);
    con().Key(Key::Enter);
    EXPECT_EQ(Run(), -1);
    std::string code = CodeOf(text);
    // Item 6 is the exception: its code goes through output that acts on character 7 rather than
    // placing it.
    if (code == "\x07") {
      EXPECT_EQ(con().bells(), 1) << "character 7 rings the bell";
      EXPECT_EQ(EditCell(10, 5), (Cell{' ', BlankAttr})) << "and places nothing";
      EXPECT_EQ(CursorCol(), 10);
      continue;
    }
    EXPECT_EQ(con().bells(), 0);
    // The other control bytes are placed as characters, so "[^FA]" fills columns 10 and 11 with 6
    // and 'A' and leaves the cursor in column 12.
    for (std::size_t i = 0; i < code.size(); ++i)
      EXPECT_EQ(EditCell(10 + static_cast<int>(i), 5), (Cell{static_cast<std::uint8_t>(code[i]), 0x1E})) << i;
    EXPECT_EQ(EditCell(10 + static_cast<int>(code.size()), 5), (Cell{' ', BlankAttr}));
    EXPECT_EQ(CursorCol(), 10 + static_cast<int>(code.size()));
    EXPECT_EQ(CursorRow(), 5);
  }
}

TEST_F(BbsCodesTest, MouseHighlightsThenChoosesAndRightButtonLeaves) {
  con().Key(Key::Alt('p'));
  // The first click only moves the highlight; a click on the item already highlighted chooses it.
  // Column 30 lies in the second list column, screen columns 27 to 51.
  con().Click(Key::MouseLeft, 30, 2);  // item 23, second column
  con().Click(Key::MouseLeft, 30, 2);  // chooses it
  con().Key(Key::Alt('p')).Click(Key::MouseRight, 40, 10);
  EXPECT_EQ(Run(), -1);
  // Drawing cell 1,1 is where the cursor stands when no StartAt is given; 'F' - 64 is 6.
  EXPECT_EQ(EditCell(1, 1).ch, 6);
  EXPECT_EQ(EditCell(2, 1).ch, 'O') << "Security level [^FO]";
  EXPECT_EQ(EditCell(3, 1), (Cell{' ', BlankAttr})) << "the right button typed nothing";
  EXPECT_EQ(CursorCol(), 3);
}

TEST_F(BbsCodesTest, LeavingTheListTypesNothing) {
  for (bool insert : {false, true}) {
    for (KeyWord leave : {Key::Esc, Key::MouseRight}) {
      SCOPED_TRACE(std::string(insert ? "insert" : "overwrite") + (leave == Key::Esc ? ", Esc" : ", right button"));
      UseConsole(true, true);
      VideoMemory before;
      if (insert) con().Key(Key::Ins);
      StartAt(40, 8);
      // Queued before the list opens, so the comparison covers what the list hid and had to put
      // back.
      con().Do([&] {
        FillDrawing();
        before = Video;
      });
      // Moves off the first item, so that leaving is tried with a highlight the user has moved.
      con().Key(Key::Alt('p')).Key(Key::Down);
      if (leave == Key::Esc) con().Key(Key::Esc);
      else con().Click(Key::MouseRight, 5, 5);
      con().Do([&] {
        // The drawing starts at screen row 3, so everything from there on is compared; the next
        // check is limited to row 1.
        EXPECT_EQ(FirstDifference(before, Video, 3), "") << "the drawing";
        EXPECT_EQ(FirstDifference(before, Video, 1, 1), "") << "the title line";
      });
      EXPECT_EQ(Run(), -1);
      EXPECT_EQ(CursorCol(), 40);
      EXPECT_EQ(CursorRow(), 8);
      EXPECT_EQ(con().bells(), 0);
    }
  }
}

TEST_F(BbsCodesTest, FiveCharacterCodeAtTheRowEnd) {
  // One user code of five bytes, longer than a built-in one, so that it can run over the end of a
  // row.
  dir_.Write("Codes.VLM", "Five characters\r\nABCDE\r\n");
  // Insert mode at column 79: only A and B fit, the cursor goes on to the next row.
  con().Do([] { PutDrawing(76, 4, "PQRST", 0x4E); }).Key(Key::Ins);
  StartAt(79, 4);
  con().Key(Key::Alt('p')).Key(Key::Enter);
  // Checked in the middle of the script, because the overwrite part below changes the same row.
  // Screen row 6 is drawing row 4: A and B take the places of S and T, which are pushed off the
  // end.
  con().Do([&] {
    EXPECT_EQ(ScreenText(6, 76, 80), "PQRAB");
    EXPECT_EQ(EditCell(79, 4), (Cell{'A', 0x1E}));
    EXPECT_EQ(EditCell(1, 5), (Cell{' ', BlankAttr})) << "nothing goes on to the next row";
    EXPECT_EQ(CursorCol(), 1);
    EXPECT_EQ(CursorRow(), 5);
  });
  // Overwrite mode at column 78: the code goes on at the start of the next row.
  con().Key(Key::Ins);
  StartAt(78, 4);
  con().Key(Key::Alt('p')).Key(Key::Enter);
  EXPECT_EQ(Run(), -1);
  // The row held PQRAB. From column 78, A, B and C overwrite the last three cells, D and E take
  // the first two of the next row, and the cursor stops in column 3.
  EXPECT_EQ(ScreenText(6, 76, 80), "PQABC");
  EXPECT_EQ(ScreenText(7, 1, 3), "DE ");
  EXPECT_EQ(EditCell(2, 5), (Cell{'E', 0x1E}));
  EXPECT_EQ(CursorCol(), 3);
  EXPECT_EQ(CursorRow(), 5);
}

// A codes file and the user codes it gives (none: the built-in list is offered).
struct CodesFileCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> descriptions;
  std::vector<std::string> codes;
};

// Pairs of description and code lines, each line ended as given.
std::string Pairs(int count, const std::string& lineEnd) {
  // Pairs(2, "\r\n") gives "Code 1", "#1", "Code 2", "#2", each on a line of its own.
  std::string s;
  for (int n = 1; n <= count; ++n) s += "Code " + std::to_string(n) + lineEnd + "#" + std::to_string(n) + lineEnd;
  return s;
}

// Gives the texts Pairs writes when called with "Code " or "#", so the expected lists follow the
// file's numbering.
std::vector<std::string> Numbered(const std::string& prefix, int count) {
  std::vector<std::string> v;
  for (int n = 1; n <= count; ++n) v.push_back(prefix + std::to_string(n));
  return v;
}

std::vector<CodesFileCase> CodesFileCases() {
  // Each is longer than what is kept: 30 characters of a description and 25 of a code.
  const std::string d40(40, 'd'), c30 = "0123456789abcdefghijklmnopqrst";
  // A line is taken up to 255 characters and the rest counts as the next line. The x part thus
  // becomes the description and the y part the code, each then cut to its own length.
  const std::string l300 = std::string(255, 'x') + std::string(45, 'y');
  // A pair counts once both its lines are there, even if they are empty. CR, LF and CR LF each end
  // a line. The literals ending in s keep their zero byte, where a plain one would stop at it, and
  // "\x06" "A" is split because A would otherwise be read as a hex digit.
  return {
      {"two pairs, CR LF", "Full name\r\n\x06" "A\r\nClear\r\n\x0C\r\n", {"Full name", "Clear"}, {"\x06" "A", "\x0C"}},
      {"two pairs, CR alone", "One\rA\rTwo\rB\r", {"One", "Two"}, {"A", "B"}},
      {"three lines: the last is dropped", "One\r\nA\r\nTwo\r\n", {"One"}, {"A"}},
      {"a code at the end without a line end counts", "One\r\nA\r\nTwo\r\nB", {"One", "Two"}, {"A", "B"}},
      {"two pairs, LF alone", "One\nA\nTwo\nB\n", {"One", "Two"}, {"A", "B"}},
      {"an empty file", "", {}, {}},
      {"a single line", "Only a description\r\n", {}, {}},
      {"only line feeds: three empty pairs", "\n\n\n\n\n\n", {"", "", ""}, {"", "", ""}},
      {"an empty code line", "Nothing\r\n\r\n", {"Nothing"}, {""}},
      {"an empty description line", "\r\nX\r\n", {""}, {"X"}},
      {"too long: description 30, code 25", d40 + "\r\n" + c30 + "\r\n", {d40.substr(0, 30)}, {c30.substr(0, 25)}},
      {"Ctrl-Z at the end", "One\r\nA\r\n\x1A", {"One"}, {"A"}},
      {"control and zero bytes are code bytes", "Mixed\r\n\x01\x00\x1B[0m\x07\r\n"s, {"Mixed"},
       {"\x01\x00\x1B[0m\x07"s}},
      {"a line of 300 characters is two lines", l300 + "\r\n", {std::string(30, 'x')}, {std::string(25, 'y')}},
      {"250 pairs: the first 100", Pairs(250, "\r\n"), Numbered("Code ", 100), Numbered("#", 100)},
  };
}

TEST_F(BbsCodesTest, CodesFileFormats) {
  for (const CodesFileCase& c : CodesFileCases()) {
    SCOPED_TRACE(c.name);
    UseConsole(true, true);
    // Written before Run(), since the file is read at start-up; each case replaces the file of the
    // one before.
    dir_.Write("Codes.VLM", c.bytes);
    std::vector<std::string> descriptions, codes;
    bool shown = false;
    con().Do([&] {
      descriptions = Descriptions();
      codes = Codes();
    });
    con().Key(Key::Alt('p')).Do([&] {
      // Only a file without a complete pair brings the built-in list. Three empty pairs are three
      // items, shown as blank cells.
      std::vector<std::string> listed = c.descriptions.empty() ? BuiltinTexts : c.descriptions;
      CheckList(listed, 1, 1, true);
      shown = true;
    });
    con().Key(Key::Esc);
    EXPECT_EQ(Run(), -1);
    EXPECT_EQ(descriptions, c.descriptions);
    EXPECT_EQ(codes, c.codes);
    EXPECT_TRUE(shown);
  }
}

TEST_F(BbsCodesTest, UserCodesListShowsCutDescriptionsAndTypesTheWholeCode) {
  std::string file;
  std::vector<std::string> listed;
  for (int n = 1; n <= 40; ++n) {
    std::string d = "User code " + std::to_string(n) + " with a long description";
    file += d + "\r\n" + "<" + std::to_string(n) + ">\r\n";
    // The table keeps 30 characters and CheckList then expects the 25 that fit a list column. The
    // code, a separate entry, is not shortened by either.
    listed.push_back(d.substr(0, 30));
  }
  dir_.Write("Codes.VLM", file);
  bool checked = false;
  con().Key(Key::Alt('p')).Do([&] {
    CheckList(listed, 1, 1, true);
    checked = true;
  });
  MoveToItem(con(), 27, 14);  // the second column, row 13
  con().Key(Key::Enter);
  EXPECT_EQ(Run(), -1);
  EXPECT_TRUE(checked);
  // All four bytes of item 27's code arrive, and the blank after them shows that nothing else was
  // typed.
  EXPECT_EQ(ScreenText(3, 1, 5), "<27> ");
}

TEST_F(BbsCodesTest, CodesFileNameIgnoresCase) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> descriptions;
  };
  // Two names that differ only in case may both exist; the third case has both and expects the one
  // spelled Codes.VLM. The last case has no files, which makes the loop create a directory of that
  // name.
  const Case cases[] = {
      {"lower case", {{"codes.vlm", "Lower\r\nl\r\n"}}, {"Lower"}},
      {"upper case", {{"CODES.VLM", "Upper\r\nu\r\n"}}, {"Upper"}},
      {"the exact spelling wins", {{"CODES.VLM", "Upper\r\nu\r\n"}, {"Codes.VLM", "Exact\r\ne\r\n"}}, {"Exact"}},
      {"a directory is no codes file", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseConsole(true, true);
    // A directory for each case, as a file left from an earlier one would also match when case is
    // ignored.
    TempDir here;
    std::filesystem::current_path(here.path());
    for (const auto& [name, bytes] : c.files) here.Write(name, bytes);
    if (c.files.empty()) here.MakeDir("Codes.VLM");
    std::vector<std::string> descriptions;
    con().Do([&] { descriptions = Descriptions(); });
    EXPECT_EQ(Run(), -1);
    // Leaves the directory before here is destroyed at the end of this round.
    std::filesystem::current_path(dir_.path());
    EXPECT_EQ(descriptions, c.descriptions);
  }
}

TEST_F(BbsCodesTest, MissingOrLockedFileOffersTheBuiltinCodes) {
  for (bool locked : {false, true}) {
    SCOPED_TRACE(locked ? "held locked by another program" : "missing");
    UseConsole(true, true);
    // Declared outside the if, so that the lock lasts through Run() and ends with the round.
    std::unique_ptr<LockHolder> holder;
    if (locked) {
      dir_.Write("Codes.VLM", "One\r\nA\r\n");
      holder = std::make_unique<LockHolder>(dir_.File("Codes.VLM"), LOCK_EX);
      ASSERT_TRUE(holder->holding());
    }
    // Both start at values the test does not expect, so a step that never ran would fail it.
    bool table = false;
    std::uint16_t count = 1;
    con().Do([&] {
      table = Session().userCodes != nullptr;
      count = Session().userCodes ? Session().userCodes->count : 0;
    });
    // Enter on the first item: byte 1 in the drawing means the built-in list, whereas the file's
    // code would have typed 'A'.
    con().Key(Key::Alt('p')).Key(Key::Enter);
    EXPECT_EQ(Run(), -1);
    EXPECT_TRUE(table) << "the table is made whether or not the file can be read";
    EXPECT_EQ(count, 0);
    EXPECT_EQ(EditCell(1, 1).ch, 1) << "Wait on Enter [^A]";
  }
}

TEST_F(BbsCodesTest, ACodesFileThatIsNoOrdinaryFileIsNotReadAndTheStartGoesOn) {
  // A pipe that a writer holds open and a link to a terminal: reading either would wait for
  // good at start-up. The built-in codes are offered instead.
  ASSERT_EQ(mkfifo(dir_.File("pipe").c_str(), 0600), 0);
  // Opened for reading and writing, the pipe does not wait for a partner on Linux. While this
  // descriptor is open a reader gets no end of file and would block on the empty pipe.
  int writer = open(dir_.File("pipe").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  int master = -1, slave = -1;
  // The terminal end stays open with nothing typed, so a read from it would wait as well.
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  char terminal[64];
  ASSERT_EQ(ptsname_r(master, terminal, sizeof terminal), 0);
  for (const char* what : {"a pipe", "a link to a terminal", "a link to the pipe"}) {
    SCOPED_TRACE(what);
    // Clears the previous round's entry, since mkfifo and symlink fail on a name that exists. In
    // the first round there is none, which remove does not treat as an error.
    std::filesystem::remove(dir_.File("Codes.VLM"));
    const std::string target = what == std::string("a link to a terminal") ? terminal : dir_.File("pipe");
    if (what == std::string("a pipe")) ASSERT_EQ(mkfifo(dir_.File("Codes.VLM").c_str(), 0600), 0);
    else ASSERT_EQ(symlink(target.c_str(), dir_.File("Codes.VLM").c_str()), 0);
    // In this round Codes.VLM is a pipe of its own and needs its own writer; the links lead to the
    // pipe or terminal already held open above.
    int codesWriter = what == std::string("a pipe") ? open(dir_.File("Codes.VLM").c_str(), O_RDWR | O_CLOEXEC) : -1;
    UseConsole(true, true);
    std::uint16_t count = 1;
    con().Do([&] { count = Session().userCodes ? Session().userCodes->count : 0; });
    con().Key(Key::Alt('p')).Key(Key::Enter);
    EXPECT_EQ(Run(), -1);
    // count started at 1, so 0 shows both that the step ran and that no pair was read.
    EXPECT_EQ(count, 0);
    EXPECT_EQ(EditCell(1, 1).ch, 1) << "Wait on Enter [^A]";
    if (codesWriter >= 0) close(codesWriter);
  }
  close(writer);
  close(slave);
  close(master);
}

TEST_F(BbsCodesTest, NoMemoryForTheTableOrTheReader) {
  dir_.Write("Codes.VLM", "One\r\nA\r\n");
  // Each value starts as the opposite of what is expected at the end, so both steps must have run.
  bool tableMade = true, readerTableMade = false;
  std::uint16_t count = 1, readerCount = 1;
  con().Do([&] {
    // The table made at start-up goes first, so that TakeAllMemory takes its block too and
    // LoadUserCodes finds nothing for a new one.
    FreeUserCodes(Session().userCodes);
    TakeAllMemory();
    LoadUserCodes(Session().userCodes);
    tableMade = Session().userCodes != nullptr;
    count = Session().userCodes ? Session().userCodes->count : 0;
    // Given back inside the step, because the editor goes on with the list right after it.
    GiveBackMemory();
  });
  con().Key(Key::Alt('p')).Key(Key::Enter);
  con().Do([&] {
    // The first step left no table, so FreeUserCodes gets a null pointer here.
    FreeUserCodes(Session().userCodes);
    // Set aside before the rest is taken and freed afterwards, this is the one block left, just
    // large enough for the table.
    void* room = ArenaAlloc(sizeof(UserCodeTable));
    TakeAllMemory();
    ArenaFree(room);  // room for the table, none for the line reader
    LoadUserCodes(Session().userCodes);
    // Unlike the first step, the table now exists but is empty, and an empty table must lead to
    // the built-in list as a null one does.
    readerTableMade = Session().userCodes != nullptr;
    readerCount = Session().userCodes ? Session().userCodes->count : 0;
    GiveBackMemory();
  });
  // The first code moved the cursor to column 2, so item 2's byte lands beside it and both can be
  // checked after Run().
  con().Key(Key::Alt('p')).Key(Key::Down).Key(Key::Enter);
  EXPECT_EQ(Run(), -1);
  EXPECT_FALSE(tableMade);
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(readerTableMade);
  EXPECT_EQ(readerCount, 0);
  EXPECT_EQ(EditCell(1, 1).ch, 1) << "the built-in list was offered: Wait on Enter [^A]";
  EXPECT_EQ(EditCell(2, 1).ch, 2) << "and again: Disable Stopping [^B]";
}

TEST_F(BbsCodesTest, FileIsReadOnceAtStartUp) {
  dir_.Write("Codes.VLM", "First\r\n1\r\n");
  // This step runs when start-up is over, so the new contents come too late: the list still holds
  // the first file's code, '1'.
  con().Do([&] { dir_.Write("Codes.VLM", "Second\r\n2\r\n"); });
  con().Key(Key::Alt('p')).Key(Key::Enter);
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(EditCell(1, 1).ch, '1');
}

TEST_F(BbsCodesTest, TableIsFreedAtExit) {
  // 100 pairs are as many as are kept, so the table is full.
  dir_.Write("Codes.VLM", Pairs(100, "\r\n"));
  std::size_t freeWithTable = 0;
  con().Do([&] { freeWithTable = MemAvail(); });
  // Alt-X followed by Enter leaves the editor, hence the result 0 in place of -1.
  con().Key(Key::Alt('x')).Key(Key::Enter);
  ASSERT_EQ(Run(), 0);
  // Has to be read before ArenaInit below, which starts a new arena. That one has nothing
  // allocated, so its free memory is the figure to reach.
  std::size_t freeAtExit = MemAvail();
  ArenaInit(DefaultArenaSize);
  // Shows that the table did take arena memory while the editor ran; otherwise the equality below
  // would prove nothing about it.
  EXPECT_LT(freeWithTable + sizeof(UserCodeTable), freeAtExit);
  EXPECT_EQ(freeAtExit, MemAvail()) << "every block, the codes table included, is given back";
}

}  // namespace
