// The formats that store a screen as character and attribute pairs: XBin, BIN, ArtWorx ADF, iCE
// Draw IDF and TundraDraw. Each has a reader (a file's screen data into cells and what the file
// carries besides them, or why the data is no such file) and a writer (cells and what they carry
// into the format's bytes, or the first cell or the reason the format cannot hold them), pure
// functions over bytes.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/cell.h"
#include "platform/base/document.h"
#include "screenfile/readers.h"
#include "screenfile/screen_info.h"
#include "screenfile/writers.h"


// A screen of cells with what a cell format carries besides them.
struct CellScreen {
  int cols = 80, rows = 0;
  std::vector<Cell> cells;  // rows * cols, row by row
  std::optional<Palette> palette;
  std::optional<ScreenFont> font;
  bool iceColors = false;
};

// A reading: the screen, or (failure not empty) what is wrong with the data.
struct CellRead {
  CellScreen screen;
  std::string failure;
  bool Ok() const { return failure.empty(); }
};

// A 6-bit DAC level (0-63) as an 8-bit one, as VGA shows it, and back.
constexpr std::uint8_t DacTo8Bit(std::uint8_t v) { return static_cast<std::uint8_t>((v & 63) << 2 | (v & 63) >> 4); }
constexpr std::uint8_t DacOf8Bit(std::uint8_t v) { return static_cast<std::uint8_t>(v >> 2); }
// Three 6-bit DAC levels at p as 0xRRGGBB.
std::uint32_t DacColor(const std::uint8_t* p);
// 0xRRGGBB as three 6-bit DAC levels appended to out.
void AppendDacColor(std::uint32_t rgb, std::string& out);
// A little-endian 16-bit value at p.
constexpr unsigned Word16(const std::uint8_t* p) { return p[0] | static_cast<unsigned>(p[1]) << 8; }
void AppendWord16(unsigned value, std::string& out);

// The VGA 8x16 font as libansilove draws it (taken from its own picture of every glyph); empty
// when it cannot be drawn.
std::vector<std::uint8_t> VgaFontBitmap();

// What the formats that only show bright backgrounds share: the first cell that blinks in a
// drawing without iCE colours (which they cannot hold); whether any cell has a bright background;
// the font of 256 glyphs of 16 rows they store (the drawing's own, else the VGA font), or the
// failure for a font of another shape.
std::optional<UnwritableCell> FirstBlinkingCell(const CellScreen& screen);
bool AnyBrightBackground(const std::vector<Cell>& cells);
std::optional<std::vector<std::uint8_t>> SixteenRowFont(const CellScreen& screen, WriteResult& written);
// What a format of 80 columns that shows bit 7 only as a bright background says of a screen it
// cannot hold (another width, or a blinking cell without iCE colours), in written; false when it
// can hold it.
bool RefusedAtEightyColumns(const CellScreen& screen, WriteResult& written);

// XBin: the "XBIN" ^Z id, width, height, font height and flags; a palette, a font of 256 or 512
// glyphs, cells plain or compressed. A file of more than the drawing's limits is refused.
CellRead ReadXBin(std::span<const std::uint8_t> data);
// XBin, compressed when that is smaller; the palette and font only where the screen has them.
WriteResult WriteXBin(const CellScreen& screen);

// BIN: the pairs of a screen cols wide, as text-mode memory holds them.
CellRead ReadBin(std::span<const std::uint8_t> data, int cols);
WriteResult WriteBin(const CellScreen& screen);

// ArtWorx ADF: a version byte, a 64-colour palette (the 16 a screen shows at its EGA places), a
// 256-glyph 8x16 font, then the pairs of an 80-column screen, in bright backgrounds.
CellRead ReadAdf(std::span<const std::uint8_t> data);
WriteResult WriteAdf(const CellScreen& screen);

// iCE Draw IDF: an id and the screen's corners, the pairs with runs, then an 8x16 font and a
// 16-colour palette; always in bright backgrounds.
CellRead ReadIdf(std::span<const std::uint8_t> data);
WriteResult WriteIdf(const CellScreen& screen);

// TundraDraw: its id, then characters with commands that set the position and the 24-bit colours.
// Up to 16 colours are read exactly (a palette of the drawing's own where they are not all the
// VGA palette's); more as cells in exact colours. Exact cells are written in their own colours.
CellRead ReadTundra(std::span<const std::uint8_t> data);
WriteResult WriteTundra(const CellScreen& screen);

// True when the data starts with the id of XBin or TundraDraw (the formats a content names).
CellFormat CellFormatOfContent(std::span<const std::uint8_t> data);
// The format an extension (dot included, any case) names; None for others.
CellFormat CellFormatOfExtension(std::string_view ext);
// The short name of a format ("xb", "bin", "adf", "idf", "tnd").
std::string_view CellFormatName(CellFormat format);

// Reads data in the format; a BIN takes cols columns.
CellRead ReadCellFormat(CellFormat format, std::span<const std::uint8_t> data, int binCols);
// Writes a screen in the format.
WriteResult WriteCellFormat(CellFormat format, const CellScreen& screen);

// The SAUCE data type of BIN files (BinaryText), the width a BIN without a record is read at, and
// the width a BIN file is read at: its record's (its file type is half the width; else TInfo1),
// else 160.
constexpr std::uint8_t BinaryTextData = 5;
constexpr int BinDefaultWidth = 160;
int BinWidthFor(const SauceRecord* record);
// The format of cells a reader reads (None for the others), and the reader of a format of cells.
CellFormat CellFormatOf(ScreenReader reader);
ScreenReader ReaderOf(CellFormat format);

// The rectangle of a drawing as a screen with what its info carries.
CellScreen CellScreenOf(const Document& doc, const Rect& area, const ScreenInfo& info);
// Puts a screen onto a drawing (cleared first, at least its least rows) and its palette, font and
// colour mode into info; false, with the drawing untouched, when it is outside the drawing's limits.
bool PutCellScreen(const CellScreen& screen, Document& doc, ScreenInfo& info);
