// Fuzz target for the readers of the formats of cells (XBin, BIN, ADF, IDF, TundraDraw): any bytes,
// read in the format the first byte picks, give a screen inside the drawing's limits or a reason;
// a screen read is written back in its format, and what that gives reads back as the same cells.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "screenfile/cell_formats.h"

namespace {

constexpr CellFormat Formats[] = {CellFormat::XBin, CellFormat::Bin, CellFormat::Adf, CellFormat::Idf, CellFormat::Tundra};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const CellFormat format = Formats[data[0] % std::size(Formats)];
  const int binCols = 1 + data[0] / std::size(Formats) % 200;
  const std::span<const std::uint8_t> bytes(data + 1, size - 1);
  const CellRead read = ReadCellFormat(format, bytes, binCols);
  if (!read.Ok()) return 0;
  const CellScreen& screen = read.screen;
  if (screen.cols < Document::MinCols || screen.cols > Document::MaxCols || screen.rows < 0 ||
      screen.rows > Document::MaxRows || screen.cells.size() != static_cast<std::size_t>(screen.cols) * screen.rows)
    std::abort();
  if (screen.font && screen.font->bitmap.size() != static_cast<std::size_t>(screen.font->glyphs) * screen.font->height)
    std::abort();
  Document doc;
  ScreenInfo info;
  if (screen.rows > 0 && !PutCellScreen(screen, doc, info)) std::abort();
  // The VGA font is drawn by libansilove for a format that needs one: the screens here carry
  // their own, or are written as XBin and BIN, which need none.
  const CellFormat back = screen.font || format == CellFormat::XBin || format == CellFormat::Bin ? format : CellFormat::XBin;
  const WriteResult written = WriteCellFormat(back, screen);
  if (!written.Ok()) return 0;
  const std::span<const std::uint8_t> saved(reinterpret_cast<const std::uint8_t*>(written.bytes.data()), written.bytes.size());
  const CellRead again = ReadCellFormat(back, saved, screen.cols);
  if (screen.rows > 0 && (!again.Ok() || again.screen.cells != screen.cells)) std::abort();
  return 0;
}
