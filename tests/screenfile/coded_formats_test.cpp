// The BBS packages' colour codes as screen-file formats: a table per format of codes in and cells
// out, and of cells in and codes out; the line ends, the wrap and the growing drawing every coded
// reader shares; the cells a format refuses; bad input; and every save reading back the same.
#include <gtest/gtest.h>

#include <random>
#include <span>
#include <string>
#include <vector>

#include "screenfile/code_format.h"
#include "screenfile/coded_fixture.h"
#include "screenfile/coded_reader.h"
#include "screenfile/writer_fixture.h"
#include "screenfile/writers.h"

namespace {

constexpr SaveAction None = SaveAction::None, Home = SaveAction::Home, Clear = SaveAction::ClearScreen;
using Why = UnwritableCell::Why;

// ---- Reading: codes in, cells out ----

struct ReadCase {
  // Shown with the printable form of the bytes in the trace, so a failing cell can be tied to its
  // case.
  const char* what;
  std::string bytes;
  std::vector<Put> cells;  // cells that must be there (text and attribute)
  // The colour in force after the last byte, which can differ from that of the cells named:
  // "@X1EA@X00@X4FB@XFFC" puts its last cell in 0x1E only because @XFF brought that colour back.
  std::uint8_t endAttr;
  int endX = 0, endY = 1;  // the cursor at the end; 0: not checked
};

// Reads every case and checks the cells named, the colour at the end and the cursor.
void ExpectReads(CodesOf codes, const std::vector<ReadCase>& cases) {
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ": " + Show(c.bytes));
    ScreenEnd end;
    const Document doc = ReadAs(codes, c.bytes, &end);
    for (const Put& p : c.cells)
      for (std::size_t i = 0; i < p.text.size(); ++i) {
        // Text runs to the right from p.x without wrapping, so a case needs one Put for each row
        // it looks at.
        const int x = p.x + static_cast<int>(i);
        // The cast matters for characters from 0x80 up, which are negative where char is signed.
        EXPECT_EQ(CellText(doc.At(x, p.y)), CellText(Cell{static_cast<std::uint8_t>(p.text[i]), p.attr}))
            << "cell " << x << "," << p.y;
      }
    EXPECT_EQ(end.attr, c.endAttr);
    // endY defaults to 1, so a case that gives only endX also asserts that the cursor is on row 1.
    if (c.endX) {
      EXPECT_EQ(end.cursorX, c.endX);
      EXPECT_EQ(end.cursorY, c.endY);
    }
  }
}

TEST(CodedReadTest, PcBoard) {
  // The two digits are the attribute byte itself, 1F giving 0x1F, except for the pair 00 and FF.
  // In "@X1EA@X00@X4FB@XFFC" @X00 remembers 0x1E, B is drawn in 0x4F, and @XFF returns to 0x1E for
  // C. The @CLS@ case names blanks on rows 1 and 2, so it proves both that the old text is gone
  // and that the cleared cells take the colour in force, 0x1E.
  ExpectReads(PcBoardCodes, {
      {"background then foreground", "@X1FHi", {{1, 1, "Hi", 0x1F}}, 0x1F, 3},
      {"hexadecimal digits in either case", "@X1fHi@X4eX", {{1, 1, "Hi", 0x1F}, {3, 1, "X", 0x4E}}, 0x4E},
      {"a background of 8 to F blinks", "@XCFz", {{1, 1, "z", 0xCF}}, 0xCF},
      {"text before a code keeps the start colour", "A@X4EB@X07C", {{1, 1, "A", 0x07}, {2, 1, "B", 0x4E}, {3, 1, "C", 0x07}}, 0x07},
      {"@X00 keeps the colour and @XFF brings it back", "@X1EA@X00@X4FB@XFFC",
       {{1, 1, "A", 0x1E}, {2, 1, "B", 0x4F}, {3, 1, "C", 0x1E}}, 0x1E, 4},
      {"@XFF before any @X00: the start colour", "@X1EA@XFFB", {{1, 1, "A", 0x1E}, {2, 1, "B", 0x07}}, 0x07},
      {"@CLS@ clears and homes", "junk\r\nmore@X1E@CLS@X", {{1, 1, "X   ", 0x1E}, {1, 2, "    ", 0x1E}}, 0x1E, 2},
      {"other macros are text", "@USER@ and @BOARDNAME@", {{1, 1, "@USER@ and @BOARDNAME@", 0x07}}, 0x07},
      {"a small x is text", "@x1FHi", {{1, 1, "@x1FHi", 0x07}}, 0x07},
      {"a Wildcat! code is text", "@1F@", {{1, 1, "@1F@", 0x07}}, 0x07},
  });
}

TEST(CodedReadTest, Wildcat) {
  // A code is four bytes with an @ at both ends, and 00 and FF are plain colours here, with
  // nothing remembered or restored. After @CLS@ the three letters of "new" start at column 1
  // again, hence the cursor at column 4.
  ExpectReads(WildcatCodes, {
      {"background then foreground between @s", "@1F@Hi", {{1, 1, "Hi", 0x1F}}, 0x1F, 3},
      {"either case", "@4e@x@0f@y", {{1, 1, "x", 0x4E}, {2, 1, "y", 0x0F}}, 0x0F},
      {"every value is a colour, black on black too", "@00@a@FF@b", {{1, 1, "a", 0x00}, {2, 1, "b", 0xFF}}, 0xFF},
      {"@CLS@ clears", "old@CLS@new", {{1, 1, "new", 0x07}}, 0x07, 4},
      {"a PCBoard code is text", "@X1F", {{1, 1, "@X1F", 0x07}}, 0x07},
      {"an @ in an address is text", "sysop@bbs.org", {{1, 1, "sysop@bbs.org", 0x07}}, 0x07},
  });
}

TEST(CodedReadTest, CtrlA) {
  // Kept as a string of its own because a hex escape takes in every hexadecimal digit after it:
  // "\x01B" would be the single character 0x1B.
  const std::string a = "\x01";
  ExpectReads(CtrlACodes, {
      {"high intensity and red", a + "H" + a + "RRed", {{1, 1, "Red", 0x0C}}, 0x0C, 4},
      {"a foreground keeps intensity", a + "HX" + a + "RY", {{1, 1, "X", 0x0F}, {2, 1, "Y", 0x0C}}, 0x0C},
      {"small letters; digits are backgrounds in ANSI order", a + "b" + a + "4Z" + a + "1Q",
       {{1, 1, "Z", 0x11}, {2, 1, "Q", 0x41}}, 0x41},
      {"every foreground letter", a + "KA" + a + "BB" + a + "GC" + a + "CD" + a + "RE" + a + "MF" + a + "YG" + a + "WH",
       {{1, 1, "A", 0x00}, {2, 1, "B", 0x01}, {3, 1, "C", 0x02}, {4, 1, "D", 0x03}, {5, 1, "E", 0x04},
        {6, 1, "F", 0x05}, {7, 1, "G", 0x06}, {8, 1, "H", 0x07}}, 0x07},
      {"blink, white on yellow background", a + "I" + a + "W" + a + "3B", {{1, 1, "B", 0xE7}}, 0xE7},
      {"N is light grey on black", a + "H" + a + "I" + a + "5x" + a + "Ny", {{1, 1, "x", 0xDF}, {2, 1, "y", 0x07}}, 0x07},
      {"L clears", "old" + a + "Lnew", {{1, 1, "new", 0x07}}, 0x07, 4},
      {"A is the ^A character", a + "AR", {{1, 1, "\x01R", 0x07}}, 0x07},
      {"other codes stay in the drawing", a + "P" + a + ",x" + a + "D", {{1, 1, "\x01P\x01,x\x01" "D", 0x07}}, 0x07},
      {"a ^A before a line end", "a" + a + "\r\nb", {{1, 1, "a\x01", 0x07}, {1, 2, "b", 0x07}}, 0x07},
  });
}

TEST(CodedReadTest, Pipe) {
  // Numbers 0 to 15 replace the low half of the attribute, and 16 to 31 replace the high half with
  // the number less 16. In "|28|12a|20b" 28 gives background 12, so a is 0xCC; 20 gives background
  // 4, so b is 0x4C and no longer blinks.
  ExpectReads(PipeCodes, {
      {"a foreground", "|15Hi", {{1, 1, "Hi", 0x0F}}, 0x0F, 3},
      {"a foreground keeps the background", "|17|04R", {{1, 1, "R", 0x14}}, 0x14},
      {"a background keeps the foreground and ends blink", "|28|12a|20b", {{1, 1, "a", 0xCC}, {2, 1, "b", 0x4C}}, 0x4C},
      {"|16 to |23 in PC order", "|16a|17b|18c|19d|20e|21f|22g|23h",
       {{1, 1, "a", 0x07}, {2, 1, "b", 0x17}, {3, 1, "c", 0x27}, {4, 1, "d", 0x37}, {5, 1, "e", 0x47},
        {6, 1, "f", 0x57}, {7, 1, "g", 0x67}, {8, 1, "h", 0x77}}, 0x77},
      {"|31 is a blinking light grey background", "|31x", {{1, 1, "x", 0xF7}}, 0xF7},
      {"|32 and up are text", "|32|99", {{1, 1, "|32|99", 0x07}}, 0x07},
      {"|CL clears", "old|CLnew", {{1, 1, "new", 0x07}}, 0x07, 4},
      {"other two-letter codes and small letters are text", "|UH|cl", {{1, 1, "|UH|cl", 0x07}}, 0x07},
      {"a hexadecimal attribute is not read", "|1F", {{1, 1, "|1F", 0x07}}, 0x07},
  });
}

TEST(CodedReadTest, WwivHearts) {
  const std::string h = "\x03";
  // One digit sets the whole attribute from a fixed table of ten, keeping nothing of the colour
  // before it: 4 gives 0x1F and 5 then gives 0x02, without the blue background.
  ExpectReads(WwivHeartCodes, {
      {"WWIV's default colours 0 to 9",
       h + "0a" + h + "1b" + h + "2c" + h + "3d" + h + "4e" + h + "5f" + h + "6g" + h + "7h" + h + "8i" + h + "9j",
       {{1, 1, "a", 0x07}, {2, 1, "b", 0x0B}, {3, 1, "c", 0x0E}, {4, 1, "d", 0x05}, {5, 1, "e", 0x1F},
        {6, 1, "f", 0x02}, {7, 1, "g", 0x0C}, {8, 1, "h", 0x09}, {9, 1, "i", 0x06}, {10, 1, "j", 0x03}}, 0x03, 11},
      {"a heart before anything but a digit is a character", h + "Ax", {{1, 1, "\x03" "Ax", 0x07}}, 0x07},
      {"the form feed clears", "old\fnew", {{1, 1, "new", 0x07}}, 0x07, 4},
  });
}

// What every coded reader does with the bytes that are no codes.
TEST(CodedReadTest, LineEndsWrapTabsAndTheGrowingDrawing) {
  // Each line ends in CR LF, the last one too, so lines(23) moves the cursor past row 23. The
  // reader has to drop that empty row again, and the case expects 23 rows with the cursor at
  // column 1 of row 23.
  auto lines = [](int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += "line " + std::to_string(i) + "\r\n";
    return s;
  };
  struct Case {
    const char* what;
    std::string bytes;
    int rows, endX, endY;
    // Only the characters are compared in this test; the attribute 7 in the cases is filler.
    std::vector<Put> cells;
  };
  // In "a\tb\t\tc" the tab after a goes from column 2 to 9, where b stands, and the next two go
  // from 10 to 17 and 25, where c stands. After 78 dots the first tab moves from 79 to 80 and the
  // second stays there, so z lands in column 80 and its wrap leaves the cursor at column 1 of row
  // 2. A lone LF also returns to column 1, while a lone CR stays on its row, so X overwrites the e
  // of "ef".
  const std::vector<Case> cases = {
      {"CR LF, a lone LF and a lone CR", "ab\r\ncd\nef\rX", 23, 2, 3, {{1, 1, "ab", 7}, {1, 2, "cd", 7}, {1, 3, "Xf", 7}}},
      {"a tab goes to the next stop of eight", "a\tb\t\tc", 23, 26, 1, {{1, 1, "a       b", 7}, {25, 1, "c", 7}}},
      {"tabs stop at column 80", std::string(78, '.') + "\t\tz", 23, 1, 2, {{78, 1, ". z", 7}}},
      {"column 81 is column 1 of the next row", std::string(80, 'a') + "b", 23, 2, 2, {{80, 1, "a", 7}, {1, 2, "b", 7}}},
      {"23 rows, the last line end dropping its row again", lines(23), 23, 1, 23, {{1, 23, "line 23", 7}}},
      {"a taller file grows the drawing", lines(30) + "end", 31, 4, 31, {{1, 30, "line 30", 7}, {1, 31, "end", 7}}},
      {"the last full row's wrap adds no row", lines(22) + std::string(80, 'w'), 23, 1, 23, {{80, 23, "w", 7}}},
      {"a ^Z at the end is no character", "ab\x1a", 23, 3, 1, {{1, 1, "ab ", 7}}},
      {"a ^Z elsewhere is one", "a\x1a" "b", 23, 4, 1, {{1, 1, "a\x1a" "b", 7}}},
      {"other control bytes are characters", "\x07\x08\x1b[0m", 23, 7, 1, {{1, 1, "\x07\x08\x1b[0m", 7}}},
  };
  // Each case runs through each format, so the bytes above must hold no code of any of them: a
  // pipe or a heart with a digit after it would break the case for one format only.
  for (const CodedFormat& format : CodedFormats) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(format.name) + ": " + c.what);
      ScreenEnd end;
      const Document doc = ReadAs(format.codes, c.bytes, &end);
      EXPECT_EQ(doc.Rows(), c.rows);
      EXPECT_EQ(end.cursorX, c.endX);
      EXPECT_EQ(end.cursorY, c.endY);
      for (const Put& p : c.cells)
        for (std::size_t i = 0; i < p.text.size(); ++i)
          EXPECT_EQ(doc.At(p.x + static_cast<int>(i), p.y).ch, static_cast<std::uint8_t>(p.text[i]))
              << "cell " << p.x + i << "," << p.y;
    }
  }
}

TEST(CodedReadTest, RowsAddedBelowAreBlankInTheColourInForce) {
  // The code sets 0x17 before any row is added. From row 1, the first 22 line ends reach row 23,
  // and the last two add rows 24 and 25, which are filled with 0x17 to column 80.
  std::string bytes = "|17";
  for (int i = 0; i < 24; ++i) bytes += "\r\n";
  bytes += "x";
  const Document doc = ReadAs(PipeCodes, bytes);
  // An ASSERT, because the checks below read rows 24 and 25, which must exist.
  ASSERT_EQ(doc.Rows(), 25);
  EXPECT_EQ(doc.At(80, 23).attr, 0x07) << "the screen's own rows stay as the file found them";
  EXPECT_EQ(doc.At(80, 24).attr, 0x17);
  EXPECT_EQ(doc.At(80, 25).attr, 0x17);
  EXPECT_EQ(doc.At(1, 25), (Cell{'x', 0x17}));
}

TEST(CodedReadTest, AtTheRowLimitTheDrawingScrollsUp) {
  std::string bytes;
  for (int i = 1; i <= Document::MaxRows + 2; ++i) bytes += std::to_string(i) + "\r\n";
  ScreenEnd end;
  const Document doc = ReadAs(CtrlACodes, bytes, &end);
  ASSERT_EQ(doc.Rows(), Document::MaxRows);
  EXPECT_EQ(doc.At(1, 1).ch, '4') << "the first three rows scrolled away";
  EXPECT_EQ(doc.At(1, Document::MaxRows - 1).ch, '1');  // 10001
  EXPECT_EQ(doc.At(1, Document::MaxRows).ch, ' ');
  EXPECT_EQ(end.cursorY, Document::MaxRows);
}

// Unfinished codes, codes with wrong digits, lone introducers, files of nothing but codes.
TEST(CodedReadTest, BadInputIsReadAsText) {
  struct Case {
    CodesOf codes;
    // The text is compared without its trailing blanks, so a case cannot tell a blank at the end
    // of its text from an empty cell.
    std::string bytes, text;  // the text of row 1
    std::uint8_t attr;        // of its first cell
  };
  // Three kinds of input: codes cut off by the end of the file, codes with a wrong digit in one
  // place, and introducers on their own. All their bytes must come out as characters. The
  // exception is "@X1F" before a ^Z, a complete code that only changes the colour in force, so no
  // character appears and the first cell keeps 0x07.
  const std::vector<Case> cases = {
      {PcBoardCodes, "ab@X1", "ab@X1", 0x07},
      {PcBoardCodes, "@X", "@X", 0x07},
      {PcBoardCodes, "@XG1@X1G@X 1", "@XG1@X1G@X 1", 0x07},
      {PcBoardCodes, "@CLS", "@CLS", 0x07},
      {PcBoardCodes, "@X1F\x1a", "", 0x07},  // the ^Z is the end mark, not a digit
      {WildcatCodes, "@1F", "@1F", 0x07},
      {WildcatCodes, "@1G@@@@", "@1G@@@@", 0x07},
      {CtrlACodes, "ab\x01", "ab\x01", 0x07},
      {CtrlACodes, "\x01", "\x01", 0x07},
      {CtrlACodes, "\x01\x01\x01", "\x01\x01\x01", 0x07},
      {CtrlACodes, "\x01" "8\x01" "9", "\x01" "8\x01" "9", 0x07},
      {PipeCodes, "|2", "|2", 0x07},
      {PipeCodes, "|", "|", 0x07},
      {PipeCodes, "|A1|1A||", "|A1|1A||", 0x07},
      {WwivHeartCodes, "x\x03", "x\x03", 0x07},
      {WwivHeartCodes, "\x03\x03", "\x03\x03", 0x07},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Show(c.bytes));
    const Document doc = ReadAs(c.codes, c.bytes);
    std::string text;
    for (Cell cell : doc.Row(1)) text += static_cast<char>(cell.ch);
    // On a blank row find_last_not_of returns npos, and adding 1 wraps it to 0, so the text
    // becomes empty. The case that expects no text relies on this.
    EXPECT_EQ(Show(text.substr(0, text.find_last_not_of(' ') + 1)), Show(c.text));
    EXPECT_EQ(doc.At(1, 1).attr, c.attr);
  }
  // Files of nothing but codes leave a blank screen in the last colour.
  const std::vector<std::pair<CodesOf, std::string>> onlyCodes = {
      {PcBoardCodes, "@X1F@X00@X2E@XFF@CLS@@X4A"},
      {WildcatCodes, "@1F@@2E@@CLS@@4A@"},
      {CtrlACodes, "\x01H\x01R\x01L\x01" "4\x01N\x01" "2\x01W\x01H\x01Y"},
      {PipeCodes, "|15|17|CL|10|20"},
      {WwivHeartCodes, "\x03" "4\x03" "1\f\x03" "2"},
  };
  for (const auto& [codes, bytes] : onlyCodes) {
    SCOPED_TRACE(Show(bytes));
    ScreenEnd end;
    const Document doc = ReadAs(codes, bytes, &end);
    EXPECT_EQ(doc.Rows(), 23);
    // ASSERT ends the test at the first cell that is not blank, instead of reporting up to 23 * 80
    // of them.
    for (int y = 1; y <= doc.Rows(); ++y)
      for (Cell cell : doc.Row(y)) ASSERT_EQ(cell.ch, ' ');
    EXPECT_EQ(end.cursorX, 1);
    EXPECT_EQ(end.cursorY, 1);
    // Each string ends in a colour other than the start one, so this fails if its last codes were
    // ignored. The Ctrl-A string, for example, is back at 0x07 after N, then 2 gives 0x27, W keeps
    // that, H gives 0x2F and Y gives 0x2E.
    EXPECT_NE(end.attr, CodedStartAttr);
  }
}

// The table's coded rows are the five formats, each with its own codes and the reader and writer
// over them; no other row has codes.
TEST(CodedReadTest, TheTablesCodedRowsAreTheFiveFormats) {
  // Names are collected in table order, so moving a coded row in the table fails the comparison as
  // much as adding or removing one.
  std::vector<std::string> coded;
  for (const ScreenFormat& format : ScreenFormats())
    if (format.codes) coded.emplace_back(format.name);
  EXPECT_EQ(coded, (std::vector<std::string>{"pcboard", "wildcat", "ctrla", "pipe", "wwiv"}));
  // The formats are listed in two tables, this one and ScreenFormats(). The loop ties them
  // together by name, so a reader or writer changed in one table only is caught here.
  for (const CodedFormat& format : CodedFormats) {
    SCOPED_TRACE(format.name);
    const ScreenFormat* row = FormatNamed(format.name);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->codes, format.codes);
    EXPECT_EQ(row->write, format.writer);
    EXPECT_EQ(row->carries.colours, Colours::Package);
  }
}

// ---- Writing: cells in, codes out ----

struct WriteCase {
  const char* what;
  std::vector<Put> puts;
  Rect rect;
  SaveAction action;
  std::string want;
};

// Left, top, right and bottom, counted from 1 and inclusive: Rect{5, 1, 6, 1} is the two cells of
// "ab". The full width lets the cases show which blanks at a row's end are left out.
const Rect Row1{1, 1, 80, 1};
const Rect Rows12{1, 1, 80, 2};

// Writes every case and compares the bytes.
void ExpectWrites(ScreenWriter writer, const std::vector<WriteCase>& cases) {
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The last argument has to be given here because a call through a ScreenWriter has no default
    // arguments; the direct calls to WriteCtrlA further down leave it out.
    const WriteResult written = writer(DrawingOf(c.puts), c.rect, c.action, {});
    EXPECT_TRUE(written.Ok());
    EXPECT_EQ(Show(written.bytes), Show(c.want));
  }
}

TEST(CodedWriteTest, PcBoard) {
  // A blank shows only its background, so a blank in 0x07 between two letters in 0x0C costs no
  // code. A blank in 0x00 after 0x1F does need a black background, but @X00 would be read as the
  // command to remember the colour, so @X01 stands in for it. After column 80 the reader wraps by
  // itself, and a CR LF there would add an empty row.
  ExpectWrites(WritePcBoard, {
      {"a code where the colour changes", {{1, 1, "Hi ", 0x1F}, {4, 1, "X", 0x0C}}, Row1, None, "@X1FHi @X0CX\r\n"},
      {"light grey on black needs none", {{1, 1, "abc", 0x07}}, Row1, None, "abc\r\n"},
      {"a blank needs only its background", {{1, 1, "A", 0x0C}, {2, 1, " ", 0x07}, {3, 1, "B", 0x0C}}, Row1, None, "@X0CA B\r\n"},
      {"a blank in black on black goes in a colour that says it", {{1, 1, "A", 0x1F}, {2, 1, " ", 0x00}, {3, 1, "B", 0x1F}},
       Row1, None, "@X1FA@X01 @X1FB\r\n"},
      {"clear screen and home both clear", {{1, 1, "x", 0x07}}, Row1, Clear, "@CLS@x\r\n"},
      {"home", {{1, 1, "x", 0x07}}, Row1, Home, "@CLS@x\r\n"},
      {"coloured blanks at a row's end are written", {{1, 1, "A", 0x07}, {2, 1, "   ", 0x40}, {1, 2, "b", 0x07}}, Rows12,
       None, "A@X40   \r\n@X07b\r\n"},
      {"black blanks at a row's end are not", {{1, 1, "A", 0x07}, {2, 1, "   ", 0x0F}}, Row1, None, "A\r\n"},
      {"a row reaching column 80 has no line end", {{1, 1, std::string(80, 'x'), 0x07}, {1, 2, "y", 0x07}}, Rows12, None,
       std::string(80, 'x') + "y\r\n"},
      {"an @ that is no code, and macros", {{1, 1, "me@bbs @USER@ @X1G @CLS", 0x07}}, Row1, None, "me@bbs @USER@ @X1G @CLS\r\n"},
      {"an area right of column 1", {{5, 1, "ab", 0x1F}}, Rect{5, 1, 6, 1}, None, "@X1Fab\r\n"},
  });
}

TEST(CodedWriteTest, Wildcat) {
  // Unlike the format above, 00 and FF are written as they are, since they read back as ordinary
  // colours.
  ExpectWrites(WriteWildcat, {
      {"a code where the colour changes", {{1, 1, "Hi ", 0x1F}, {4, 1, "X", 0x0C}}, Row1, None, "@1F@Hi @0C@X\r\n"},
      {"black on black and blinking white on grey", {{1, 1, "a", 0x00}, {2, 1, "b", 0xFF}}, Row1, None, "@00@a@FF@b\r\n"},
      {"clear screen", {{1, 1, "x", 0x07}}, Row1, Clear, "@CLS@x\r\n"},
      {"a PCBoard code is text here", {{1, 1, "@X1F", 0x07}}, Row1, None, "@X1F\r\n"},
  });
}

TEST(CodedWriteTest, CtrlA) {
  const std::string a = "\x01";
  ExpectWrites(WriteCtrlA, {
      {"intensity, then the foreground", {{1, 1, "Hi", 0x0C}}, Row1, None, a + "H" + a + "RHi\r\n"},
      {"back from bright needs N", {{1, 1, "A", 0x0C}, {2, 1, "B", 0x04}}, Row1, None, a + "H" + a + "RA" + a + "N" + a + "RB\r\n"},
      {"N alone where it is the shortest", {{1, 1, "A", 0x1F}, {2, 1, "B", 0x07}}, Row1, None,
       a + "H" + a + "4A" + a + "NB\r\n"},
      {"a foreground and an ANSI-order background", {{1, 1, "A", 0x17}, {2, 1, "B", 0x71}}, Row1, None,
       a + "4A" + a + "B" + a + "7B\r\n"},
      {"blink, intensity, colours", {{1, 1, "x", 0xCE}}, Row1, None, a + "I" + a + "H" + a + "Y" + a + "1x\r\n"},
      {"clear screen", {{1, 1, "x", 0x07}}, Row1, Clear, a + "Lx\r\n"},
      {"a ^A that would read as a code is escaped", {{1, 1, "\x01R\x01" "a", 0x07}}, Row1, None, a + "AR" + a + "Aa\r\n"},
      {"a ^A before anything else stays itself", {{1, 1, "\x01P\x01.\x01", 0x07}}, Row1, None, a + "P" + a + "." + a + "\r\n"},
      {"a ^A before a colour code stays itself", {{1, 1, "\x01", 0x07}, {2, 1, "x", 0x0C}}, Row1, None,
       a + a + "H" + a + "Rx\r\n"},
  });
}

TEST(CodedWriteTest, Pipe) {
  // Each half of the attribute has its own code, and the background number is 16 plus the colour:
  // 0x1C is |12 and |17, 0xC1 is |01 and |28. A blank in 0x17 after 0x0C gets only |17, so the
  // foreground 12 is still in force and B needs just |16.
  ExpectWrites(WritePipe, {
      {"a foreground", {{1, 1, "Hi", 0x0F}}, Row1, None, "|15Hi\r\n"},
      {"both halves", {{1, 1, "A", 0x1C}, {2, 1, "B", 0xC1}}, Row1, None, "|12|17A|01|28B\r\n"},
      {"a blank takes the colour needing the fewest codes", {{1, 1, "A", 0x0C}, {2, 1, " ", 0x17}, {3, 1, "B", 0x0C}}, Row1,
       None, "|12A|17 |16B\r\n"},
      {"clear screen", {{1, 1, "x", 0x07}}, Row1, Clear, "|CLx\r\n"},
      {"a pipe that is no code", {{1, 1, "a|b |9 |32 || |cl", 0x07}}, Row1, None, "a|b |9 |32 || |cl\r\n"},
  });
}

TEST(CodedWriteTest, WwivHearts) {
  const std::string h = "\x03";
  // A blank may use any table colour with the right background. The blank in 0x10 gets digit 4,
  // 0x1F, the one entry on blue, and the blank in 0x00 stays in 0x0E, whose background is black
  // already.
  ExpectWrites(WriteWwiv, {
      {"the colours of the table", {{1, 1, "A", 0x0B}, {2, 1, "B", 0x1F}, {3, 1, "C", 0x07}}, Row1, None,
       h + "1A" + h + "4B" + h + "0C\r\n"},
      {"a blank on blue", {{1, 1, "A", 0x07}, {2, 1, " ", 0x10}, {3, 1, "B", 0x07}}, Row1, None, "A" + h + "4 " + h + "0B\r\n"},
      {"a blank on black in any colour", {{1, 1, "A", 0x0E}, {2, 1, " ", 0x00}, {3, 1, "B", 0x0E}}, Row1, None,
       h + "2A B\r\n"},
      {"clear screen is the form feed", {{1, 1, "x", 0x07}}, Row1, Clear, "\fx\r\n"},
  });
}

// ---- Refusals ----

TEST(CodedWriteTest, CellsAFormatCannotSayAreRefusedAtTheFirstOfThem) {
  struct Case {
    const char* what;
    ScreenWriter writer;
    std::vector<Put> puts;
    // Where text reads as a code, the cell expected is the one with the code's first character: in
    // "see @X1F here" that is the @ in column 5.
    UnwritableCell want;
    Rect rect = {1, 1, 80, 23};
  };
  // Cells are taken row by row, so a code on row 1 is reported before a bad colour on row 2. In
  // the case "@1F" followed by an @ in 0x0E, the @ that opens the colour change already completes
  // "@1F@", so a change of colour inside the text does not prevent the clash. The last case fills
  // its only row to column 80, which leaves no line end after the ^Z and makes it the final byte.
  const std::vector<Case> cases = {
      {"PCBoard: black on black", WritePcBoard, {{1, 1, "ok", 0x1E}, {3, 2, "x", 0x00}}, {3, 2, Why::Colour}},
      {"PCBoard: blinking bright white on light grey", WritePcBoard, {{5, 3, "x", 0xFF}}, {5, 3, Why::Colour}},
      {"PCBoard: text that reads as a colour code", WritePcBoard, {{1, 1, "see @X1F here", 0x07}}, {5, 1, Why::ReadsAsCode}},
      {"PCBoard: text that reads as @CLS@", WritePcBoard, {{1, 2, "type @CLS@", 0x07}}, {6, 2, Why::ReadsAsCode}},
      {"PCBoard: the first of two", WritePcBoard, {{1, 1, "@X1F", 0x07}, {1, 2, "x", 0x00}}, {1, 1, Why::ReadsAsCode}},
      {"PCBoard: a tab character", WritePcBoard, {{1, 1, "a\tb", 0x07}}, {2, 1, Why::Character}},
      {"Wildcat!: text that reads as a code", WriteWildcat, {{2, 1, "@0F@", 0x07}}, {2, 1, Why::ReadsAsCode}},
      {"Wildcat!: text that ends on a code's @", WriteWildcat, {{1, 1, "@1F", 0x07}, {4, 1, "@", 0x0E}},
       {1, 1, Why::ReadsAsCode}},
      {"pipe: text that reads as a code", WritePipe, {{1, 1, "ab|07", 0x07}}, {3, 1, Why::ReadsAsCode}},
      {"pipe: text that reads as |CL", WritePipe, {{1, 1, "|CL", 0x4F}}, {1, 1, Why::ReadsAsCode}},
      {"pipe: a line feed character", WritePipe, {{7, 2, "\n", 0x07}}, {7, 2, Why::Character}},
      {"Ctrl-A: a carriage return character", WriteCtrlA, {{1, 1, "\r", 0x07}}, {1, 1, Why::Character}},
      {"Ctrl-A: a form feed character", WriteCtrlA, {{1, 1, "a\f", 0x07}}, {2, 1, Why::Character}},
      {"WWIV: a colour outside the table", WriteWwiv, {{1, 1, "ok", 0x0B}, {4, 1, "x", 0x4E}}, {4, 1, Why::Colour}},
      {"WWIV: blink", WriteWwiv, {{1, 1, "x", 0x87}}, {1, 1, Why::Colour}},
      {"WWIV: a blank on red", WriteWwiv, {{1, 1, "a", 0x07}, {2, 1, " ", 0x40}, {3, 1, "b", 0x07}}, {2, 1, Why::Colour}},
      {"WWIV: a heart", WriteWwiv, {{1, 3, "I \x03 BBSes", 0x07}}, {3, 3, Why::Character}},
      {"a ^Z as the very last byte", WritePipe, {{1, 1, std::string(79, 'a') + "\x1a", 0x07}}, {80, 1, Why::Character}, Row1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WriteResult written = c.writer(DrawingOf(c.puts, 23), c.rect, None, {});
    // An ASSERT, because refused is dereferenced below and is set only when the write was refused.
    ASSERT_FALSE(written.Ok());
    EXPECT_EQ(written.bytes, "") << "a refusal writes nothing";
    EXPECT_EQ(written.refused->x, c.want.x);
    EXPECT_EQ(written.refused->y, c.want.y);
    EXPECT_EQ(static_cast<int>(written.refused->why), static_cast<int>(c.want.why));
  }
  // A ^Z that is not the last byte is a character like any other.
  EXPECT_TRUE(WritePipe(DrawingOf({{1, 1, "\x1a", 0x07}}), Row1, None).Ok());
}

TEST(CodedWriteTest, AFullLastRowAtTheRowLimitIsRefused) {
  // Only one cell of the last row is filled, so this drawing can still be written, but without the
  // closing line end: that would make the reader scroll and lose row 1.
  Document doc(Document::MaxRows, Cell{' ', 0x07});
  doc.Put(1, Document::MaxRows, Cell{'z', 0x07});
  const Rect all = doc.Bounds();
  const WriteResult ok = WriteCtrlA(doc, all, None);
  ASSERT_TRUE(ok.Ok());
  EXPECT_EQ(ok.bytes.substr(ok.bytes.size() - 3), "\r\nz") << "no line end after the last possible row";
  Document back = ReadAs(CtrlACodes, ok.bytes);
  EXPECT_EQ(FirstDifference(doc, back), std::nullopt);
  // Now the last row is filled to column 80, where the reader's cursor would wrap past the last
  // possible row. The refusal names that cell, with the limit as its reason.
  for (int x = 1; x <= 80; ++x) doc.Put(x, Document::MaxRows, Cell{'z', 0x07});
  const WriteResult full = WriteCtrlA(doc, all, None);
  ASSERT_FALSE(full.Ok());
  EXPECT_EQ(*full.refused, (UnwritableCell{80, Document::MaxRows, Why::Limit}));
}

// ---- Round trips ----

// A random drawing: rows of any length with blanks, any character and any colour, or only those
// the lists allow; and rows below the screen's 23.
Document RandomDrawing(unsigned seed, int rows, std::string_view chars, std::span<const std::uint8_t> attrs) {
  std::mt19937 rng(seed);
  Document doc(rows, Cell{' ', CodedStartAttr});
  for (int y = 1; y <= rows; ++y) {
    // 0 to 80, so both empty rows and rows that reach column 80 and have no line end can occur.
    const int length = static_cast<int>(rng() % 81);
    for (int x = 1; x <= length; ++x) {
      // About one cell in four is a blank, and it gets a random colour like the others. Writers
      // may put a blank in another colour with the same background, so the comparison after
      // reading must not count a blank's foreground.
      const std::uint8_t ch = rng() % 4 == 0 ? ' ' : static_cast<std::uint8_t>(chars[rng() % chars.size()]);
      doc.Put(x, y, Cell{ch, attrs[rng() % attrs.size()]});
    }
  }
  return doc;
}

// Every character but the ones some format keeps for its codes or no reader takes as a character.
std::string SafeCharacters() {
  std::string chars;
  // The counter is an int because an eight-bit one would never reach 256. The view leaves out the
  // literal's closing zero, so character 0 is kept, and 256 less the 9 listed leaves 247
  // characters.
  for (int c = 0; c < 256; ++c)
    if (std::string_view("\x01\x03\t\n\f\r@|\x1a").find(static_cast<char>(c)) == std::string_view::npos)
      chars += static_cast<char>(c);
  return chars;
}

TEST(CodedRoundTripTest, EverySaveReadsBackTheSameCells) {
  std::vector<std::uint8_t> every(256), pcboard, wwiv = {0x07, 0x0B, 0x0E, 0x05, 0x1F, 0x02, 0x0C, 0x09, 0x06, 0x03};
  for (int a = 0; a < 256; ++a) every[a] = static_cast<std::uint8_t>(a);
  // Runs from 1 to 254, leaving out 0x00 and 0xFF, which this format reads as remembering and
  // restoring the colour. The ten values for the last format are its digits 0 to 9 in order.
  for (int a = 1; a < 255; ++a) pcboard.push_back(static_cast<std::uint8_t>(a));
  const std::string chars = SafeCharacters();
  struct Case {
    const CodedFormat& format;
    std::span<const std::uint8_t> attrs;
  };
  // Colours are matched to formats by position in CodedFormats. If that table is reordered, these
  // pairs must follow, or a writer gets colours it refuses.
  const Case cases[] = {{CodedFormats[0], pcboard}, {CodedFormats[1], every}, {CodedFormats[2], every},
                        {CodedFormats[3], every}, {CodedFormats[4], wwiv}};
  for (const Case& c : cases) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
      // Seeds 4, 8, 12, 16 and 20 give 60 rows, so each format also goes through rows that the
      // reader has to add below row 23.
      const int rows = seed % 4 == 0 ? 60 : 23;  // some drawings taller than the screen
      SCOPED_TRACE(std::string(c.format.name) + " seed " + std::to_string(seed));
      const Document doc = RandomDrawing(seed, rows, chars, c.attrs);
      for (SaveAction action : {None, Clear}) {
        const WriteResult written = c.format.writer(doc, doc.Bounds(), action, {});
        // The message is evaluated only when the assertion fails, which is when refused holds a
        // cell.
        ASSERT_TRUE(written.Ok()) << "cell " << written.refused->x << "," << written.refused->y;
        EXPECT_EQ(FirstDifference(doc, ReadAs(c.format.codes, written.bytes)), std::nullopt);
      }
    }
  }
}

// Drawings that test the writers' edges: full rows, coloured blanks at the ends of rows above and
// below row 23, empty rows at the end, blanks whose own colour a format cannot say.
TEST(CodedRoundTripTest, FullRowsColouredBlanksAndTallDrawings) {
  // Rows 32 to 40 are left blank and serve as the empty rows at the end.
  Document doc(40, Cell{' ', 0x07});
  auto put = [&doc](int x, int y, std::string_view text, std::uint8_t attr) {
    for (std::size_t i = 0; i < text.size(); ++i)
      doc.Put(x + static_cast<int>(i), y, Cell{static_cast<std::uint8_t>(text[i]), attr});
  };
  put(1, 1, std::string(80, '\xDB'), 0x1F);
  put(1, 2, "next", 0x07);
  put(1, 3, "blue tail", 0x07);
  // The nine letters of "blue tail" and 71 blanks make exactly 80 columns, so the tail has to be
  // written in full and the row has no line end. Row 22 is built the same way.
  put(10, 3, std::string(71, ' '), 0x10);
  put(1, 22, "on row 22", 0x1F);
  put(10, 22, std::string(71, ' '), 0x1F);  // the colour in force at the end of row 22 is blue
  put(1, 24, "row 24 on black", 0x07);       // added in blue, so its black blanks must be written
  put(1, 25, "x", 0x1F);
  put(1, 26, std::string(80, ' '), 0x1F);  // a whole row of blue blanks, added in blue
  put(1, 30, std::string(80, 'f'), 0x0E);  // a full row below the screen
  put(1, 31, std::string(80, ' '), 0x00);  // black on black blanks
  for (const CodedFormat& format : CodedFormats) {
    if (std::string_view(format.name) == "wwiv") continue;  // its few colours are tested apart
    SCOPED_TRACE(format.name);
    const WriteResult written = format.writer(doc, doc.Bounds(), None, {});
    ASSERT_TRUE(written.Ok()) << "cell " << written.refused->x << "," << written.refused->y;
    EXPECT_EQ(FirstDifference(doc, ReadAs(format.codes, written.bytes)), std::nullopt);
  }
}

// Text that looks like codes, in the formats with an escape for it.
TEST(CodedRoundTripTest, EscapedTextReadsBackAsText) {
  // On row 1 the ^A before R, H, n and A would read as codes and must be escaped, while those
  // before another ^A, a P or the line end stay as they are. On row 2 the ^A and the 4 share a
  // colour, so no code comes between them and they would read as a blue background.
  Document doc = DrawingOf({{1, 1, "\x01R\x01H\x01n\x01\x01" "A\x01P\x01", 0x07}, {1, 2, "\x01", 0x1C}, {2, 2, "4", 0x1C}},
                           23);
  const WriteResult written = WriteCtrlA(doc, doc.Bounds(), None);
  ASSERT_TRUE(written.Ok());
  EXPECT_EQ(FirstDifference(doc, ReadAs(CtrlACodes, written.bytes)), std::nullopt);
}

// ---- Detection ----

TEST(DetectCodedFormatTest, AFileWhoseOnlyColourChangesAreOneFormatsCodes) {
  constexpr CodesOf Usual = nullptr;  // no package's codes: the usual reading
  struct Case {
    const char* what;
    std::string bytes;
    CodesOf want;
  };
  // One format is found only when its colour codes are in the file and no other format's are.
  // Clear codes and macros do not count as colours, and ANSI or Avatar sequences rule a format
  // out, even a mere cursor move such as ESC[10;1H.
  const std::vector<Case> cases = {
      {"PCBoard", "@X1FWelcome @USER@!\r\n@X07Bye", PcBoardCodes},
      {"Wildcat!", "@CLS@@1F@Welcome@07@", WildcatCodes},
      {"Ctrl-A", "\x01n\x01hWelcome\x01p", CtrlACodes},
      {"pipe", "|CL|15Welcome |09back", PipeCodes},
      {"WWIV", "\x03" "1Welcome\x03" "0\r\n", WwivHeartCodes},
      {"a ^Z end mark after the codes", "|15Welcome\x1a", PipeCodes},
      {"plain text", "Welcome to the board\r\n", Usual},
      {"clear codes alone are no colours", "@CLS@Welcome", Usual},
      {"macros alone are no colours", "@USER@ |UH", Usual},
      {"ANSI colours with pipe codes", "\x1b[1;37m|15Welcome", Usual},
      {"ANSI cursor moves with PCBoard codes", "\x1b[10;1H@X1FWelcome", Usual},
      {"Avatar colours with heart codes", "\x16\x01\x1f\x03" "1Welcome", Usual},
      {"two formats' codes", "@X1FWelcome |15back", Usual},
      {"Wildcat! and PCBoard codes", "@X1FWelcome @1F@back", Usual},
      {"pipe and Ctrl-A codes", "\x01hWelcome|07", Usual},
      {"an empty file", "", Usual},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ": " + Show(c.bytes));
    // A view of the case's own bytes, without a copy; the empty file gives a span of length 0.
    const std::span data(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size());
    const ScreenFormat* found = DetectCodedFormat(data);
    // A null result counts as the usual reading, and so would a table row without codes.
    EXPECT_EQ(found ? found->codes : nullptr, c.want);
  }
}

}  // namespace
