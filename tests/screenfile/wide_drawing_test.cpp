// A drawing wider than the screen (160 columns) through every format: each row ends at the
// drawing's width, the record says the width, the files read back whole at it, and ansilove (as
// the record tells it) draws the saved ANSI as it draws the original.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screenfile/ansilove_peer.h"
#include "screenfile/formats.h"
#include "screenfile/sauce.h"
#include "screenfile/save_targets.h"
#include "screenfile/screen_file.h"
#include "screenfile/writer_fixture.h"
#include "support/temp_dir.h"

namespace {

constexpr int Wide = 160;

std::span<const std::uint8_t> AsBytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Rows of every kind a wide row can be: full to column 160, ending past column 80, ending exactly
// at 80, coloured blanks up to the last column, a lone character in the last column.
Document WideDrawing() {
  std::string full;
  for (int x = 0; x < Wide; ++x) full += static_cast<char>('A' + x % 26);
  return DrawingOf({{1, 1, full, 0x1E},
                    {1, 2, std::string(100, 'b'), 0x07},
                    {1, 3, std::string(80, 'c'), 0x4F},
                    {140, 4, std::string(21, ' '), 0x20},
                    {Wide, 5, "E", 0x0C}},
                   23, Wide);
}

// A SAUCE record as the standard lays it out, after the ^Z, for data of the given data type (1
// character), file type and width.
std::string SauceOf(int fileType, int width, int rows, std::size_t fileSize, int dataType = 1) {
  const auto word = [](int v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)}; };
  std::string r = "\x1aSAUCE00" + std::string(35 + 20 + 20, ' ') + "20270101";
  r += word(static_cast<int>(fileSize & 0xFFFF)) + word(static_cast<int>(fileSize >> 16));
  r += static_cast<char>(dataType);
  r += static_cast<char>(fileType);
  r += word(width) + word(rows) + word(0) + word(0);
  r += std::string(2, '\0') + std::string(22, '\0');
  return r;
}

// Every writer ends a row that reaches column 160 without a line end, and every other row with
// one; the rows of 80 and 100 cells are not full rows in a drawing 160 wide, and the row of
// coloured blanks is full where the writer keeps colours (plain text has none).
TEST(WideDrawingTest, EachRowEndsAtTheDrawingsWidth) {
  const Document drawing = WideDrawing();
  const Rect whole = DrawingExtent(drawing);
  EXPECT_EQ(whole, (Rect{1, 1, Wide, 5}));
  std::string plain;
  for (int x = 1; x <= Wide; ++x) plain += static_cast<char>(drawing.At(x, 1).ch);
  plain += std::string(100, 'b') + "\r\n" + std::string(80, 'c') + "\r\n\r\n" + std::string(Wide - 1, ' ') + "E";
  EXPECT_EQ(Show(WritePlainText(drawing, whole, SaveAction::None).bytes), Show(plain));
  struct Case {
    const char* name;
    ScreenWriter writer;
  };
  const Case cases[] = {{"ans", WriteAnsi},   {"avt", WriteAvatar},    {"pas", WritePascalSource},
                        {"pcboard", WritePcBoard}, {"wildcat", WriteWildcat}, {"pipe", WritePipe}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = c.writer(drawing, whole, SaveAction::None, {}).bytes;
    const std::string lineEnd = std::string(c.name) == "pas" ? "AvStrLn(" : "\r\n";
    std::size_t ends = 0;
    for (std::size_t at = bytes.find(lineEnd); at != std::string::npos; at = bytes.find(lineEnd, at + 1)) ++ends;
    EXPECT_EQ(ends, 2u) << Show(bytes);  // after rows 2 and 3; the others reach column 160
  }
}

// A drawing other than 80 columns wide saves with a record that says its width, even without one
// of its own; the formats without records stay without.
TEST(WideDrawingTest, TheRecordSaysTheWidth) {
  const Document drawing = WideDrawing();
  const Rect whole = DrawingExtent(drawing);
  for (const char* name : {"ans", "avt", "asc"}) {
    SCOPED_TRACE(name);
    const std::string bytes = WriteScreen(*FormatNamed(name), drawing, whole, SaveAction::None, {}, "20270103").bytes;
    const SauceSplit split = SplitSauce(AsBytes(bytes));
    ASSERT_TRUE(split.record);
    EXPECT_EQ(split.record->tInfo1, Wide);
    EXPECT_EQ(split.record->tInfo2, 5);
    EXPECT_EQ(split.record->dataType, 1);
    EXPECT_EQ(split.record->fileType, FormatNamed(name)->sauce.fileType);
    EXPECT_EQ(split.record->date, "20270103");
  }
  for (const char* name : {"pas", "pcboard", "wwiv"}) {
    SCOPED_TRACE(name);
    const std::string bytes = WriteScreen(*FormatNamed(name), drawing, whole, SaveAction::None, {}, "20270103").bytes;
    EXPECT_EQ(bytes.find("SAUCE00"), std::string::npos);
  }
  // A part of the drawing saved with a record is as wide as the part: its full rows end without a
  // line end, so that a reader of the record's width shows them as they were.
  const WriteResult part = WriteScreen(*FormatNamed("asc"), drawing, Rect{1, 2, 40, 3}, SaveAction::None, {}, "x");
  ASSERT_TRUE(part.Ok());
  const SauceSplit split = SplitSauce(AsBytes(part.bytes));
  ASSERT_TRUE(split.record);
  EXPECT_EQ(split.record->tInfo1, 40);
  EXPECT_EQ(part.bytes.substr(0, split.dataLength), std::string(40, 'b') + std::string(40, 'c'));
}

// What a 160-column file must load as: its 160 columns, each row whole (the interpreter wraps
// at the drawing's width).
TEST(WideDrawingTest, SavedFilesReadBackWholeAtTheirWidth) {
  const Document drawing = WideDrawing();
  for (const char* name : {"ans", "avt", "asc"}) {
    SCOPED_TRACE(name);
    const std::string bytes =
        WriteScreen(*FormatNamed(name), drawing, DrawingExtent(drawing), SaveAction::None, {}, "x").bytes;
    Document back;
    ReadScreen(AsBytes(bytes), std::string("back.") + name, back);
    ASSERT_EQ(back.Cols(), Wide);
    for (int y = 1; y <= 5; ++y)
      for (int x = 1; x <= Wide; ++x) {
        const Cell want = drawing.At(x, y), got = back.At(x, y);
        if (want.ch != got.ch || (std::string(name) != "asc" && want.ch != ' ' && want.attr != got.attr))
          FAIL() << x << "," << y << ": " << int(want.ch) << "/" << int(want.attr) << " came back as " << int(got.ch)
                 << "/" << int(got.attr);
      }
  }
}

// The record's width is the drawing's when a file is read, before any byte of it is drawn.
TEST(WideDrawingTest, ALoadTakesTheRecordsWidth) {
  const std::string data = "wide";
  struct Case {
    const char* what;
    std::string bytes;
    int cols;
  };
  const Case cases[] = {
      {"ANSi, 160", data + SauceOf(1, 160, 1, data.size()), 160},
      {"ASCII, 1", data + SauceOf(0, 1, 1, data.size()), 1},
      {"ANSiMation, 132", data + SauceOf(2, 132, 1, data.size()), 132},
      {"Avatar, 1000", data + SauceOf(5, 1000, 1, data.size()), 1000},
      {"no width", data + SauceOf(1, 0, 1, data.size()), 80},
      {"past the limit", data + SauceOf(1, 1001, 1, data.size()), 80},
      {"another file type (RIPscript)", data + SauceOf(3, 160, 1, data.size()), 80},
      {"binary text (DataType 5)", data + SauceOf(1, 160, 1, data.size(), 5), 80},
      {"no record", data, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Document doc(Document::MinRows, Cell{' ', 7}, 300);  // a wider drawing before the load
    ReadScreen(AsBytes(c.bytes), "wide.ans", doc);
    EXPECT_EQ(doc.Cols(), c.cols);
    EXPECT_EQ(doc.At(1, 1).ch, 'w');
  }
}

// ansilove, told by the record (-S), draws the written ANSI exactly as Velmor's picture of the
// drawing, 1,280 pixels wide; and the written ANSI of a loaded 160-column file as it draws the
// file itself.
TEST(WideDrawingTest, AnsiloveDrawsTheSavedAnsiAsTheOriginal) {
  TempDir dir;
  const Document drawing = WideDrawing();
  const ScreenFormat& ans = *FormatNamed("ans");
  dir.Write("saved.ans", WriteScreen(ans, drawing, DrawingExtent(drawing), SaveAction::None, {}, "x").bytes);
  const std::optional<RgbPicture> peer = AnsiloveRgbAsRecorded(dir.File("saved.ans"), dir.path());
  ASSERT_TRUE(peer) << "ansilove failed";
  const std::optional<RgbPicture> ours = DecodePng(WritePng(drawing, DrawingExtent(drawing), SaveAction::None).bytes);
  ASSERT_TRUE(ours);
  EXPECT_EQ(ours->width, 1280);
  ASSERT_EQ(peer->width, ours->width);
  ASSERT_EQ(peer->height, ours->height);
  EXPECT_EQ(peer->pixels, ours->pixels);

  // The original: rows written by hand, the full ones without line ends, and its record.
  std::string original = "\x1b[0;1;33;44m" + std::string(Wide, '#') + "\x1b[0m" + std::string(120, '-') + "\r\n" +
                         "\x1b[" + std::to_string(150) + "C\x1b[31mX\r\n" + std::string(Wide, '=');
  original += SauceOf(1, Wide, 4, original.size());
  dir.Write("original.ans", original);
  Document loaded;
  const ScreenRead read = ReadScreen(AsBytes(original), "original.ans", loaded);
  ASSERT_EQ(loaded.Cols(), Wide);
  dir.Write("resaved.ans", WriteScreen(ans, loaded, DrawingExtent(loaded), SaveAction::None, read.info, "x").bytes);
  const std::optional<RgbPicture> before = AnsiloveRgbAsRecorded(dir.File("original.ans"), dir.path());
  const std::optional<RgbPicture> after = AnsiloveRgbAsRecorded(dir.File("resaved.ans"), dir.path());
  ASSERT_TRUE(before && after);
  EXPECT_EQ(before->width, 1280);
  ASSERT_EQ(after->width, before->width);
  ASSERT_EQ(after->height, before->height);
  EXPECT_EQ(after->pixels, before->pixels);
}

}  // namespace
