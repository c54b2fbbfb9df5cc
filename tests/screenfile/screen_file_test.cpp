// Reading a screen file's bytes (the end of the screen data, the SAUCE record, line ends, back
// quotes, the dialect by record and name) and writing a drawing with its record: bytes in, cells
// and record out; cells and record in, bytes out, and the bytes back in.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "screenfile/coded_reader.h"
#include "screenfile/formats.h"
#include "screenfile/sauce.h"
#include "screenfile/save_targets.h"
#include "screenfile/screen_file.h"
#include "screenfile/writer_fixture.h"

namespace {

const std::string Esc = "\x1b";

std::span<const std::uint8_t> AsBytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The formats the interpreter reads back (the BBS code formats have round trips of their own; the
// exports are never read back).
std::vector<ScreenFormat> InterpretedFormats() {
  std::vector<ScreenFormat> formats;
  for (const ScreenFormat& format : ScreenFormats())
    if (!format.codes && !format.IsExport()) formats.push_back(format);
  return formats;
}

// A text field of the record: cut or padded to its length.
std::string Field(std::string text, std::size_t length, char pad = ' ') {
  text.resize(length, pad);
  return text;
}

std::string Word(int v) { return Bytes({v & 0xFF, (v >> 8) & 0xFF}); }

// The 128 bytes of a record, laid out here field by field as the SAUCE standard gives them
// (not through the program's own writer).
struct RecordBytes {
  std::string version = "00";
  std::string title = "Title", author = "Author", group = "Group", date = "19960326";
  std::uint32_t fileSize = 0;
  int dataType = 1, fileType = 1, tInfo1 = 80, tInfo2 = 25, comments = 0, flags = 0;
  std::string font = "IBM VGA";

  std::string Bytes() const {
    std::string r = "SAUCE" + version + Field(title, 35) + Field(author, 20) + Field(group, 20) + Field(date, 8);
    r += Word(static_cast<int>(fileSize & 0xFFFF)) + Word(static_cast<int>(fileSize >> 16));
    r += static_cast<char>(dataType);
    r += static_cast<char>(fileType);
    r += Word(tInfo1) + Word(tInfo2) + Word(0) + Word(0);
    r += static_cast<char>(comments);
    r += static_cast<char>(flags);
    r += Field(font, 22, '\0');
    return r;
  }
};

// A comment block of the given lines.
std::string CommentBlock(const std::vector<std::string>& lines) {
  std::string b = "COMNT";
  for (const std::string& l : lines) b += Field(l, 64);
  return b;
}

struct Reading {
  Document doc;
  ScreenRead read;
  std::string Row(int y) const {
    std::string s;
    for (int x = 1; x <= doc.Cols(); ++x) s += static_cast<char>(doc.At(x, y).ch);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
};

Reading ReadBytes(const std::string& bytes, const std::string& name = "screen.ans") {
  Reading r;
  r.read = ReadScreen(AsBytes(bytes), name, r.doc);
  return r;
}

// ---- Bytes in, cells and record out ----

struct ReadCase {
  const char* what;
  std::string name;
  std::string bytes;
  std::function<void(const Reading&)> check;
};

void RunCases(const std::vector<ReadCase>& cases) {
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ": " + Show(c.bytes.substr(0, 60)));
    c.check(ReadBytes(c.bytes, c.name));
  }
}

TEST(ReadScreenTest, TheScreenDataEndsAtTheEndOfFileByteBeforeTheRecord) {
  const std::string record = RecordBytes{}.Bytes();
  RunCases({
      {"a ^Z and a record: the record is kept, not drawn", "a.ans", "AB\x1a" + record,
       [](const Reading& r) {
         EXPECT_EQ(r.Row(1), "AB");
         EXPECT_EQ(r.doc.Rows(), ViewRows);
         ASSERT_TRUE(r.read.info.sauce);
         EXPECT_EQ(r.read.info.sauce->title, "Title");
         EXPECT_EQ(r.read.dataLength, 2u);
       }},
      {"a ^Z as the very last byte ends the data", "a.ans", "AB\x1a",
       [](const Reading& r) {
         EXPECT_EQ(r.Row(1), "AB");
         EXPECT_FALSE(r.read.info.sauce);
       }},
      {"a ^Z inside the data is the glyph 26", "a.ans", "A\x1a" "B", [](const Reading& r) { EXPECT_EQ(r.Row(1), "A\x1a" "B"); }},
      {"a ^Z that neither a record nor the end follows stays a character", "a.ans", "A\x1a\r\nB",
       [](const Reading& r) {
         EXPECT_EQ(r.Row(1), "A\x1a");
         EXPECT_EQ(r.Row(2), "B");
       }},
      {"two ^Z before the record: the first is a character", "a.ans", "A\x1a\x1a" + record,
       [](const Reading& r) {
         EXPECT_EQ(r.Row(1), "A\x1a");
         EXPECT_TRUE(r.read.info.sauce);
       }},
      {"a record without a ^Z before it", "a.ans", "AB" + record,
       [](const Reading& r) {
         EXPECT_EQ(r.Row(1), "AB");
         EXPECT_TRUE(r.read.info.sauce);
       }},
      {"a record whose bytes would act (a form feed in its size) acts on nothing", "a.ans",
       "AB\x1a" + RecordBytes{.fileSize = 0x0C0C}.Bytes(),
       [](const Reading& r) {
         EXPECT_EQ(r.Row(1), "AB");
         EXPECT_EQ(r.read.info.sauce->fileSize, 0x0C0Cu);
       }},
  });
}

// A ^Z that "SAUCE" or "COMNT" follows ends the screen data whatever comes after it, as an
// archive that cut the record short leaves it; any other ^Z stays a character.
TEST(ReadScreenTest, AZAndSauceOrComntEndTheDataEvenWhenTheRecordIsCutShort) {
  const std::string cut = RecordBytes{.title = "500 Nations"}.Bytes().substr(0, 60);
  RunCases({
      {"a record cut short after the ^Z", "a.ans", "\x1b[1;31mART\r\nROW\x1a" + cut,
       [](const Reading& r) {
         EXPECT_EQ(r.Row(1), "ART");
         EXPECT_EQ(r.Row(2), "ROW");
         EXPECT_EQ(r.Row(3), "");
         EXPECT_FALSE(r.read.info.sauce);
         EXPECT_EQ(r.read.dataLength, 15u);
       }},
      {"a comment block cut short", "a.ans", "AB\x1a" "COMNTfirst comm",
       [](const Reading& r) {
         EXPECT_EQ(r.Row(1), "AB");
         EXPECT_EQ(r.read.dataLength, 2u);
       }},
      {"only the letters of the ID", "a.ans", "AB\x1aSAUCE", [](const Reading& r) { EXPECT_EQ(r.Row(1), "AB"); }},
      {"the first such ^Z ends it, before a whole record further on", "a.ans", "AB\x1aSAUCE\r\nCD\x1a" + RecordBytes{}.Bytes(),
       [](const Reading& r) {
         EXPECT_EQ(r.Row(1), "AB");
         EXPECT_EQ(r.Row(2), "");
         EXPECT_TRUE(r.read.info.sauce) << "the valid record is still read";
       }},
      {"a ^Z before other letters is a character", "a.ans", "A\x1a" "SAUCY\x1a" "sauce\x1a" "COMN",
       [](const Reading& r) { EXPECT_EQ(r.Row(1), "A\x1a" "SAUCY\x1a" "sauce\x1a" "COMN"); }},
      {"SAUCE without a ^Z before it is text", "a.ans", "SAUCE00 cut", [](const Reading& r) { EXPECT_EQ(r.Row(1), "SAUCE00 cut"); }},
  });
}

TEST(ReadScreenTest, TheRecordsFieldsAndCommentsAsLaidOut) {
  RecordBytes fields{.title = "New users", .author = "SteZotEhiC/sTYLe", .group = "Style '96", .fileSize = 514,
                     .fileType = 1, .tInfo1 = 80, .tInfo2 = 6, .comments = 2, .flags = 0x13, .font = "Amiga Topaz 2"};
  const Reading r = ReadBytes("X\x1a" + CommentBlock({"first line", std::string(64, 'c')}) + fields.Bytes());
  ASSERT_TRUE(r.read.info.sauce);
  const SauceRecord& s = *r.read.info.sauce;
  EXPECT_EQ(s.title, "New users");
  EXPECT_EQ(s.author, "SteZotEhiC/sTYLe");
  EXPECT_EQ(s.group, "Style '96");
  EXPECT_EQ(s.date, "19960326");
  EXPECT_EQ(s.fileSize, 514u);
  EXPECT_EQ(s.dataType, 1);
  EXPECT_EQ(s.fileType, 1);
  EXPECT_EQ(s.tInfo1, 80);
  EXPECT_EQ(s.tInfo2, 6);
  EXPECT_EQ(s.flags, 0x13);
  EXPECT_EQ(s.fontName, "Amiga Topaz 2");
  EXPECT_EQ(s.comments, (std::vector<std::string>{"first line", std::string(64, 'c')}));
  EXPECT_TRUE(r.read.info.iceColors) << "flag bit 0";
  EXPECT_EQ(r.Row(1), "X") << "the comment block is no screen data";
  EXPECT_EQ(r.read.dataLength, 1u);
}

// Records that are not what they say, and files that are hardly more than a record: every one
// loads, reading nothing outside the file (the sanitizers watch).
TEST(ReadScreenTest, BadRecordsLoadWithoutReadingOutsideTheFile) {
  RunCases({
      {"a record of another version (01) is not read, and is no picture either", "a.ans",
       "AB\x1a" + RecordBytes{.version = "01"}.Bytes(),
       [](const Reading& r) {
         EXPECT_FALSE(r.read.info.sauce);
         EXPECT_EQ(r.Row(1), "AB");
         EXPECT_EQ(r.Row(2), "");
         EXPECT_EQ(r.read.dataLength, 2u);
       }},
      {"a wrong FileSize does not matter", "a.ans", "AB\x1a" + RecordBytes{.fileSize = 99999}.Bytes(),
       [](const Reading& r) {
         EXPECT_EQ(r.Row(1), "AB");
         EXPECT_EQ(r.read.info.sauce->fileSize, 99999u);
       }},
      {"a FileSize past the file's end", "a.ans", "AB\x1a" + RecordBytes{.fileSize = 0xFFFFFFFF}.Bytes(),
       [](const Reading& r) { EXPECT_EQ(r.Row(1), "AB"); }},
      {"a comment count past the file's start: the record is kept without comments", "a.ans",
       "AB\x1a" + RecordBytes{.comments = 255}.Bytes(),
       [](const Reading& r) {
         EXPECT_EQ(r.Row(1), "AB");
         ASSERT_TRUE(r.read.info.sauce);
         EXPECT_TRUE(r.read.info.sauce->comments.empty());
       }},
      {"a comment count without the COMNT block: the bytes before the record are screen data", "a.ans",
       std::string(70, 'x') + "\x1a" + RecordBytes{.comments = 1}.Bytes(),
       [](const Reading& r) {
         EXPECT_EQ(r.Row(1), std::string(70, 'x'));
         EXPECT_TRUE(r.read.info.sauce->comments.empty());
       }},
      {"NUL padding and bytes above 127 in the texts", "a.ans",
       "A\x1a" + RecordBytes{.title = std::string("Art\0\0\0x", 7), .author = "\xb0\xb1\xb2  "}.Bytes(),
       [](const Reading& r) {
         EXPECT_EQ(r.read.info.sauce->title, "Art") << "up to the first NUL";
         EXPECT_EQ(r.read.info.sauce->author, "\xb0\xb1\xb2");
       }},
      {"a ^Z at byte 0 and a record: an empty drawing with its record", "a.ans", "\x1a" + RecordBytes{}.Bytes(),
       [](const Reading& r) {
         EXPECT_EQ(r.Row(1), "");
         EXPECT_TRUE(r.read.info.sauce);
         EXPECT_EQ(r.read.dataLength, 0u);
       }},
      {"a file that is only a record", "a.ans", RecordBytes{}.Bytes(),
       [](const Reading& r) {
         EXPECT_EQ(r.Row(1), "");
         EXPECT_TRUE(r.read.info.sauce);
       }},
      {"a file that is only a comment block and a record", "a.ans", CommentBlock({"c"}) + RecordBytes{.comments = 1}.Bytes(),
       [](const Reading& r) {
         EXPECT_EQ(r.Row(1), "");
         EXPECT_EQ(r.read.info.sauce->comments, std::vector<std::string>{"c"});
       }},
      {"a lone ^Z", "a.ans", "\x1a", [](const Reading& r) { EXPECT_EQ(r.Row(1), ""); }},
      {"the record's first 127 bytes: no record, and no picture", "a.ans", "\x1a" + RecordBytes{}.Bytes().substr(0, 127),
       [](const Reading& r) {
         EXPECT_FALSE(r.read.info.sauce);
         EXPECT_EQ(r.Row(1), "");
         EXPECT_EQ(r.read.dataLength, 0u);
       }},
      {"nothing at all", "a.ans", "", [](const Reading& r) { EXPECT_EQ(r.doc.Rows(), ViewRows); }},
  });
}

TEST(ReadScreenTest, LineEndsBackQuotesAndTheStartingColour) {
  RunCases({
      {"a file without CR: each LF is a line end", "a.ans", "ab\ncd\n",
       [](const Reading& r) {
         EXPECT_EQ(r.Row(1), "ab");
         EXPECT_EQ(r.Row(2), "cd");
         EXPECT_EQ(r.doc.Rows(), ViewRows);
         EXPECT_EQ(r.read.cursorX, 1);
         EXPECT_EQ(r.read.cursorY, 3);
       }},
      {"a file with a CR anywhere: LF keeps the column", "a.ans", "a\r\nb\nc",
       [](const Reading& r) {
         EXPECT_EQ(r.Row(2), "b");
         EXPECT_EQ(r.Row(3), " c");
       }},
      {"a CR in the record does not count", "a.ans", "a\nb\x1a" + RecordBytes{.title = "x\ry"}.Bytes(),
       [](const Reading& r) { EXPECT_EQ(r.Row(2), "b"); }},
      {"without ESC, a back quote before [ is ESC", "a.ans", "`[1;31mR`x`",
       [](const Reading& r) {
         EXPECT_EQ(r.doc.At(1, 1), (Cell{'R', 0x0C}));
         EXPECT_EQ(r.Row(1), "R`x`");
       }},
      {"with an ESC anywhere, back quotes are characters", "a.ans", "`[31mR\x1b[0m",
       [](const Reading& r) { EXPECT_EQ(r.Row(1), "`[31mR"); }},
      {"ANSI starts in light grey, and its blanks too", "a.ans", "A",
       [](const Reading& r) {
         EXPECT_EQ(r.doc.At(1, 1), (Cell{'A', 0x07}));
         EXPECT_EQ(r.doc.At(2, 1), (Cell{' ', 0x07}));
         EXPECT_EQ(r.read.attr, 0x07);
       }},
      {"Avatar starts in cyan", "a.avt", "A", [](const Reading& r) { EXPECT_EQ(r.doc.At(1, 1), (Cell{'A', 0x03})); }},
      {"the combined reading starts in cyan", "a.mec", "A", [](const Reading& r) { EXPECT_EQ(r.doc.At(1, 1), (Cell{'A', 0x03})); }},
      {"a form feed in ANSI resets to light grey", "a.ans", "\x1b[44mx\fA",
       [](const Reading& r) { EXPECT_EQ(r.doc.At(1, 1), (Cell{'A', 0x07})); }},
  });
}

TEST(ReadScreenTest, TheDialectByRecordAndByName) {
  // ^V^A 1Eh A: an Avatar colour, or four characters to an ANSI terminal.
  const std::string avatar = "\x16\x01\x1e" "A";
  const auto readAsAnsi = [](const Reading& r) {
    EXPECT_EQ(r.read.reader, ReadAnsiScreen);
    EXPECT_EQ(r.Row(1), "\x16\x01\x1e" "A");
  };
  const auto readAsAvatar = [](const Reading& r) {
    EXPECT_EQ(r.read.reader, ReadAvatarScreen);
    EXPECT_EQ(r.doc.At(1, 1), (Cell{'A', 0x1E}));
  };
  const auto readCombined = [](const Reading& r) {
    EXPECT_EQ(r.read.reader, ReadCombinedScreen);
    EXPECT_EQ(r.doc.At(1, 1), (Cell{'A', 0x1E}));
  };
  std::vector<ReadCase> cases;
  for (const char* name : {"a.ans", "A.ANS", "a.asc", "a.TXT", "a.nfo", "FILE_ID.DIZ"}) cases.push_back({"ANSI by name", name, avatar, readAsAnsi});
  for (const char* name : {"a.avt", "A.AVT", "welcome.bbs", "WELCOME.BBS"}) cases.push_back({"Avatar by name", name, avatar, readAsAvatar});
  for (const char* name : {"a.mec", "noext", "a.pas", "dir.ans/x", "a.an"}) cases.push_back({"the original reading", name, avatar, readCombined});
  const std::string ansiRecord = "\x1a" + RecordBytes{.fileType = 1}.Bytes();
  const std::string asciiRecord = "\x1a" + RecordBytes{.fileType = 0}.Bytes();
  const std::string avatarRecord = "\x1a" + RecordBytes{.fileType = 5}.Bytes();
  const std::string otherRecord = "\x1a" + RecordBytes{.dataType = 5, .fileType = 1}.Bytes();
  cases.push_back({"an ANSi record wins over an Avatar name", "a.avt", avatar + ansiRecord, readAsAnsi});
  cases.push_back({"an ASCII record wins over the original reading", "a.mec", avatar + asciiRecord, readAsAnsi});
  cases.push_back({"an Avatar record wins over an ANSI name", "a.ans", avatar + avatarRecord, readAsAvatar});
  cases.push_back({"a record of another data type leaves it to the name", "a.avt", avatar + otherRecord, readAsAvatar});
  RunCases(cases);
}

// ---- A drawing with its record written, and read back ----

ScreenInfo InfoWithRecord() {
  ScreenInfo info;
  SauceRecord r;
  r.title = "Velmor";
  r.author = "Ann";
  r.group = "Board";
  r.date = "19940101";
  r.fileSize = 1;
  r.dataType = 5;
  r.fileType = 9;
  r.tInfo1 = 160;
  r.tInfo2 = 99;
  r.flags = 0x12;  // 8-pixel letter spacing off, aspect bits: kept as they are
  r.fontName = "IBM VGA";
  r.comments = {"one", "two"};
  info.sauce = r;
  return info;
}

TEST(WriteScreenTest, TheRecordFollowsTheDataWithExactFieldsForEachFormat) {
  const Document drawing = DrawingOf({{1, 1, "Hi", 0x1F}, {1, 3, "there", 0x07}});
  const Rect area{1, 1, 40, 3};
  struct Case {
    const char* format;
    int fileType;
  };
  for (const Case c : {Case{"ans", 1}, Case{"avt", 5}, Case{"asc", 0}}) {
    SCOPED_TRACE(c.format);
    const ScreenFormat& format = *FormatNamed(c.format);
    const std::string plain = format.write(drawing, area, SaveAction::None, {}).bytes;
    ScreenInfo info = InfoWithRecord();
    const std::string bytes = WriteScreen(format, drawing, area, SaveAction::None, info, "20261224").bytes;
    ASSERT_EQ(bytes.size(), plain.size() + 1 + 5 + 2 * 64 + 128);
    EXPECT_EQ(bytes.substr(0, plain.size()), plain);
    EXPECT_EQ(bytes[plain.size()], '\x1a');
    EXPECT_EQ(bytes.substr(plain.size() + 1, 5 + 2 * 64), CommentBlock({"one", "two"}));
    RecordBytes want{.title = "Velmor", .author = "Ann", .group = "Board", .date = "20261224",
                     .fileSize = static_cast<std::uint32_t>(plain.size()), .dataType = 1, .fileType = c.fileType,
                     .tInfo1 = 40, .tInfo2 = 3, .comments = 2, .flags = 0x12, .font = "IBM VGA"};
    EXPECT_EQ(Show(bytes.substr(bytes.size() - 128)), Show(want.Bytes()));

    // Read back: the cells and the record as written.
    const Reading back = ReadBytes(bytes, std::string("back.") + c.format);
    EXPECT_EQ(back.Row(3), "there");
    ASSERT_TRUE(back.read.info.sauce);
    EXPECT_EQ(back.read.info.sauce->title, "Velmor");
    EXPECT_EQ(back.read.info.sauce->comments, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(back.read.info.sauce->fileSize, plain.size());
    EXPECT_EQ(back.read.dataLength, plain.size());
  }
}

TEST(WriteScreenTest, WithoutARecordNothingFollowsTheData) {
  const Document drawing = DrawingOf({{1, 1, "Hi", 0x1F}});
  for (const ScreenFormat& format : ScreenFormats()) {
    if (format.IsExport()) continue;  // written by their exporters, never with a record
    SCOPED_TRACE(format.name);
    const std::string bytes = WriteScreen(format, drawing, Rect{1, 1, 80, 2}, SaveAction::None, ScreenInfo{}, "20261224").bytes;
    EXPECT_EQ(bytes, format.write(drawing, Rect{1, 1, 80, 2}, SaveAction::None, {}).bytes);
    EXPECT_EQ(bytes.find('\x1a'), std::string::npos);
  }
  // Pascal source carries no record even when the drawing has one.
  const std::string pas = WriteScreen(*FormatNamed("pas"), drawing, Rect{1, 1, 80, 2}, SaveAction::None, InfoWithRecord(), "x").bytes;
  EXPECT_EQ(pas.find("SAUCE"), std::string::npos);
}

// A name whose content decides its reading (.BBS, .MSG, .ASC) gets a file that its own format's
// reader reads back: a coded file without codes gets its start colour's code, and a file whose
// text would read as another package's codes is refused at the cell where they begin.
TEST(WriteScreenTest, ANameLeftToTheContentReadsBackInItsOwnFormat) {
  struct Case {
    const char* name;
    const char* format;
    std::vector<Put> drawing;
    std::string startsWith;  // empty: refused
    int refusedX;
    ScreenReader readBy;
  };
  const std::string smiley(1, '\x01');
  const Case cases[] = {
      {"GREY.BBS", "wildcat", {{1, 1, "Hello", 0x07}}, "@07@Hello", 0, ReadWildcat},
      {"GREY.MSG", "ctrla", {{1, 1, "Hello", 0x07}}, "\x01WHello", 0, ReadCtrlA},
      {"RED.BBS", "wildcat", {{1, 1, "Hello", 0x04}}, "@04@Hello", 0, ReadWildcat},
      {"GREY.PCB", "pcboard", {{1, 1, "Hello", 0x07}}, "Hello", 0, ReadPcBoard},
      {"PIPE.BBS", "wildcat", {{1, 1, "ab", 0x04}, {3, 1, "|07", 0x07}}, "", 3, ReadWildcat},
      {"SMILE.ASC", "asc", {{1, 1, "x" + smiley + "Hi", 0x07}}, "", 2, ReadAnsiScreen},
      {"SMILE.TXT", "asc", {{1, 1, "x" + smiley + "Hi", 0x07}}, "x" + smiley + "Hi", 0, ReadAnsiScreen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Document drawing = DrawingOf(c.drawing);
    const WriteResult written =
        WriteScreen(*FormatNamed(c.format), drawing, Rect{1, 1, 80, 1}, SaveAction::None, ScreenInfo{}, "x", c.name);
    if (c.startsWith.empty()) {
      ASSERT_FALSE(written.Ok());
      EXPECT_EQ(*written.refused, (UnwritableCell{c.refusedX, 1, UnwritableCell::Why::ReadsAsCode}));
      continue;
    }
    ASSERT_TRUE(written.Ok()) << written.refused->x;
    EXPECT_EQ(Show(written.bytes.substr(0, c.startsWith.size())), Show(c.startsWith));
    const Reading back = ReadBytes(written.bytes, c.name);
    EXPECT_EQ(back.read.reader, c.readBy);
    for (int x = 1; x <= drawing.Cols(); ++x)
      if (drawing.At(x, 1).ch != ' ') {
        EXPECT_EQ(back.doc.At(x, 1), drawing.At(x, 1)) << x;
      }
  }
  // With a record, which says how the file is read, the plain text keeps its smiley.
  const WriteResult recorded = WriteScreen(*FormatNamed("asc"), DrawingOf({{1, 1, "x" + smiley + "Hi", 0x07}}),
                                           Rect{1, 1, 80, 1}, SaveAction::None, InfoWithRecord(), "x", "SMILE.ASC");
  ASSERT_TRUE(recorded.Ok());
  EXPECT_EQ(ReadBytes(recorded.bytes, "SMILE.ASC").Row(1), "x" + smiley + "Hi");
}

TEST(WriteScreenTest, IceColoursAreSaidInEveryFormatThatCan) {
  const Document drawing = DrawingOf({{1, 1, " x ", 0x9F}});
  ScreenInfo ice;
  ice.iceColors = true;
  const auto write = [&](const char* name, const ScreenInfo& info) {
    return WriteScreen(*FormatNamed(name), drawing, Rect{1, 1, 80, 1}, SaveAction::None, info, "20261224").bytes;
  };
  EXPECT_EQ(write("ans", ice).substr(0, 6), Esc + "[?33h");
  EXPECT_NE(write("pas", ice).find("  Begin\r\n  AvStr('" + Esc + "[?33h');\r\n"), std::string::npos);
  EXPECT_EQ(write("avt", ice), write("avt", ScreenInfo{})) << "Avatar says it only in a record";
  // Read back, the ANSI file is in iCE colours again; with a record the flag says it too.
  EXPECT_TRUE(ReadBytes(write("ans", ice)).read.info.iceColors);
  ScreenInfo iceRecord = InfoWithRecord();
  iceRecord.iceColors = true;
  for (const char* name : {"ans", "avt", "asc"}) {
    SCOPED_TRACE(name);
    const Reading back = ReadBytes(write(name, iceRecord), std::string("b.") + name);
    EXPECT_TRUE(back.read.info.iceColors);
    EXPECT_EQ(back.read.info.sauce->flags, 0x13);
  }
  ScreenInfo blinking = InfoWithRecord();
  blinking.sauce->flags = 0x13;
  EXPECT_EQ(ReadBytes(write("avt", blinking), "b.avt").read.info.sauce->flags, 0x12) << "the flag follows the drawing";
}

// ---- Round trips: cells in, bytes out, bytes back in, the same cells ----

// What a cell shows: a blank only its background (and bit 7, a bright background in iCE colours).
bool ShowsTheSame(Cell a, Cell b, bool colours) {
  if (a.ch != b.ch) return false;
  if (!colours) return true;
  return a.ch == ' ' ? (a.attr & 0xF0) == (b.attr & 0xF0) : a.attr == b.attr;
}

// The bytes a Pascal-source screen sends when its procedure runs: the texts of its AvStr and
// AvStrLn lines, with the line ends AvStrLn adds.
std::string SentByPascal(const std::string& source) {
  std::string sent;
  for (std::size_t pos = 0; (pos = source.find("  AvStr", pos)) != std::string::npos;) {
    const bool line = source.compare(pos, 9, "  AvStrLn") == 0;
    std::size_t i = source.find('(', pos) + 1;
    const std::size_t end = source.find(");\r\n", i);
    while (i < end) {
      if (source[i] == '#') {
        std::size_t j = i + 1;
        while (std::isdigit(static_cast<unsigned char>(source[j]))) ++j;
        sent += static_cast<char>(std::stoi(source.substr(i + 1, j - i - 1)));
        i = j;
      } else {  // a quoted text, '' standing for '
        for (++i; !(source[i] == '\'' && source[i + 1] != '\''); ++i) {
          sent += source[i];
          if (source[i] == '\'') ++i;
        }
        ++i;
      }
    }
    if (line) sent += "\r\n";
    pos = end;
  }
  return sent;
}

// What the format wrote of a drawing saved as BACK with its extension, read back; the refusal
// instead when the save refused.
struct ReadBackResult {
  Document back;
  std::optional<UnwritableCell> refused;
};
ReadBackResult ReadBack(const ScreenFormat& format, const Document& drawing) {
  const std::string name = "BACK" + std::string(format.extensions.front());
  const WriteResult written = WriteScreen(format, drawing, drawing.Bounds(), SaveAction::None, ScreenInfo{}, "x", name);
  ReadBackResult r;
  if (!written.Ok()) {
    r.refused = written.refused;
    return r;
  }
  if (format.name == "pas") {
    // What the procedure sends goes to a caller's ANSI terminal.
    r.back = Document(ViewRows, Cell{' ', 0x07});
    TermInterpreter terminal(r.back, {}, {}, TermOptions{TermDialect::Ansi});
    terminal.Write(SentByPascal(written.bytes));
    terminal.Finish();
  } else {
    ReadScreen(AsBytes(written.bytes), name, r.back);
  }
  return r;
}

// Every cell of the drawing comes back showing the same. A plain-text drawing whose text holds a
// BBS package's colour code may be refused instead (a .ASC file is read by its content), at a cell
// where such a code begins; true when it was.
bool ExpectRoundTrip(const ScreenFormat& format, const Document& drawing, bool mayReadAsCodes = false) {
  const ReadBackResult r = ReadBack(format, drawing);
  if (r.refused) {
    EXPECT_TRUE(mayReadAsCodes) << "refused at " << r.refused->x << "," << r.refused->y;
    EXPECT_EQ(r.refused->why, UnwritableCell::Why::ReadsAsCode);
    const std::uint8_t ch = drawing.At(r.refused->x, r.refused->y).ch;
    EXPECT_TRUE(ch == 1 || ch == 3 || ch == '@' || ch == '|') << "no code begins with " << int(ch);
    return true;
  }
  const Document& back = r.back;
  EXPECT_EQ(back.Rows(), drawing.Rows());
  EXPECT_EQ(back.Cols(), drawing.Cols());
  if (back.Rows() != drawing.Rows() || back.Cols() != drawing.Cols()) return false;
  int wrong = 0;
  for (int y = 1; y <= drawing.Rows(); ++y)
    for (int x = 1; x <= drawing.Cols(); ++x)
      if (!ShowsTheSame(drawing.At(x, y), back.At(x, y), format.name != "asc") && wrong++ == 0)
        ADD_FAILURE() << "first difference at " << x << "," << y << ": " << int(drawing.At(x, y).ch) << "/"
                      << int(drawing.At(x, y).attr) << " came back as " << int(back.At(x, y).ch) << "/"
                      << int(back.At(x, y).attr);
  EXPECT_EQ(wrong, 0);
  return false;
}

TEST(RoundTripTest, FullRowsColouredBlanksAndAwkwardAttributesComeBackInEveryFormat) {
  const Document drawing = DrawingOf({
      {1, 1, std::string(80, 'F'), 0x1E},             // a full row
      {1, 2, "short", 0x07},                          // the row after it
      {1, 3, std::string(80, ' '), 0x40},             // a full row of coloured blanks
      {1, 4, "text", 0x0F}, {5, 4, "      ", 0x20},   // coloured blanks at a row's end
      {1, 5, "sixteen", 0x10}, {9, 5, "[quote", 0x60},  // attributes 16 and 96 (the DLE and the back quote)
      {1, 6, "blink", 0x8C}, {7, 6, "   ", 0xF0},     // bit 7: blinking, or a bright background in iCE colours
      {1, 7, "a`[b", 0x07},                           // a back quote before [ in the text
      {1, 23, std::string(79, '-') + "|", 0x03},      // the last row full
  });
  for (const ScreenFormat& format : InterpretedFormats()) {
    SCOPED_TRACE(format.name);
    if (format.name == "asc") continue;  // plain text keeps no colours and cannot keep a back quote before [
    ExpectRoundTrip(format, drawing);
  }
  SCOPED_TRACE("asc");
  ExpectRoundTrip(*FormatNamed("asc"), DrawingOf({{1, 1, std::string(80, 'F'), 0x1E}, {1, 2, "x", 0x07}}));
}

// Random drawings (a fixed seed) of the characters each format can carry: the control bytes a
// terminal acts on cannot be characters in a file (BEL, BS, TAB, LF, FF, CR and ESC in ANSI and
// Pascal source; BEL, BS, LF and CR in Avatar, which writes the others as runs of one). Some are
// wider or narrower than 80 columns: the formats whose record says the width bring those back.
TEST(RoundTripTest, RandomDrawingsComeBackInEveryFormat) {
  std::uint32_t seed = 20261224;
  const auto next = [&seed](std::uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  const auto carries = [](std::string_view format, int ch) {
    if (ch == 7 || ch == 8 || ch == 10 || ch == 13) return false;
    if (format == "avt") return true;
    if (ch == 9 || ch == 12 || ch == 27) return false;
    return !(format == "asc" && ch == '`');
  };
  for (const ScreenFormat& format : InterpretedFormats()) {
    int refused = 0;
    for (int round = 0; round < 20; ++round) {
      const bool recordsWidth = format.carries.width == WidthFrom::Record;
      const int cols = !recordsWidth || round % 4 != 0 ? DefaultDrawingCols : round % 8 == 0 ? 160 : 1 + static_cast<int>(next(79));
      SCOPED_TRACE(std::string(format.name) + " drawing " + std::to_string(round) + ", " + std::to_string(cols) + " columns");
      Document drawing(ViewRows + static_cast<int>(next(10)), Cell{' ', 0x03}, cols);
      for (int y = 1; y <= drawing.Rows(); ++y) {
        const int cells = next(3) == 0 ? cols : static_cast<int>(next(static_cast<std::uint32_t>(cols) + 1));
        for (int x = 1; x <= cells; ++x) {
          int ch;
          do ch = next(4) == 0 ? ' ' : static_cast<int>(next(256));
          while (!carries(format.name, ch));
          // A run now and then: the Avatar writer's repeats.
          const std::uint8_t attr = static_cast<std::uint8_t>(next(4) == 0 && x > 1 ? drawing.At(x - 1, y).attr : next(256));
          drawing.Put(x, y, Cell{static_cast<std::uint8_t>(ch), attr});
        }
      }
      // A glyph 26 as the very last byte of a file would end it: the one exception.
      Cell last = drawing.At(cols, drawing.Rows());
      if (last.ch == 26) drawing.Put(cols, drawing.Rows(), Cell{'z', last.attr});
      // A blank last row is one the file only reaches, which a load does not keep: the drawing ends
      // on a row with something to show.
      if (DrawingExtent(drawing).y2 < drawing.Rows()) drawing.Put(1, drawing.Rows(), Cell{'z', 0x07});
      refused += ExpectRoundTrip(format, drawing, format.name == "asc");
    }
    EXPECT_LT(refused, 20) << format.name << ": no drawing came back";
  }
}

}  // namespace
