// XBin, BIN, ArtWorx ADF, iCE Draw IDF and TundraDraw files made by the test's own small encoders
// (every character and attribute, palettes and fonts of their own, XBin's four kinds of runs):
// each is read whole, written back in its own format, and drawn as a PNG that is ansilove's own
// picture of the original pixel for pixel; as ANSI where ANSI can hold it, the same picture again.
// Files cut short, with lying headers, runs past the end or bogus ids fail with a reason and
// leave the drawing as it was.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "screenfile/ansilove_peer.h"
#include "screenfile/cell_formats.h"
#include "screenfile/formats.h"
#include "screenfile/save_targets.h"
#include "screenfile/screen_file.h"
#include "support/temp_dir.h"

namespace {

constexpr std::size_t SauceLength = 128;

std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

void Word16(std::string& out, unsigned v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}

void Word32Big(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(v >> shift & 0xFF);
}

// What an encoder writes: cells cols wide, and the palette (6-bit levels) and font a file may carry.
struct Art {
  int cols = 80, rows = 25;
  std::vector<Cell> cells;
  std::string palette;  // 48 bytes of 6-bit levels, or empty
  std::string font;     // glyphs * height bytes, or empty
  int fontHeight = 16;
  bool fiveTwelve = false;
  bool ice = false;
  Cell At(int x, int y) const { return cells[static_cast<std::size_t>(y) * cols + x]; }
};

// Every character and every attribute: the first four rows in runs (equal cells, one character,
// one attribute, and none) eight cells long, the rest all different; the characters left out
// replaced by a full block.
Art AllCells(int cols, int rows, const std::vector<int>& leftOut = {}) {
  Art art;
  art.cols = cols;
  art.rows = rows;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < cols; ++x) {
      const int k = y * cols + x, chunk = x / 8;
      int ch = k % 256, attr = (k * 7 + 3) % 256;
      if (y == 0) ch = 176 + chunk % 3, attr = 0x10 + chunk;
      if (y == 1) ch = 'A' + chunk % 26;
      if (y == 2) attr = 0x4E ^ chunk;
      for (const int out : leftOut)
        if (ch == out) ch = 219;
      art.cells.push_back(Cell{static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(attr)});
    }
  return art;
}

std::string SomePalette(int seed) {
  std::string p;
  for (int i = 0; i < 48; ++i) p += static_cast<char>((i * 13 + seed * 7) % 64);
  return p;
}

std::string SomeFont(int glyphs, int height, int seed) {
  std::string f;
  for (int i = 0; i < glyphs * height; ++i) f += static_cast<char>((i * 37 + seed) * 11 % 256);
  return f;
}

// The pairs of the cells.
std::string Pairs(const std::vector<Cell>& cells) {
  std::string out;
  for (const Cell c : cells) {
    out += static_cast<char>(c.ch);
    out += static_cast<char>(c.attr);
  }
  return out;
}

// An XBin file; compressed in runs of at most eight cells within a row, of whichever kind fits.
std::string EncodeXBin(const Art& art, bool compress) {
  std::string out = "XBIN\x1a";
  Word16(out, static_cast<unsigned>(art.cols));
  Word16(out, static_cast<unsigned>(art.rows));
  out += static_cast<char>(art.fontHeight);
  out += static_cast<char>((art.palette.empty() ? 0 : 1) | (art.font.empty() ? 0 : 2) | (compress ? 4 : 0) |
                           (art.ice ? 8 : 0) | (art.fiveTwelve ? 16 : 0));
  out += art.palette + art.font;
  if (!compress) return out + Pairs(art.cells);
  for (int y = 0; y < art.rows; ++y)
    for (int x = 0; x < art.cols; x += 8) {
      const int n = std::min(8, art.cols - x);
      bool sameCh = true, sameAttr = true;
      for (int i = 1; i < n; ++i) {
        sameCh = sameCh && art.At(x + i, y).ch == art.At(x, y).ch;
        sameAttr = sameAttr && art.At(x + i, y).attr == art.At(x, y).attr;
      }
      const int kind = sameCh && sameAttr ? 0xC0 : sameCh ? 0x40 : sameAttr ? 0x80 : 0;
      out += static_cast<char>(kind | (n - 1));
      if (kind == 0xC0) out += {static_cast<char>(art.At(x, y).ch), static_cast<char>(art.At(x, y).attr)};
      if (kind == 0x40) out += static_cast<char>(art.At(x, y).ch);
      if (kind == 0x80) out += static_cast<char>(art.At(x, y).attr);
      for (int i = 0; i < n; ++i) {
        const Cell c = art.At(x + i, y);
        if (kind == 0) out += {static_cast<char>(c.ch), static_cast<char>(c.attr)};
        if (kind == 0x40) out += static_cast<char>(c.attr);
        if (kind == 0x80) out += static_cast<char>(c.ch);
      }
    }
  return out;
}

// ^Z and a SAUCE record of the data type, file type and width.
std::string Sauce(std::uint8_t dataType, std::uint8_t fileType, unsigned width, std::uint32_t size, bool ice) {
  std::string r = "\x1aSAUCE00";
  r += std::string(35 + 20 + 20, ' ') + "20270103";
  for (int i = 0; i < 4; ++i) r += static_cast<char>(size >> (8 * i) & 0xFF);
  r += static_cast<char>(dataType);
  r += static_cast<char>(fileType);
  Word16(r, width);
  Word16(r, 25);
  Word16(r, 0);
  Word16(r, 0);
  r += '\0';
  r += static_cast<char>(ice ? 1 : 0);
  r += std::string(SauceLength + 1 - r.size(), '\0');
  return r;
}

std::string EncodeBin(const Art& art, bool withSauce) {
  const std::string pairs = Pairs(art.cells);
  return withSauce ? pairs + Sauce(5, static_cast<std::uint8_t>(art.cols / 2), 0, static_cast<std::uint32_t>(pairs.size()), art.ice) : pairs;
}

// An ADF file: the 16 colours of the palette at their places among 64 of the test's own.
std::string EncodeAdf(const Art& art) {
  static constexpr int Places[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  std::string colors = SomePalette(9) + SomePalette(10) + SomePalette(11) + SomePalette(12);
  for (int i = 0; i < 16; ++i) colors.replace(static_cast<std::size_t>(Places[i]) * 3, 3, art.palette.substr(static_cast<std::size_t>(i) * 3, 3));
  return "\x01" + colors + art.font + Pairs(art.cells);
}

// An IDF file: runs of three or more equal cells, and character 1 always in a run.
std::string EncodeIdf(const Art& art) {
  std::string out = "\x04" "1.4";
  Word16(out, 0);
  Word16(out, 0);
  Word16(out, static_cast<unsigned>(art.cols - 1));
  Word16(out, static_cast<unsigned>(art.rows - 1));
  for (std::size_t i = 0; i < art.cells.size();) {
    std::size_t n = 1;
    while (i + n < art.cells.size() && art.cells[i + n] == art.cells[i] && n < 200) ++n;
    if (n >= 3 || art.cells[i].ch == 1) {
      out += std::string("\x01\x00", 2);
      Word16(out, static_cast<unsigned>(n));
    } else {
      n = 1;
    }
    out += {static_cast<char>(art.cells[i].ch), static_cast<char>(art.cells[i].attr)};
    i += n;
  }
  return out + art.font + art.palette;
}

using Colours = std::array<std::uint32_t, 16>;
Colours VgaColours() {
  Colours c;
  std::copy(std::begin(VgaPalette), std::end(VgaPalette), c.begin());
  return c;
}

// A TundraDraw file in the colours (the VGA ones unless told; an exact cell in its own): both
// colours before each cell whose colours change, and before each character that is a command byte.
std::string EncodeTundra(const Art& art, const Colours& colours = VgaColours()) {
  std::string out = "\x18TUNDRA24";
  std::int64_t fore = -1, back = -1;
  for (const Cell c : art.cells) {
    const std::uint32_t f = c.Exact() ? c.fg.Value() : colours[c.attr & 15];
    const std::uint32_t b = c.Exact() ? c.bg.Value() : colours[c.attr >> 4];
    if (f != fore || b != back || c.ch == 1 || c.ch == 2 || c.ch == 4 || c.ch == 6) {
      out += '\x06';
      out += static_cast<char>(c.ch);
      Word32Big(out, f);
      Word32Big(out, b);
      fore = f;
      back = b;
    } else {
      out += static_cast<char>(c.ch);
    }
  }
  return out;
}

// The cells in exact colours of twenty, each foreground and background its own pick of them, the
// attribute the nearest VGA colours as a reader of 16 shows them.
Art InTwentyColours(Art art) {
  std::uint32_t twenty[20];
  for (int i = 0; i < 20; ++i)
    twenty[i] = static_cast<std::uint32_t>(0x1D + i * 11) << 16 | static_cast<std::uint32_t>(0x2B + i * 9 % 200) << 8 |
                static_cast<std::uint32_t>(0x53 + i * 37 % 170);
  for (std::size_t k = 0; k < art.cells.size(); ++k) {
    const std::uint32_t fg = twenty[k % 20], bg = twenty[(k / 3 + 7) % 20];
    art.cells[k] = ExactCell(art.cells[k].ch, fg, bg, NearestAttr(fg, bg, DefaultPalette, true));
  }
  return art;
}

struct Case {
  const char* what;
  const char* file;   // its name: the extension chooses the reader
  const char* type;   // ansilove's name for the format
  std::string bytes;
  Art art;
  bool asAnsi;        // ANSI can hold it: the VGA font and palette, 80 columns
};

Art WithPaletteAndFont(Art art, int height = 16, bool fiveTwelve = false) {
  art.palette = SomePalette(3);
  art.fontHeight = height;
  art.fiveTwelve = fiveTwelve;
  art.font = SomeFont(fiveTwelve ? 512 : 256, height, height);
  return art;
}

// The characters libansilove's ANSI reader acts on, and those its TundraDraw reader takes as commands.
const std::vector<int> AnsiControls = {9, 10, 13, 26, 27};
const std::vector<int> TundraControls = {1, 2, 4, 6, 9, 10, 13, 26, 27};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  const auto add = [&cases](const char* what, const char* file, const char* type, Art art, bool asAnsi,
                            const std::string& bytes) { cases.push_back({what, file, type, bytes, std::move(art), asAnsi}); };
  Art plain = AllCells(80, 25, AnsiControls);
  plain.ice = true;
  add("XBin, plain", "plain.xb", "xb", plain, true, EncodeXBin(plain, false));
  const Art wide = AllCells(160, 25);
  add("XBin, 160 wide", "wide.xb", "xb", wide, false, EncodeXBin(wide, false));
  Art ownPalette = AllCells(80, 25);
  ownPalette.palette = SomePalette(5);
  add("XBin, its own palette", "palette.xb", "xb", ownPalette, false, EncodeXBin(ownPalette, false));
  const Art ownFont = WithPaletteAndFont(AllCells(80, 30), 8);
  add("XBin, its own font of 8 rows", "font.xb", "xb", ownFont, false, EncodeXBin(ownFont, false));
  const Art packed = AllCells(80, 25);
  add("XBin, compressed", "packed.xb", "xb", packed, false, EncodeXBin(packed, true));
  Art ice = AllCells(80, 25);
  ice.ice = true;
  add("XBin, iCE colours, compressed", "ice.xb", "xb", ice, false, EncodeXBin(ice, true));
  const Art five = WithPaletteAndFont(AllCells(80, 25), 16, true);
  add("XBin, a font of 512 glyphs", "five.xb", "xb", five, false, EncodeXBin(five, true));
  const Art bin160 = AllCells(160, 25);
  add("BIN, 160 wide", "wide.bin", "bin", bin160, false, EncodeBin(bin160, false));
  add("BIN, 160 wide with a record", "record.bin", "bin", bin160, false, EncodeBin(bin160, true));
  Art bin80 = AllCells(80, 25, AnsiControls);
  bin80.ice = true;
  add("BIN, 80 wide by its record", "narrow.bin", "bin", bin80, true, EncodeBin(bin80, true));
  const Art adf = WithPaletteAndFont(AllCells(80, 25));
  add("ArtWorx ADF", "art.adf", "adf", adf, false, EncodeAdf(adf));
  const Art idf = WithPaletteAndFont(AllCells(80, 25));
  add("iCE Draw IDF", "art.idf", "idf", idf, false, EncodeIdf(idf));
  const Art tundra = AllCells(80, 25);
  add("TundraDraw", "art.tnd", "tnd", tundra, false, EncodeTundra(tundra));
  Colours own = VgaColours();
  own[3] = 0x123456;
  own[12] = 0xFE8001;
  add("TundraDraw, two colours of its own", "own.tnd", "tnd", tundra, false, EncodeTundra(tundra, own));
  Art tundraAnsi = AllCells(80, 25, TundraControls);
  tundraAnsi.ice = true;
  add("TundraDraw, without the command bytes", "plain.tnd", "tnd", tundraAnsi, true, EncodeTundra(tundraAnsi));
  const Art twenty = InTwentyColours(tundraAnsi);
  add("TundraDraw, twenty colours", "twenty.tnd", "tnd", twenty, true, EncodeTundra(twenty));
  return cases;
}

std::size_t Differing(const RgbPicture& a, const RgbPicture& b) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
  return n;
}

// Expects the picture to be the peer's, pixel for pixel.
void ExpectSamePicture(const std::optional<RgbPicture>& ours, const std::optional<RgbPicture>& peer, const char* what) {
  ASSERT_TRUE(ours) << what << ": no picture";
  ASSERT_TRUE(peer) << what << ": ansilove failed";
  ASSERT_EQ(ours->width, peer->width) << what;
  ASSERT_EQ(ours->height, peer->height) << what;
  EXPECT_EQ(Differing(*ours, *peer), 0u) << what << ": pixels that differ from ansilove's picture of the original";
}

struct Loaded {
  Document doc;
  ScreenRead read;
};

Loaded Load(const std::string& bytes, const std::string& name) {
  Loaded l;
  l.read = ReadScreen(Bytes(bytes), name, l.doc);
  return l;
}

TEST(CellFormatsTest, EachFileIsReadWholeWithItsWidthPaletteAndFont) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    const Loaded l = Load(c.bytes, c.file);
    ASSERT_TRUE(l.read.Ok()) << l.read.failure;
    ASSERT_EQ(l.doc.Cols(), c.art.cols);
    ASSERT_GE(l.doc.Rows(), c.art.rows);
    int wrong = 0;
    for (int y = 0; y < c.art.rows; ++y)
      for (int x = 0; x < c.art.cols; ++x)
        if (l.doc.At(x + 1, y + 1) != c.art.At(x, y) && wrong++ == 0)
          ADD_FAILURE() << "first difference at " << x + 1 << "," << y + 1;
    const ScreenInfo& info = l.read.info;
    if (std::string_view(c.type) == "xb" || std::string_view(c.type) == "adf" || std::string_view(c.type) == "idf") {
      EXPECT_EQ(info.palette != DefaultPalette, !c.art.palette.empty());
      if (info.palette != DefaultPalette && !c.art.palette.empty()) {
        for (int i = 0; i < 16; ++i) EXPECT_EQ(info.palette[i], DacColor(Bytes(c.art.palette).data() + 3 * i)) << "colour " << i;
      }
      EXPECT_EQ(info.font.has_value(), !c.art.font.empty());
      if (info.font) {
        EXPECT_EQ(info.font->height, c.art.fontHeight);
        EXPECT_EQ(info.font->glyphs, c.art.fiveTwelve ? 512 : 256);
        EXPECT_EQ(std::string(info.font->bitmap.begin(), info.font->bitmap.end()), c.art.font);
      }
    }
    if (std::string_view(c.type) == "xb") {
      EXPECT_EQ(info.iceColors, c.art.ice);
    }
    if (std::string_view(c.file) == "own.tnd") {
      ASSERT_NE(info.palette, DefaultPalette) << "colours not the VGA palette's make a palette of the drawing's own";
      EXPECT_EQ(info.palette[3], 0x123456u);
      EXPECT_EQ(info.palette[12], 0xFE8001u);
      EXPECT_EQ(info.palette[4], VgaPalette[4]);
    } else if (std::string_view(c.type) == "tnd") {
      EXPECT_EQ(info.palette, DefaultPalette);
      EXPECT_EQ(l.doc.At(1, 1).Exact(), std::string_view(c.file) == "twenty.tnd") << "more than 16 colours read exactly";
    }
  }
}

// Each file written back in its own format reads back the same and is drawn by ansilove as the
// original is; its PNG export is that picture; and where ANSI can hold it, ansilove's picture of
// its ANSI is the same again.
TEST(CellFormatsTest, OwnFormatPngAndAnsiAreAnsilovesPictureOfTheOriginal) {
  TempDir dir;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    const std::string original = dir.File(c.file);
    dir.Write(c.file, c.bytes);
    const std::optional<RgbPicture> peer = AnsiloveRgbAs(original, c.type, c.art.cols, c.art.ice, dir.path());
    const Loaded l = Load(c.bytes, c.file);
    ASSERT_TRUE(l.read.Ok()) << l.read.failure;
    const Rect whole = DrawingExtent(l.doc);

    const ScreenFormat& own = *FormatNamed(c.type);
    const WriteResult again = WriteScreen(own, l.doc, whole, SaveAction::None, l.read.info, "20270103");
    ASSERT_TRUE(again.Ok()) << again.failure;
    const std::string copy = dir.File(std::string("again-") + c.file);
    dir.Write(std::string("again-") + c.file, again.bytes);
    ExpectSamePicture(AnsiloveRgbAs(copy, c.type, c.art.cols, c.art.ice, dir.path()), peer, "its own format");
    const Loaded back = Load(again.bytes, c.file);
    ASSERT_TRUE(back.read.Ok()) << back.read.failure;
    EXPECT_EQ(back.doc, l.doc);
    EXPECT_EQ(back.read.info.font, l.read.info.font);
    EXPECT_EQ(back.read.info.palette, l.read.info.palette);
    const WriteResult twice = WriteScreen(own, back.doc, DrawingExtent(back.doc), SaveAction::None, back.read.info, "20270103");
    EXPECT_EQ(twice.bytes, again.bytes) << "its save saved again, byte for byte";

    const WriteResult png = WriteScreen(*FormatNamed("png"), l.doc, whole, SaveAction::None, l.read.info, "20270103");
    ASSERT_TRUE(png.Ok()) << png.failure;
    ExpectSamePicture(DecodePng(png.bytes), peer, "the PNG export");

    if (!c.asAnsi) continue;
    const WriteResult ansi = WriteScreen(*FormatNamed("ans"), l.doc, whole, SaveAction::None, l.read.info, "20270103");
    ASSERT_TRUE(ansi.Ok());
    dir.Write("as.ans", ansi.bytes);
    ExpectSamePicture(AnsiloveRgb(dir.File("as.ans"), l.read.info.iceColors, dir.path()), peer, "ANSI");
  }
}

// A drawing its own format can no longer hold (an ADF made 100 wide), or one of text with a
// palette of its own, is drawn from XBin's bytes: ansilove's picture of its XBin file.
TEST(CellFormatsTest, APictureTheOwnFormatCannotHoldIsDrawnAsXBin) {
  TempDir dir;
  Loaded adf = Load(EncodeAdf(WithPaletteAndFont(AllCells(80, 25))), "art.adf");
  ASSERT_TRUE(adf.read.Ok());
  adf.doc.SetCols(100, Cell{'w', 0x1F});
  Document text(25, Cell{'t', 0x4E});
  ScreenInfo ownPalette;
  ownPalette.palette = DefaultPalette;
  ownPalette.palette[4] = 0x3050F0;
  struct Picture {
    const char* what;
    const Document* doc;
    const ScreenInfo* info;
  };
  for (const Picture p : {Picture{"an ADF 100 wide", &adf.doc, &adf.read.info}, Picture{"text in its own palette", &text, &ownPalette}}) {
    SCOPED_TRACE(p.what);
    const Rect whole = DrawingExtent(*p.doc);
    const WriteResult png = WriteScreen(*FormatNamed("png"), *p.doc, whole, SaveAction::None, *p.info, "x");
    ASSERT_TRUE(png.Ok()) << png.failure;
    dir.Write("same.xb", WriteScreen(*FormatNamed("xb"), *p.doc, whole, SaveAction::None, *p.info, "x").bytes);
    const std::optional<RgbPicture> ours = DecodePng(png.bytes);
    ExpectSamePicture(ours, AnsiloveRgbAs(dir.File("same.xb"), "xb", p.doc->Cols(), false, dir.path()), p.what);
    ASSERT_TRUE(ours);
    EXPECT_EQ(ours->width, p.doc->Cols() * 8);
  }
  // The palette's colour, in the 6-bit levels XBin keeps, is the background drawn.
  const std::optional<RgbPicture> red = DecodePng(WriteScreen(*FormatNamed("png"), text, DrawingExtent(text), SaveAction::None, ownPalette, "x").bytes);
  ASSERT_TRUE(red);
  EXPECT_EQ(red->At(7, 15), 0x3051F3u);
}

// What a format cannot hold is refused, naming the cell or the reason.
TEST(CellFormatsTest, WhatAFormatCannotHoldIsRefused) {
  Document wide(25, Cell{' ', 7}, 100);
  Document blinking;
  blinking.Put(3, 2, Cell{'b', 0x9F});
  ScreenInfo font12;
  font12.font = ScreenFont{12, 256, std::vector<std::uint8_t>(256 * 12, 0x18)};
  Document odd(25, Cell{'x', 7}, 81);
  struct Refusal {
    const char* format;
    const Document* doc;
    ScreenInfo info;
    std::optional<UnwritableCell> cell;
    const char* reason;  // a part of the failure
  };
  const Refusal refusals[] = {
      {"adf", &wide, {}, std::nullopt, "80 columns only; the drawing is 100 wide"},
      {"tnd", &wide, {}, std::nullopt, "80 columns only"},
      {"adf", &blinking, {}, UnwritableCell{3, 2, UnwritableCell::Why::Blink}, ""},
      {"idf", &blinking, {}, UnwritableCell{3, 2, UnwritableCell::Why::Blink}, ""},
      {"tnd", &blinking, {}, UnwritableCell{3, 2, UnwritableCell::Why::Blink}, ""},
      {"adf", &blinking, font12, std::nullopt, "256 glyphs of 16 rows only; the drawing's has 256 of 12"},
      {"bin", &odd, {}, std::nullopt, "even widths"},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(std::string(r.format) + " " + r.reason);
    ScreenInfo info = r.info;
    if (r.reason[0] && r.doc == &blinking) info.iceColors = true;
    const WriteResult w = WriteScreen(*FormatNamed(r.format), *r.doc, r.doc->Bounds(), SaveAction::None, info, "x");
    EXPECT_FALSE(w.Ok());
    EXPECT_TRUE(w.bytes.empty());
    EXPECT_EQ(w.refused, r.cell);
    EXPECT_NE(w.failure.find(r.reason), std::string::npos) << w.failure;
    if (r.cell && r.cell->why == UnwritableCell::Why::Blink) {
      EXPECT_EQ(WriteFailureText(*FormatNamed(r.format), w),
                std::string(r.format) + " cannot write cell 3,2: it blinks, which the format shows only as a bright "
                                        "background (iCE colours)")
          << "the refusal says why: the blink";
    }
  }
  // In iCE colours bit 7 is a bright background, which they hold.
  ScreenInfo ice;
  ice.iceColors = true;
  for (const char* format : {"adf", "idf", "tnd", "xb", "bin"})
    EXPECT_TRUE(WriteScreen(*FormatNamed(format), blinking, blinking.Bounds(), SaveAction::None, ice, "x").Ok()) << format;
}

// A BIN gets a record naming its width whenever it is not 160 wide, and a record's width is the
// one it is read at.
TEST(CellFormatsTest, ABinNotOneHundredSixtyWideSaysItsWidthInItsRecord) {
  Document doc(25, Cell{'x', 0x1E}, 90);
  const WriteResult w = WriteScreen(*FormatNamed("bin"), doc, doc.Bounds(), SaveAction::None, ScreenInfo{}, "20270103");
  ASSERT_TRUE(w.Ok());
  ASSERT_EQ(w.bytes.size(), 90u * 25 * 2 + 1 + SauceLength);
  EXPECT_EQ(w.bytes[90 * 25 * 2], '\x1a');
  const Loaded l = Load(w.bytes, "X.BIN");
  ASSERT_TRUE(l.read.Ok());
  EXPECT_EQ(l.doc, doc);
  ASSERT_TRUE(l.read.info.sauce);
  EXPECT_EQ(l.read.info.sauce->dataType, 5);
  EXPECT_EQ(l.read.info.sauce->fileType, 45);
  Document at160(25, Cell{'x', 0x1E}, 160);
  EXPECT_EQ(WriteScreen(*FormatNamed("bin"), at160, at160.Bounds(), SaveAction::None, ScreenInfo{}, "x").bytes.size(), 160u * 25 * 2);
}

// The content chooses for a name no format of cells has: XBin's and TundraDraw's ids, and a
// record's data type for BIN.
TEST(CellFormatsTest, TheIdOrTheRecordChoosesTheReaderForOtherNames) {
  const Art art = AllCells(80, 25);
  struct Choice {
    const char* what;
    std::string bytes;
    ScreenReader reader;
  };
  const Choice choices[] = {
      {"the XBin id", EncodeXBin(art, true), ReadXBinScreen},
      {"the TundraDraw id", EncodeTundra(art), ReadTundraScreen},
      {"a BinaryText record", EncodeBin(art, true), ReadBinScreen},
  };
  for (const Choice& c : choices) {
    SCOPED_TRACE(c.what);
    const Loaded l = Load(c.bytes, "ART.DAT");
    EXPECT_EQ(l.read.reader, c.reader);
    ASSERT_TRUE(l.read.Ok()) << l.read.failure;
    EXPECT_EQ(l.doc.At(80, 25), art.At(79, 24));
  }
  // An ANSI name keeps its reading.
  EXPECT_EQ(Load(EncodeBin(art, true), "ART.ANS").read.reader, ReadAnsiScreen);
}

// TundraDraw's position command moves where the next character goes.
TEST(CellFormatsTest, TundraDrawPositionsAndColoursPlaceTheCells) {
  std::string t = "\x18TUNDRA24";
  t += '\x01';
  Word32Big(t, 2);
  Word32Big(t, 5);
  t += '\x06';
  t += 'A';
  Word32Big(t, 0xFFFF55);
  Word32Big(t, 0x0000AA);
  t += "BC\x02";
  t += 'D';
  Word32Big(t, 0x55FF55);
  const Loaded l = Load(t, "x.tnd");
  ASSERT_TRUE(l.read.Ok()) << l.read.failure;
  EXPECT_EQ(l.doc.At(6, 3), (Cell{'A', 0x1E}));
  EXPECT_EQ(l.doc.At(8, 3), (Cell{'C', 0x1E}));
  EXPECT_EQ(l.doc.At(9, 3), (Cell{'D', 0x1A}));
  EXPECT_EQ(l.doc.At(1, 1), (Cell{' ', 0}));
}

// Bad files fail with what is wrong, and the drawing stays as it was.
TEST(CellFormatsTest, BadFilesFailCleanlyAndLeaveTheDrawing) {
  const Art art = AllCells(80, 25);
  const std::string xb = EncodeXBin(art, false), packed = EncodeXBin(art, true);
  std::string lying = xb;
  lying[7] = 50;  // 50 rows in the header, 25 in the file
  std::string bigFont = EncodeXBin(WithPaletteAndFont(art), false);
  bigFont[9] = 40;
  std::string runPast = packed.substr(0, packed.size() - 3);
  std::string runOver = packed;
  runOver[5] = 76;  // one row of 76 cells: the tenth run of eight goes past it
  runOver[7] = 1;
  const std::string adf = EncodeAdf(WithPaletteAndFont(art));
  std::string adfVersion = adf;
  adfVersion[0] = 7;
  std::string idf = EncodeIdf(WithPaletteAndFont(art));
  std::string idfRun = idf.substr(0, 12) + std::string("\x01\x00\xff", 3) + idf.substr(idf.size() - 4096 - 48);
  std::string tnd = EncodeTundra(art);
  std::string tndPosition = "\x18TUNDRA24\x01";
  Word32Big(tndPosition, 0);
  Word32Big(tndPosition, 80);
  struct Bad {
    const char* name;
    std::string bytes;
    const char* reason;  // a part of the failure
  };
  const Bad bads[] = {
      {"x.xb", xb.substr(0, 8), "too short for an XBin header"},
      {"x.xb", "XBIM" + xb.substr(4), "no XBin id"},
      {"x.xb", lying, "its header gives 4000 cells, the file holds 2000"},
      {"x.xb", bigFont, "a font of 40 rows"},
      {"x.xb", xb.substr(0, 11 + 30), "the file holds 15"},
      {"x.xb", runPast, "past the end of the file"},
      {"x.xb", runOver, "past the screen's last cell"},
      {"x.xb", packed.substr(0, 11), "compressed cells end after 0 of 2000 cells"},
      {"x.bin", Pairs(art.cells) + "z", "its last cell has no attribute"},
      {"x.bin", "", "no cells"},
      {"x.adf", adf.substr(0, 2000), "too short for an ArtWorx header"},
      {"x.adf", adfVersion, "version 7"},
      {"x.idf", idf.substr(0, 3000), "too short for an iCE Draw file"},
      {"x.idf", "XXXX" + idf.substr(4), "no iCE Draw id"},
      {"x.idf", idfRun, "a run goes past the end of its cells"},
      {"x.tnd", "\x18TUNDRA25" + tnd.substr(9), "no TundraDraw id"},
      {"x.tnd", tnd.substr(0, 14), "a command is cut short"},
      {"x.tnd", tndPosition, "a position outside the drawing"},
  };
  for (const Bad& b : bads) {
    SCOPED_TRACE(std::string(b.name) + ": " + b.reason);
    Document doc(30, Cell{'k', 0x2F}, 80);
    const Document before = doc;
    const ScreenRead read = ReadScreen(Bytes(b.bytes), b.name, doc);
    EXPECT_FALSE(read.Ok());
    EXPECT_NE(read.failure.find(b.reason), std::string::npos) << read.failure;
    EXPECT_EQ(doc, before);
  }
}

}  // namespace
