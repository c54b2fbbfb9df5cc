// The four screen-file writers as pure functions: cells in a drawing, rectangle and action in,
// exact bytes out; the colour sequences; long rows; the area cut at the drawing's edges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/document.h"
#include "platform/base/rect.h"
#include "screenfile/writer_fixture.h"
#include "screenfile/writers.h"

namespace {

constexpr SaveAction None = SaveAction::None, Home = SaveAction::Home, Clear = SaveAction::ClearScreen;
const std::string Esc = "\x1b";

TEST(AnsiSequenceTest, ColorDigitsSwapRedAndBlue) {
  // Attributes keep blue in bit 0 and red in bit 2, ANSI the other way round, so colour 1 becomes
  // digit 4 and colour 3 becomes 6. The bright colours 8 to 15 share the digits of 0 to 7, since
  // brightness is a separate code: 12 gives "1", as 4 does.
  const char* digits[] = {"0", "4", "2", "6", "1", "5", "3", "7"};
  for (int c = 0; c < 16; ++c) EXPECT_EQ(AnsiColorDigit(static_cast<std::uint8_t>(c)), digits[c % 8]) << c;
}

TEST(AnsiSequenceTest, AttrChangeIsTheShortestSequence) {
  struct Case {
    std::uint8_t oldAttr, newAttr;
    std::string want;
  };
  // Bit 7 is blink (code 5), bits 6 to 4 the background, bit 3 bright (code 1) and bits 2 to 0 the
  // foreground. Codes are added while bits only come on: 0x07 to 0x8E gives 5, 1 and 33. Once
  // bright or blink goes off a reset has to come first, and what it cleared but is still wanted is
  // written again.
  const Case cases[] = {
      {0x03, 0x1F, Esc + "[1;37;44m"},
      {0x1F, 0x0C, Esc + "[31;40m"},
      {0x8E, 0x07, Esc + "[0;37m"},    // a differing foreground is written even after the reset
      {0x07, 0x8E, Esc + "[5;1;33m"},
      {0x0F, 0x07, Esc + "[0m"},
      {0x4F, 0x0F, Esc + "[40m"},
      {0x17, 0x71, Esc + "[34;47m"},
      {0x8F, 0x0F, Esc + "[0;1m"},     // blink off: reset, then bright again
      {0x0F, 0x41, Esc + "[0;34;41m"},  // after a reset 7 on 0 must be changed where it differs
      {0x1E, 0x1E, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.oldAttr) + " -> " + std::to_string(c.newAttr));
    // Both sides go through Show so that a mismatch prints <27> rather than sending a raw ESC to
    // the terminal.
    EXPECT_EQ(Show(AnsiAttrChange(c.oldAttr, c.newAttr)), Show(c.want));
  }
}

// Foreground and background come as separate numbers from 0 to 15, and nothing is assumed about
// the colour before. Bit 3 of the foreground gives bright and that of the background blink: 15 is
// 1 and 37, 9 is 5 and 44.
TEST(AnsiSequenceTest, AttrFull) {
  EXPECT_EQ(AnsiAttrFull(3, 0), Esc + "[0;36;40m");
  EXPECT_EQ(AnsiAttrFull(15, 9), Esc + "[0;1;5;37;44m");
}

struct WriterCase {
  const char* what;
  std::vector<Put> puts;
  Rect rect;
  SaveAction action;
  std::string want;
  // Last and with a default, so that a case names it only when it needs a drawing taller than the
  // smallest one.
  int rows = Document::MinRows;  // of the drawing
};

// Runs every case through the writer and compares the bytes.
void ExpectWrites(ScreenWriter writer, const std::vector<WriterCase>& cases) {
  for (const WriterCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A call through ScreenWriter cannot use the default argument that direct calls to the writers
    // rely on, so the last one is passed as {}.
    const WriteResult written = writer(DrawingOf(c.puts, c.rows), c.rect, c.action, {});
    EXPECT_TRUE(written.Ok());
    EXPECT_EQ(Show(written.bytes), Show(c.want));
  }
}

// Left, top, right, bottom, counted from 1 with both ends included: {3, 2, 5, 2} takes the three
// cells 3 to 5 of row 2.
const Rect Row1{1, 1, 80, 1};
const Rect Rows12{1, 1, 80, 2};

TEST(WritersTest, Ansi) {
  // A file starts where a terminal starts, light grey on black; Clear Screen sets cyan on black.
  const std::string hiX = Esc + "[1;44mHi " + Esc + "[31;40mX\r\n";
  // After the clear sequence the colour is 3 and not 7, so 0x1F needs 37 as well as bright and the
  // blue background. The step to 0x0C is the same in both strings, as it depends on 0x1F alone.
  const std::string hiXAfterClear = Esc + "[1;37;44mHi " + Esc + "[31;40mX\r\n";
  // A trailing blank is dropped only if its attribute has nothing in the upper four bits; 0x40,
  // 0x10 and 0x87 all keep theirs. A blank that is written takes over the current foreground, so
  // only a new background brings a sequence before it. The colour is tracked across rows, which
  // makes the order of the cells matter. A row that fills 80 columns has already wrapped the
  // terminal, and a CR LF would add an empty line.
  const std::vector<WriterCase> cases = {
      {"worked example", {{1, 1, "Hi ", 0x1F}, {4, 1, "X", 0x0C}}, Row1, None, hiX},
      {"worked example, clear screen", {{1, 1, "Hi ", 0x1F}, {4, 1, "X", 0x0C}}, Row1, Clear,
       Esc + "[0;36;40m" + Esc + "[2J" + hiXAfterClear},
      {"home", {{1, 1, "Hi ", 0x1F}, {4, 1, "X", 0x0C}}, Row1, Home, Esc + "[H" + hiX},
      {"blank rows give only CR LF", {}, Rows12, Clear, Esc + "[0;36;40m" + Esc + "[2J\r\n\r\n"},
      {"attribute 7 needs no sequence", {{1, 1, "abc", 0x07}}, Row1, None, "abc\r\n"},
      {"attribute 3 gets its colour", {{1, 1, "abc", 0x03}}, Row1, None, Esc + "[36mabc\r\n"},
      {"attribute 3 after clear screen needs none", {{1, 1, "abc", 0x03}}, Row1, Clear,
       Esc + "[0;36;40m" + Esc + "[2Jabc\r\n"},
      {"trailing blanks on a coloured background are written", {{1, 1, "A", 0x07}, {2, 1, "   ", 0x40}}, Row1, None,
       "A" + Esc + "[30;41m   \r\n"},
      {"trailing blanks on black are dropped, whatever their foreground", {{1, 1, "A", 0x0E}, {2, 1, "   ", 0x0C}},
       Row1, None, Esc + "[1;33mA\r\n"},
      {"a blank with bit 7 shows a bright background in iCE colours: it is written",
       {{1, 1, "A", 0x07}, {2, 1, " ", 0x87}}, Row1, None, "A" + Esc + "[5m \r\n"},
      {"a full row ends without CR LF", {{1, 1, std::string(80, 'x'), 0x07}, {1, 2, "y", 0x07}}, Rows12, None,
       std::string(80, 'x') + "y\r\n"},
      {"a full row of coloured blanks too", {{1, 1, std::string(80, ' '), 0x10}}, Rows12, None,
       Esc + "[30;44m" + std::string(80, ' ') + "\r\n"},
      {"a file that would hold no ESC keeps its back quotes before [", {{1, 1, "a`[b", 0x07}}, Row1, None,
       Esc + "[0ma`[b\r\n"},
      {"a blank on the same background keeps the colour",
       {{1, 1, "ab", 0x0E}, {3, 1, " ", 0x07}, {4, 1, "cd", 0x07}}, Row1, None,
       Esc + "[1;33mab " + Esc + "[0;37mcd\r\n"},
      {"a blank on another background changes it", {{1, 1, " A", 0x10}}, Row1, None,
       Esc + "[30;44m A\r\n"},
      {"rows carry the colour on", {{1, 1, "A", 0x1F}, {1, 2, "B", 0x1F}}, Rows12, None,
       Esc + "[1;44mA\r\nB\r\n"},
      {"leading and inner blanks are written", {{3, 1, "a b", 0x07}}, Row1, None, "  a b\r\n"},
      {"part of a row", {{1, 2, "abcdefg", 0x07}}, Rect{3, 2, 5, 2}, None, "cde\r\n"},
      {"nothing is escaped", {{1, 1, Bytes({0xDA, 27, 7, 0xB3}), 0x07}}, Row1, None,
       Bytes({0xDA, 27, 7, 0xB3, 13, 10})},
  };
  ExpectWrites(WriteAnsi, cases);
}

TEST(WritersTest, Avatar) {
  // 22, 1, n sets attribute n, 25, c, n repeats c n times, 12 clears and 22, 8, 1, 1 goes home. A
  // run costs three bytes, so it starts at three equal cells: "aa" stays plain and "xxx" becomes
  // 25, 'x', 3. Attributes 16 and 96 are sent as 16 and then the value with bit 7 set, 0x90 and
  // 0xE0. A back quote is turned into a run only before '[', and stays plain before 'x'.
  const std::vector<WriterCase> cases = {
      {"a run of five", {{1, 1, "xxxxx", 0x07}}, Row1, None, Bytes({22, 1, 7, 25, 'x', 5, 13, 10})},
      {"worked example, clear screen", {{1, 1, "==== ", 0x1E}, {6, 1, "ab", 0x07}}, Row1, Clear,
       Bytes({12, 22, 1, 30, 25, 61, 4, 32, 22, 1, 7, 97, 98, 13, 10})},
      {"home", {{1, 1, "a", 0x07}}, Row1, Home, Bytes({22, 8, 1, 1, 22, 1, 7, 'a', 13, 10})},
      {"two equal cells are written plainly", {{1, 1, "aab", 0x07}}, Row1, None,
       Bytes({22, 1, 7, 'a', 'a', 'b', 13, 10})},
      {"a run of blanks", {{1, 1, "a    b", 0x07}}, Row1, None,
       Bytes({22, 1, 7, 'a', 25, ' ', 4, 'b', 13, 10})},
      {"a run ends where the attribute changes", {{1, 1, "xxx", 0x07}, {4, 1, "x", 0x0F}}, Row1, None,
       Bytes({22, 1, 7, 25, 'x', 3, 22, 1, 15, 'x', 13, 10})},
      {"a run across the whole row, which ends without CR LF", {{1, 1, std::string(80, '='), 0x07}}, Row1, None,
       Bytes({22, 1, 7, 25, '=', 80})},
      {"cyan, where an Avatar reader starts, needs no command", {{1, 1, "a", 0x03}, {1, 2, "b", 0x03}}, Rows12, None,
       "a\r\nb\r\n"},
      {"black on black gets its command", {{1, 1, "a", 0x00}}, Row1, None, Bytes({22, 1, 0, 'a', 13, 10})},
      {"attribute 16 takes the DLE form, as does the back quote's 96",
       {{1, 1, "a", 0x10}, {2, 1, "[", 0x60}}, Row1, None, Bytes({22, 1, 16, 0x90, 'a', 22, 1, 16, 0xE0, '[', 13, 10})},
      {"trailing blanks on a coloured background are a run", {{1, 1, "a", 0x07}, {2, 1, "    ", 0x17}}, Row1, None,
       Bytes({22, 1, 7, 'a', 22, 1, 0x17, 25, ' ', 4, 13, 10})},
      {"characters an Avatar reader acts on are runs of one",
       {{1, 1, Bytes({9, 12, 22, 25, 26, 27, '`', '[', '`', 'x'}), 0x03}}, Row1, None,
       Bytes({25, 9, 1, 25, 12, 1, 25, 22, 1, 25, 25, 1, 25, 26, 1, 25, 27, 1, 25, '`', 1, '[', '`', 'x', 13, 10})},
      {"blank rows", {}, Rows12, None, "\r\n\r\n"},
      {"two equal cells ending at column 80 are no run; the row reaching column 80 ends without CR LF",
       {{79, 1, "xx", 0x07}, {1, 2, "x", 0x07}}, Rows12, None,
       Bytes({25, ' ', 78, 22, 1, 7, 'x', 'x', 'x', 13, 10})},
      {"a run ending at column 80 ends there, whatever the next row holds",
       {{78, 1, "xxx", 0x07}, {1, 2, "x", 0x07}}, Rows12, None,
       Bytes({25, ' ', 77, 22, 1, 7, 25, 'x', 3, 'x', 13, 10})},
  };
  ExpectWrites(WriteAvatar, cases);
}

TEST(WritersTest, PlainText) {
  // Attributes play no part here, so trailing blanks go whatever their background, and Home and
  // Clear both come out as byte 12. In the Rows12 cases the empty second row still gives its own
  // CR LF.
  const std::vector<WriterCase> cases = {
      {"home gives a form feed", {{1, 1, "Hi", 0x1F}}, Rows12, Home, Bytes({12, 72, 105, 13, 10, 13, 10})},
      {"clear screen too", {{1, 1, "Hi", 0x1F}}, Rows12, Clear, Bytes({12, 72, 105, 13, 10, 13, 10})},
      {"none", {{1, 1, "Hi", 0x1F}, {5, 1, "  ", 0x40}}, Row1, None, "Hi\r\n"},
      {"part of a row", {{1, 1, "abcdefg", 0x07}}, Rect{2, 1, 4, 1}, None, "bcd\r\n"},
      {"coloured trailing blanks are dropped: plain text has no colour", {{1, 1, "a   ", 0x40}}, Row1, None, "a\r\n"},
      {"a full row ends without CR LF", {{1, 1, std::string(80, 'x'), 0x07}, {1, 2, "y", 0x07}}, Rows12, None,
       std::string(80, 'x') + "y\r\n"},
  };
  ExpectWrites(WritePlainText, cases);
}

TEST(WritersTest, PascalSource) {
  const std::string head = "Procedure DoBanner;\r\n  Begin\r\n";
  const std::string tail = "  End;\r\n";
  // AvStrLn ends the line and AvStr does not, so the opening action and full rows use AvStr. A
  // byte written as a constant closes the quote before it and opens it again after it, which
  // leaves '' between neighbours: 26, 10, apostrophe, 0 becomes #26''#10''''#0'', where the four
  // apostrophes are one quoted apostrophe.
  const std::vector<WriterCase> cases = {
      {"apostrophe doubled", {{1, 1, "It's", 0x0F}}, Row1, None,
       head + "  AvStrLn('" + Esc + "[1mIt''s');\r\n" + tail},
      {"light grey needs no colour", {{1, 1, "ab", 0x07}}, Row1, None, head + "  AvStrLn('ab');\r\n" + tail},
      {"a full row is sent without the line end", {{1, 1, std::string(80, 'x'), 0x07}, {1, 2, "y", 0x07}}, Rows12,
       None, head + "  AvStr('" + std::string(80, 'x') + "');\r\n  AvStrLn('y');\r\n" + tail},
      {"blank row", {}, Row1, None, head + "  AvStrLn('');\r\n" + tail},
      {"home", {}, Row1, Home, head + "  AvStr('" + Esc + "[H');\r\n  AvStrLn('');\r\n" + tail},
      {"clear screen", {}, Row1, Clear,
       head + "  AvStr('" + Esc + "[0;36;40m" + Esc + "[2J');\r\n  AvStrLn('');\r\n" + tail},
      {"bytes a compiler cannot take in quotes stand as constants",
       {{1, 1, Bytes({'a', 13, 'b', 26, 10, '\'', 0}), 0x07}}, Row1, None,
       head + "  AvStrLn('a'#13'b'#26''#10''''#0'');\r\n" + tail},
      {"other control bytes stay raw", {{1, 1, Bytes({1, 27, 0xDB}), 0x07}}, Row1, None,
       head + "  AvStrLn('" + Bytes({1, 27, 0xDB}) + "');\r\n" + tail},
  };
  ExpectWrites(WritePascalSource, cases);
}

// A row of 80 cells, each in a different attribute and not a blank.
std::vector<Put> RainbowRow(int y) {
  std::vector<Put> puts;
  // The attributes run from 4 to 241, so they fit a byte and no two are equal. That rules out runs
  // and makes each cell need a colour change. The characters are letters, so none is trimmed,
  // escaped or doubled.
  for (int x = 1; x <= 80; ++x)
    puts.push_back({x, y, std::string(1, static_cast<char>('A' + x % 26)), static_cast<std::uint8_t>(x * 3 + 1)});
  return puts;
}

TEST(WritersTest, LongRowsLoseNothing) {
  const std::vector<Put> row = RainbowRow(1);
  std::string ansi, avatar;
  // The ANSI writer starts from 7 and the Avatar writer from 3. The first cell has attribute 4, so
  // it needs a change in both.
  std::uint8_t assumed = 7;
  for (const Put& p : row) {
    ansi += AnsiAttrChange(assumed, p.attr) + p.text;
    assumed = p.attr;
    // Attribute 16 turns up once, at x = 5. 96 never does, so its special form needs no branch
    // here.
    avatar += (p.attr == 16 ? Bytes({22, 1, 16, 0x90}) : Bytes({22, 1, p.attr})) + p.text;
  }
  // The row fills all 80 columns: no line end after it.
  ASSERT_GT(ansi.size(), 2 * 230u);
  EXPECT_EQ(Show(WriteAnsi(DrawingOf(row), Row1, None).bytes), Show(ansi));
  // 79 cells of four bytes and one of five make 321.
  ASSERT_GT(avatar.size(), 230u);
  EXPECT_EQ(Show(WriteAvatar(DrawingOf(row), Row1, None).bytes), Show(avatar));

  // Pascal: AvStr lines of just over 100 bytes, then one with the rest (an AvStr too, since the
  // full row needs no line end); their texts put together are the ANSI row.
  std::string source = WritePascalSource(DrawingOf(row), Row1, None).bytes;
  std::string joined;
  // The 9 is the length of "  Begin\r\n", so pos lands on the first statement.
  std::size_t lines = 0, pos = source.find("  Begin\r\n") + 9;
  std::vector<std::size_t> sizes;
  // The bracket in the pattern keeps AvStrLn from matching. If the last piece ended the line, the
  // loop would stop early and the check for the closing "  End;" would fail.
  while (source.compare(pos, 8, "  AvStr(") == 0) {
    std::size_t open = source.find('\'', pos), close = source.find("');\r\n", pos);
    std::string text = source.substr(open + 1, close - open - 1);
    sizes.push_back(text.size());
    // The pieces can be joined as they are, since the row has no apostrophes to undo and no
    // constants between quotes.
    joined += text;
    pos = close + 5;
    ++lines;
  }
  ASSERT_GE(lines, 3u);
  // The last line is left out because it holds whatever remains and may be short.
  for (std::size_t i = 0; i + 1 < sizes.size(); ++i) {
    EXPECT_GT(sizes[i], 100u) << "line " << i;
    EXPECT_LT(sizes[i], 115u) << "line " << i;
  }
  EXPECT_EQ(Show(joined), Show(ansi));
  EXPECT_EQ(source.substr(pos), "  End;\r\n");
}

// n empty lines.
std::string BlankLines(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "\r\n";
  return s;
}

TEST(WritersTest, TheAreaIsAnyRectangleOfTheDrawingCutAtItsEdges) {
  // The rectangle is cut to the drawing and cells outside it are not filled with blanks: {78, 22,
  // 200, 40} on 23 rows leaves columns 78 to 80 of rows 22 and 23. Those rows reach column 80 but
  // are only three characters long when written, so they keep their CR LF. With no rows left, the
  // bytes of the action are still written.
  const std::vector<WriterCase> cases = {
      {"rows below the first 23 of a taller drawing", {{1, 30, "top", 0x07}, {5, 40, "end", 0x07}}, Rect{1, 30, 80, 40},
       None, "top\r\n" + BlankLines(9) + "    end\r\n", 40},
      {"the last row and column", {{78, 23, "abc", 0x07}}, Rect{79, 23, 80, 23}, None, "bc\r\n"},
      {"beyond the right and bottom edges", {{78, 22, "abc", 0x07}, {1, 23, "z", 0x07}}, Rect{78, 22, 200, 40}, None,
       "abc\r\n\r\n"},
      {"beyond the left and top edges", {{1, 1, "ab", 0x07}}, Rect{-5, -3, 1, 1}, None, "a\r\n"},
      {"wholly below the drawing: only the start", {{1, 23, "z", 0x07}}, Rect{1, 24, 80, 30}, Home, "\f"},
  };
  ExpectWrites(WritePlainText, cases);
  // The ANSI writer reads its rows through the same cut.
  EXPECT_EQ(Show(WriteAnsi(DrawingOf({{78, 22, "abc", 0x1F}}), Rect{78, 22, 200, 40}, None).bytes),
            Show(Esc + "[1;44mabc\r\n\r\n"));
}

TEST(WritersTest, AnActionOutsideTheMenusCountsAsNone) {
  const Document drawing = DrawingOf({{1, 1, "Hi", 0x1F}, {2, 2, "xxxx", 0x4E}});
  for (ScreenWriter writer :
       {WriteAnsi, WriteAvatar, WritePlainText, WritePascalSource, WritePcBoard, WriteWildcat, WriteCtrlA, WritePipe}) {
    const std::string none = writer(drawing, Rows12, None, {}).bytes;
    // Without this, a writer that ignored the action altogether would pass the comparisons below.
    EXPECT_NE(none, writer(drawing, Rows12, Home, {}).bytes);
    for (int action : {0, 4, 0xFFFF}) {
      SCOPED_TRACE(action);
      EXPECT_EQ(Show(writer(drawing, Rows12, static_cast<SaveAction>(action), {}).bytes), Show(none));
    }
  }
}

}  // namespace
