// The exports against real peers: the PNG picture pixel for pixel against ansilove's own picture
// of the same ANSI bytes, and the text for today's terminals read by libvterm cell by cell.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "e2e/virtual_terminal.h"
#include "platform/base/cell.h"
#include "platform/base/colour.h"
#include "platform/base/cp437.h"
#include "screenfile/ansilove_library.h"
#include "screenfile/ansilove_peer.h"
#include "screenfile/formats.h"
#include "screenfile/save_targets.h"
#include "screenfile/screen_file.h"
#include "screenfile/terminal_peer.h"
#include "screenfile/writer_fixture.h"
#include "support/temp_dir.h"

namespace {

constexpr int GlyphWidth = 8, GlyphHeight = 16;

// A drawing of random characters (those given) in random colours, blanks common, rows of every
// length; a fixed seed.
Document RandomDrawing(unsigned seed, int rows, const std::vector<int>& characters, int cols = DefaultDrawingCols) {
  std::mt19937 rng(seed);
  std::vector<Put> puts;
  for (int y = 1; y <= rows; ++y) {
    const int length = static_cast<int>(rng() % static_cast<unsigned>(cols + 1));
    for (int x = 1; x <= length; ++x) {
      const int c = rng() % 4 == 0 ? ' ' : characters[rng() % characters.size()];
      puts.push_back({x, y, std::string(1, static_cast<char>(c)), static_cast<std::uint8_t>(rng() % 256)});
    }
  }
  return DrawingOf(puts, std::max(rows, Document::MinRows), cols);
}

// The drawing with every other cell in random exact colours (their nearest as the attribute,
// the palette cells between them kept); a fixed seed.
Document InExactColours(Document doc, unsigned seed) {
  std::mt19937 rng(seed);
  for (int y = 1; y <= doc.Rows(); ++y)
    for (Cell& c : doc.EditRow(y))
      if (rng() % 2 == 0) {
        const std::uint32_t fg = rng() & 0xFFFFFF, bg = rng() % 3 == 0 ? 0 : rng() & 0xFFFFFF;
        c = ExactCell(c.ch, fg, bg, NearestAttr(fg, bg, DefaultPalette, false));
      }
  return doc;
}

// Every character except the five libansilove acts on.
std::vector<int> PictureCharacters() {
  std::vector<int> cs;
  for (int c = 0; c < 256; ++c)
    if (c != 9 && c != 10 && c != 13 && c != 26 && c != 27) cs.push_back(c);
  return cs;
}

std::vector<int> AllCharacters() {
  std::vector<int> cs;
  for (int c = 0; c < 256; ++c) cs.push_back(c);
  return cs;
}

ScreenInfo Ice(bool on) {
  ScreenInfo info;
  info.iceColors = on;
  return info;
}

// The PNG export of drawings beside ansilove's picture of the very bytes Velmor's ANSI writer
// gives for them: the same pixels, 8 pixels a column of the drawing, 16 pixels a row down to the
// last row that holds a character or a coloured blank.
TEST(PngExportTest, ThePictureIsAnsilovesOwnPictureOfTheAnsiBytes) {
  struct Case {
    const char* what;
    Document drawing;
    bool ice;
    int rows;  // the picture's rows
  };
  const Case cases[] = {
      {"random colours, blinking", RandomDrawing(11, 23, PictureCharacters()), false, 23},
      {"random colours in iCE", RandomDrawing(12, 23, PictureCharacters()), true, 23},
      {"a tall drawing", RandomDrawing(13, 60, PictureCharacters()), false, 60},
      {"a full row, then a short one", DrawingOf({{1, 1, std::string(80, '\xdb'), 0x1E}, {1, 2, "x", 0x07}}), false, 2},
      {"coloured blanks at the end", DrawingOf({{1, 1, "top", 0x07}, {1, 30, "    ", 0xC0}}, 40), true, 30},
      {"exact colours among palette ones", InExactColours(RandomDrawing(14, 23, PictureCharacters()), 14), false, 23},
      {"exact colours in iCE", InExactColours(RandomDrawing(15, 23, PictureCharacters()), 15), true, 23},
      {"160 columns", RandomDrawing(14, 30, PictureCharacters(), 160), false, 30},
      {"160 columns, a full row, then one to column 81",
       DrawingOf({{1, 1, std::string(160, '\xdb'), 0x1E}, {1, 2, std::string(81, 'y'), 0x4F}}, 23, 160), true, 2},
      {"a narrow one", RandomDrawing(15, 23, PictureCharacters(), 17), true, 23},
  };
  TempDir dir;
  const ScreenFormat& png = *FormatNamed("png");
  const ScreenFormat& ans = *FormatNamed("ans");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Rect whole = DrawingExtent(c.drawing);
    const WriteResult written = WriteScreen(png, c.drawing, whole, SaveAction::None, Ice(c.ice), "20260101");
    ASSERT_TRUE(written.Ok()) << written.failure;
    const std::optional<RgbPicture> ours = DecodePng(written.bytes);
    ASSERT_TRUE(ours) << "not a PNG";
    EXPECT_EQ(ours->width, c.drawing.Cols() * GlyphWidth);
    EXPECT_EQ(ours->height, c.rows * GlyphHeight);

    dir.Write("same.ans", WriteScreen(ans, c.drawing, whole, SaveAction::None, Ice(c.ice), "20260101").bytes);
    const std::optional<RgbPicture> peer = AnsiloveRgb(dir.File("same.ans"), c.ice, dir.path(), false, c.drawing.Cols());
    ASSERT_TRUE(peer) << "ansilove failed";
    ASSERT_EQ(peer->width, ours->width);
    ASSERT_EQ(peer->height, ours->height);
    std::size_t differ = 0;
    for (std::size_t i = 0; i < ours->pixels.size(); ++i) differ += ours->pixels[i] != peer->pixels[i];
    EXPECT_EQ(differ, 0u) << "pixels that differ from ansilove's";
  }
}

// The colours are the VGA palette's, a bright background where iCE colours say bit 7 is one.
TEST(PngExportTest, BackgroundsAreTheVgaColoursAndBitSevenFollowsTheIceMode) {
  const Document drawing = DrawingOf({{1, 1, " ", 0x10}, {2, 1, " ", 0x90}, {3, 1, " ", 0x47}});
  struct Case {
    bool ice;
    std::uint32_t second;  // the second cell's background: blue, or bright blue in iCE colours
  };
  for (const Case c : {Case{false, VgaPalette[1]}, Case{true, VgaPalette[9]}}) {
    SCOPED_TRACE(c.ice ? "iCE" : "blink");
    const WriteResult written = WritePng(drawing, DrawingExtent(drawing), SaveAction::None, WriteStyle{c.ice});
    const std::optional<RgbPicture> p = DecodePng(written.bytes);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->At(4, 8), VgaPalette[1]);
    EXPECT_EQ(p->At(GlyphWidth + 4, 8), c.second);
    EXPECT_EQ(p->At(2 * GlyphWidth + 4, 8), VgaPalette[4]);
    EXPECT_EQ(p->At(3 * GlyphWidth + 4, 8), VgaPalette[0]);
  }
}

// The cells as libansilove's binary reader takes them, by the test's own reckoning: a row of the
// drawing's width (character, attribute) down to the drawing's last row; bit 7 only in iCE colours.
std::string BinaryForm(const Document& drawing, bool ice) {
  std::string cells;
  for (int y = 1; y <= DrawingExtent(drawing).y2; ++y)
    for (int x = 1; x <= drawing.Cols(); ++x) {
      const Cell c = drawing.At(x, y);
      const bool blankBlack = c.ch == ' ' && (c.attr & (ice ? 0xF0 : 0x70)) == 0;
      cells += static_cast<char>(c.ch);
      cells += static_cast<char>(blankBlack ? 0 : ice ? c.attr : c.attr & 0x7F);
    }
  return cells;
}

// Pixels that differ between two pictures of one size.
std::size_t Differing(const RgbPicture& a, const RgbPicture& b) {
  std::size_t differ = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) differ += a.pixels[i] != b.pixels[i];
  return differ;
}

// A drawing that holds a character libansilove's ANSI reader acts on (TAB, LF, CR, ^Z, ESC) is
// drawn whole from its cells by libansilove's binary reader, pixel for pixel as ansilove draws
// the same cells; and that reader draws a drawing the ANSI bytes carry exactly as they do, so the
// two ways give one picture.
TEST(PngExportTest, ADrawingTheAnsiBytesCannotCarryIsDrawnFromItsCells) {
  TempDir dir;
  std::vector<int> every = PictureCharacters();
  for (int ch : {9, 10, 13, 26, 27}) every.push_back(ch);
  struct Case {
    const char* what;
    Document drawing;
    bool ice;
  };
  const Case cases[] = {
      {"every character, blinking", RandomDrawing(31, 23, every), false},
      {"every character in iCE", RandomDrawing(32, 30, every), true},
      {"a ^Z in the middle", DrawingOf({{1, 1, "before\x1a after", 0x1F}, {1, 3, "below", 0x8E}}), false},
      {"no such character", RandomDrawing(33, 23, PictureCharacters()), true},  // the ANSI way, compared
      {"every character, 160 columns", RandomDrawing(34, 23, every, 160), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WriteResult written = WritePng(c.drawing, DrawingExtent(c.drawing), SaveAction::None, WriteStyle{c.ice});
    ASSERT_TRUE(written.Ok()) << written.failure;
    const std::optional<RgbPicture> ours = DecodePng(written.bytes);
    ASSERT_TRUE(ours);
    EXPECT_EQ(ours->width, c.drawing.Cols() * GlyphWidth);
    EXPECT_EQ(ours->height, DrawingExtent(c.drawing).y2 * GlyphHeight);
    dir.Write("cells.bin", BinaryForm(c.drawing, c.ice));
    const std::optional<RgbPicture> peer = AnsiloveRgb(dir.File("cells.bin"), c.ice, dir.path(), true, c.drawing.Cols());
    ASSERT_TRUE(peer) << "ansilove failed";
    ASSERT_EQ(peer->height, ours->height);
    EXPECT_EQ(Differing(*ours, *peer), 0u) << "pixels that differ from ansilove's";
  }
}

// libansilove is loaded for the first picture; where it is missing the export fails with a
// message naming the Debian package that brings it, and nothing else is written.
TEST(PngExportTest, WithoutLibansiloveTheFailureNamesItsPackage) {
  EXPECT_TRUE(AnsiloveLibrary().Loaded()) << AnsiloveLibrary().Failure();
  const AnsiloveLibrary missing("libansilove.so.0");
  EXPECT_FALSE(missing.Loaded());
  EXPECT_NE(missing.Failure().find("libansilove1"), std::string::npos) << missing.Failure();
  EXPECT_NE(missing.Failure().find("libansilove.so.0"), std::string::npos) << "the loader's reason: " << missing.Failure();
  EXPECT_EQ(missing.init, nullptr);
}

// The colour index a terminal shows for a PC colour, 0 to 15.
int TerminalIndex(int pcColor) { return AnsiIndex[pcColor & 7] + (pcColor & 8); }

// What libvterm shows of the text: every cell's character, its background, the foreground of a
// character that is not a blank, and blinking; the row's cells after the text blank black.
void ExpectTerminalShows(const Document& drawing, const std::string& text, const WriteStyle& style) {
  std::string asTtyGivesIt;  // a terminal's line discipline turns each LF into CR LF
  for (char c : text) asTtyGivesIt += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const int rows = DrawingExtent(drawing).y2;
  VirtualTerminal term(drawing.Cols(), rows + 1);
  term.Write(asTtyGivesIt);
  int wrong = 0;
  for (int y = 1; y <= rows; ++y)
    for (int x = 1; x <= drawing.Cols(); ++x) {
      const Cell c = drawing.At(x, y);
      const VirtualTerminal::CellView v = term.Cell(x, y);
      const bool bit7 = (c.attr & Attr::Blink) != 0, blinks = !c.exact && !style.iceColors && bit7;
      const int fore = c.attr & 0x0F, back = ((c.attr >> 4) & 7) | (style.iceColors && bit7 ? 8 : 0);
      const std::uint32_t foreRgb = ForegroundOf(c, DefaultPalette), backRgb = BackgroundOf(c, DefaultPalette, style.iceColors);
      std::string glyph;
      AppendUtf8(glyph, Cp437ToUnicode(c.ch));
      const std::string shown = v.text.empty() ? " " : v.text;
      bool ok = shown == glyph;
      if (style.colors == TextColors::Sixteen) {
        ok = ok && BgIndex(v.bg) == TerminalIndex(back);
        if (c.ch != ' ') ok = ok && FgIndex(v.fg) == TerminalIndex(fore) && v.blink == (!style.iceColors && bit7);
      } else if (style.colors == TextColors::TrueColor) {
        const bool blankBlack = c.ch == ' ' && backRgb == 0;
        ok = ok && (blankBlack ? (v.bg.isDefault || v.bg.Rgb() == 0) : v.bg.Rgb() == backRgb);
        if (c.ch != ' ') ok = ok && v.fg.Rgb() == foreRgb && v.blink == blinks;
      } else {
        ok = ok && v.fg.isDefault && v.bg.isDefault && !v.blink;
      }
      if (!ok && wrong++ < 3)
        ADD_FAILURE() << x << "," << y << ": character " << int(c.ch) << " attribute " << int(c.attr) << " shows '"
                      << v.text << "' fg " << v.fg.index << "/" << std::hex << v.fg.Rgb() << " bg " << std::dec
                      << v.bg.index << "/" << std::hex << v.bg.Rgb() << std::dec << " blink " << v.blink;
    }
  EXPECT_EQ(wrong, 0);
}

// The text fed to libvterm shows every cell of the drawing, every CP437 character included, in
// its colours, for each way of saying them and both meanings of bit 7.
TEST(Utf8ExportTest, ATerminalShowsTheDrawingCellForCell) {
  struct Case {
    const char* what;
    WriteStyle style;
  };
  const Case cases[] = {
      {"16 colours, blinking", {false, TextColors::Sixteen}},
      {"16 colours, iCE", {true, TextColors::Sixteen}},
      {"24-bit, blinking", {false, TextColors::TrueColor}},
      {"24-bit, iCE", {true, TextColors::TrueColor}},
      {"no colours", {false, TextColors::None}},
  };
  for (const Document& drawing : {RandomDrawing(21, 23, AllCharacters()), RandomDrawing(22, 23, AllCharacters(), 160),
                                  InExactColours(RandomDrawing(23, 23, AllCharacters()), 23)}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(drawing.Cols()) + " columns");
      const std::string text = WriteUtf8Text(drawing, DrawingExtent(drawing), SaveAction::None, c.style).bytes;
      ExpectTerminalShows(drawing, text, c.style);
    }
  }
}

// One line per row, each ending in a reset where it set a colour; nothing but SGR sequences and
// UTF-8 text (no control byte of the drawing reaches the terminal); no colours at all without them.
TEST(Utf8ExportTest, OneLinePerRowWithAResetAndNoControlBytes) {
  const Document drawing = DrawingOf({{1, 1, "\x01\x1b\x07\x1a", 0x4E}, {1, 2, "", 0x07}, {1, 3, std::string(80, 'x'), 0x1F}});
  const std::string text = WriteUtf8Text(drawing, DrawingExtent(drawing), SaveAction::None, {}).bytes;
  EXPECT_EQ(text,
            "\x1b[41;93m\xe2\x98\xba\xe2\x86\x90\xe2\x80\xa2\xe2\x86\x92\x1b[0m\n"
            "\n"
            "\x1b[44;97m" + std::string(80, 'x') + "\x1b[0m\n");
  const std::string plain = WriteUtf8Text(drawing, DrawingExtent(drawing), SaveAction::None, {false, TextColors::None}).bytes;
  EXPECT_EQ(plain, "\xe2\x98\xba\xe2\x86\x90\xe2\x80\xa2\xe2\x86\x92\n\n" + std::string(80, 'x') + "\n");
  const std::string exact = WriteUtf8Text(DrawingOf({{1, 1, "A", 0x9C}}), Rect{1, 1, 80, 1}, SaveAction::None, {true, TextColors::TrueColor}).bytes;
  EXPECT_EQ(exact, "\x1b[48;2;85;85;255;38;2;255;85;85mA\x1b[0m\n");
}

}  // namespace

