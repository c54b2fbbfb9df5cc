/*
 * Moves drawings between a Document and the file formats made of cells, with CellScreen as the
 * form in between. Reading runs from a Read...Screen function through ReadCellScreen to the
 * format's own reader and then PutCellScreen, which replaces the document's cells. Writing runs
 * from a Write...File function through StyledScreen to the format's own writer. Around these two
 * paths stand the lookups between CellFormat, file content, extensions and reader functions, and
 * helpers for colours, fonts and the blink bit.
 */
#include "screenfile/cell_formats.h"

#include <algorithm>
#include <cstring>

#include "platform/base/text.h"
#include "screenfile/readers.h"

namespace {

// One byte for each glyph row: 256 glyphs of 16 rows take 4096 bytes.
constexpr std::size_t SixteenRowFontBytes = 256 * 16;

}  // namespace

// Reads three bytes at p without a length check, so the caller must have them there. The first
// goes 16 bits up, the second 8, and the third stays lowest.
std::uint32_t DacColor(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(DacTo8Bit(p[0])) << 16 | DacTo8Bit(p[1]) << 8 | DacTo8Bit(p[2]);
}

// Appends three bytes in the order DacColor reads them; the casts drop anything above bit 23.
void AppendDacColor(std::uint32_t rgb, std::string& out) {
  out += static_cast<char>(DacOf8Bit(static_cast<std::uint8_t>(rgb >> 16)));
  out += static_cast<char>(DacOf8Bit(static_cast<std::uint8_t>(rgb >> 8)));
  out += static_cast<char>(DacOf8Bit(static_cast<std::uint8_t>(rgb)));
}

// Low byte first, whatever the host's byte order: 0x1234 goes out as 0x34, 0x12. Bits above the
// sixteenth are dropped.
void AppendWord16(unsigned value, std::string& out) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8 & 0xFF);
}

std::optional<UnwritableCell> FirstBlinkingCell(const CellScreen& screen) {
  // With iCE colours on, the blink bit means a bright background, so no cell counts as blinking.
  if (screen.iceColors) return std::nullopt;
  // Cells lie row by row, and the reported place counts from 1: at 80 columns, index 165 is column
  // 6 of row 3.
  for (std::size_t i = 0; i < screen.cells.size(); ++i)
    if (screen.cells[i].attr & Attr::Blink)
      return UnwritableCell{static_cast<int>(i % screen.cols) + 1, static_cast<int>(i / screen.cols) + 1, UnwritableCell::Why::Blink};
  return std::nullopt;
}

// True means the writer must stop. A wrong width is reported as text in failure, and the cells are
// then not searched; a blinking cell is reported in refused.
bool RefusedAtEightyColumns(const CellScreen& screen, WriteResult& written) {
  if (screen.cols != 80) {
    written.failure = "80 columns only; the drawing is " + std::to_string(screen.cols) + " wide";
    return true;
  }
  written.refused = FirstBlinkingCell(screen);
  return written.refused.has_value();
}

// Tests the bare bit without looking at iceColors, so the caller must already know that the bit
// means brightness here.
bool AnyBrightBackground(const std::vector<Cell>& cells) {
  for (const Cell c : cells)
    if (c.attr & Attr::Blink) return true;
  return false;
}

std::optional<std::vector<std::uint8_t>> SixteenRowFont(const CellScreen& screen, WriteResult& written) {
  // A drawing without a font of its own passes this check and gets the VGA font below.
  if (screen.font && (screen.font->glyphs != 256 || screen.font->height != 16)) {
    written.failure = "a font of 256 glyphs of 16 rows only; the drawing's has " +
                      std::to_string(screen.font->glyphs) + " of " + std::to_string(screen.font->height);
    return std::nullopt;
  }
  std::vector<std::uint8_t> font = screen.font ? screen.font->bitmap : VgaFontBitmap();
  // Checked for either source, so a returned font has exactly 4096 bytes.
  if (font.size() != SixteenRowFontBytes) {
    written.failure = "the VGA font it needs could not be drawn";
    return std::nullopt;
  }
  return font;
}

// Only XBin and Tundra are told by their opening bytes; the other formats give None here and can
// be found by CellFormatOfExtension.
CellFormat CellFormatOfContent(std::span<const std::uint8_t> data) {
  static constexpr std::uint8_t XBinId[] = {'X', 'B', 'I', 'N', 0x1A};
  static constexpr std::uint8_t TundraId[] = {24, 'T', 'U', 'N', 'D', 'R', 'A', '2', '4'};
  const auto startsWith = [data](std::span<const std::uint8_t> id) {
    // The size test must come first, or std::equal would read past the end of data shorter than
    // the signature.
    return data.size() >= id.size() && std::equal(id.begin(), id.end(), data.begin());
  };
  if (startsWith(XBinId)) return CellFormat::XBin;
  if (startsWith(TundraId)) return CellFormat::Tundra;
  return CellFormat::None;
}

// The extension comes with its dot and in any case: ".xb" gives XBin, "xb" gives None.
CellFormat CellFormatOfExtension(std::string_view ext) {
  std::string upper(ext);
  for (char& c : upper) c = UpperCaseChar(c);
  if (upper == ".XB" || upper == ".XBIN") return CellFormat::XBin;
  if (upper == ".BIN") return CellFormat::Bin;
  if (upper == ".ADF") return CellFormat::Adf;
  if (upper == ".IDF") return CellFormat::Idf;
  if (upper == ".TND") return CellFormat::Tundra;
  return CellFormat::None;
}

std::string_view CellFormatName(CellFormat format) {
  switch (format) {
    case CellFormat::XBin: return "xb";
    case CellFormat::Bin: return "bin";
    case CellFormat::Adf: return "adf";
    case CellFormat::Idf: return "idf";
    case CellFormat::Tundra: return "tnd";
    case CellFormat::None: break;
  }
  return "";
}

// Only Bin takes binCols; the other readers get the data alone.
CellRead ReadCellFormat(CellFormat format, std::span<const std::uint8_t> data, int binCols) {
  switch (format) {
    case CellFormat::XBin: return ReadXBin(data);
    case CellFormat::Bin: return ReadBin(data, binCols);
    case CellFormat::Adf: return ReadAdf(data);
    case CellFormat::Idf: return ReadIdf(data);
    case CellFormat::Tundra: return ReadTundra(data);
    case CellFormat::None: break;
  }
  return CellRead{{}, "no format of cells"};
}

WriteResult WriteCellFormat(CellFormat format, const CellScreen& screen) {
  switch (format) {
    case CellFormat::XBin: return WriteXBin(screen);
    case CellFormat::Bin: return WriteBin(screen);
    case CellFormat::Adf: return WriteAdf(screen);
    case CellFormat::Idf: return WriteIdf(screen);
    case CellFormat::Tundra: return WriteTundra(screen);
    case CellFormat::None: break;
  }
  WriteResult none;
  none.failure = "no format of cells";
  return none;
}

CellScreen CellScreenOf(const Document& doc, const Rect& area, const ScreenInfo& info) {
  // Clipping to the document comes first; an area wholly outside it gives the document's width, no
  // rows and no cells.
  const Rect r = area.Within(doc.Bounds());
  CellScreen screen;
  screen.cols = r.Empty() ? doc.Cols() : r.Width();
  screen.rows = r.Empty() ? 0 : r.Height();
  if (!r.Empty()) screen.cells = doc.Read(r);
  // An absent palette stands for the default one; PutCellScreen turns it back with value_or.
  if (info.palette != DefaultPalette) screen.palette = info.palette;
  screen.font = info.font;
  screen.iceColors = info.iceColors;
  return screen;
}

bool PutCellScreen(const CellScreen& screen, Document& doc, ScreenInfo& info) {
  // These checks run before anything is changed, so a false here leaves both doc and info as they
  // were.
  if (screen.cols < Document::MinCols || screen.cols > Document::MaxCols || screen.rows > Document::MaxRows ||
      screen.cells.size() != static_cast<std::size_t>(screen.cols) * screen.rows)
    return false;
  // A screen with too few rows is filled up at the bottom with blanks of attribute 0, since the
  // cells lie row by row.
  const int rows = std::max(screen.rows, Document::MinRows);
  std::vector<Cell> cells(screen.cells);
  cells.resize(static_cast<std::size_t>(screen.cols) * rows, Cell{' ', 0});
  // info is changed only after the document has taken the cells, so the two stay in step.
  if (!doc.Replace(screen.cols, rows, cells)) return false;
  info.palette = screen.palette.value_or(DefaultPalette);
  info.font = screen.font;
  info.iceColors = screen.iceColors;
  return true;
}

namespace {

// The screen a writer of a format of cells is given: the area with what the style's info carries
// and the style's iCE colours.
CellScreen StyledScreen(const Document& doc, const Rect& area, const WriteStyle& style) {
  CellScreen screen = CellScreenOf(doc, area, style.info ? *style.info : ScreenInfo{});
  // The style's setting wins over the one that came with its info.
  screen.iceColors = style.iceColors;
  return screen;
}

// Reads a file of the format onto the document, which a failure leaves as it was.
void ReadCellScreen(CellFormat format, std::span<const std::uint8_t> data, Document& doc, ScreenRead& read) {
  // The SAUCE record must already be in read.info, since it can decide the width of a Bin file.
  const SauceRecord* record = read.info.sauce ? &*read.info.sauce : nullptr;
  const CellRead cells = ReadCellFormat(format, data, BinWidthFor(record));
  if (!cells.Ok()) {
    read.failure = "not a valid " + std::string(CellFormatName(format)) + " file: " + cells.failure;
    return;
  }
  // Work on a copy, which keeps the SAUCE record and leaves read.info untouched if the cells do
  // not fit.
  ScreenInfo info = read.info;
  if (!PutCellScreen(cells.screen, doc, info)) {
    read.failure = "more cells than a drawing holds";
    return;
  }
  // PutCellScreen has overwritten the copy's flag with the file's own, so the earlier setting is
  // joined in again: either one turns iCE colours on.
  info.iceColors = cells.screen.iceColors || read.info.iceColors;
  info.readFrom = format;
  read.info = std::move(info);
  read.attr = 0x07;
}

}  // namespace

// For binary text, SAUCE keeps half the width in the file type: 80 there means 160 columns. With a
// file type of 0, tInfo1 is taken as the width if it is from 1 to MaxCols; otherwise the default
// holds.
int BinWidthFor(const SauceRecord* record) {
  if (!record || record->dataType != BinaryTextData) return BinDefaultWidth;
  if (record->fileType > 0) return record->fileType * 2;
  return record->tInfo1 > 0 && record->tInfo1 <= Document::MaxCols ? record->tInfo1 : BinDefaultWidth;
}

// Compares function addresses, so a wrapper around one of these readers gives None. ReaderOf is
// the inverse, and a new format needs an entry in both.
CellFormat CellFormatOf(ScreenReader reader) {
  if (reader == ReadXBinScreen) return CellFormat::XBin;
  if (reader == ReadBinScreen) return CellFormat::Bin;
  if (reader == ReadAdfScreen) return CellFormat::Adf;
  if (reader == ReadIdfScreen) return CellFormat::Idf;
  if (reader == ReadTundraScreen) return CellFormat::Tundra;
  return CellFormat::None;
}

// Gives nullptr for None, so check the result before calling it.
ScreenReader ReaderOf(CellFormat format) {
  switch (format) {
    case CellFormat::XBin: return ReadXBinScreen;
    case CellFormat::Bin: return ReadBinScreen;
    case CellFormat::Adf: return ReadAdfScreen;
    case CellFormat::Idf: return ReadIdfScreen;
    case CellFormat::Tundra: return ReadTundraScreen;
    case CellFormat::None: break;
  }
  return nullptr;
}

// The options go unused; the parameter keeps the signature that ScreenReader asks for.
void ReadXBinScreen(std::span<const std::uint8_t> data, const ScreenReadOptions&, Document& doc, ScreenRead& read) {
  ReadCellScreen(CellFormat::XBin, data, doc, read);
}
void ReadBinScreen(std::span<const std::uint8_t> data, const ScreenReadOptions&, Document& doc, ScreenRead& read) {
  ReadCellScreen(CellFormat::Bin, data, doc, read);
}
void ReadAdfScreen(std::span<const std::uint8_t> data, const ScreenReadOptions&, Document& doc, ScreenRead& read) {
  ReadCellScreen(CellFormat::Adf, data, doc, read);
}
void ReadIdfScreen(std::span<const std::uint8_t> data, const ScreenReadOptions&, Document& doc, ScreenRead& read) {
  ReadCellScreen(CellFormat::Idf, data, doc, read);
}
void ReadTundraScreen(std::span<const std::uint8_t> data, const ScreenReadOptions&, Document& doc, ScreenRead& read) {
  ReadCellScreen(CellFormat::Tundra, data, doc, read);
}

// The save action has no effect on this format or the four below.
WriteResult WriteXBinFile(const Document& doc, const Rect& area, SaveAction, const WriteStyle& style) {
  return WriteXBin(StyledScreen(doc, area, style));
}
WriteResult WriteBinFile(const Document& doc, const Rect& area, SaveAction, const WriteStyle& style) {
  return WriteBin(StyledScreen(doc, area, style));
}
WriteResult WriteAdfFile(const Document& doc, const Rect& area, SaveAction, const WriteStyle& style) {
  return WriteAdf(StyledScreen(doc, area, style));
}
WriteResult WriteIdfFile(const Document& doc, const Rect& area, SaveAction, const WriteStyle& style) {
  return WriteIdf(StyledScreen(doc, area, style));
}
// As in the other four, StyledScreen clips the area, so only cells inside the document reach the
// writer.
WriteResult WriteTundraFile(const Document& doc, const Rect& area, SaveAction, const WriteStyle& style) {
  return WriteTundra(StyledScreen(doc, area, style));
}
