// iCE Draw IDF: a 4-byte id, the screen's corners (left, top, right, bottom, 16 bits each), the
// pairs (a pair of character 1 starting a run: its count, then the pair repeated), then a font of
// 256 glyphs of 16 rows and a 16-colour palette of 6-bit levels. Bit 7 is a bright background.
#include <string>

#include "screenfile/cell_formats.h"

namespace {

constexpr std::size_t HeaderLength = 12, FontLength = 4096, PaletteLength = 48;
constexpr std::uint8_t RunMark = 1;
constexpr std::size_t MaxRun = 255;  // a count's high byte is zero: some readers take the low one alone

}  // namespace

CellRead ReadIdf(std::span<const std::uint8_t> data) {
  CellRead read;
  // This length check also keeps the header reads below in range and the subtraction that gives
  // end from wrapping.
  if (data.size() < HeaderLength + FontLength + PaletteLength) {
    read.failure = "too short for an iCE Draw file (a header, a font and a palette)";
    return read;
  }
  if (data[0] != 4 || data[1] != '1' || data[2] != '.') {
    read.failure = "no iCE Draw id";
    return read;
  }
  // Only left and right are used; the number of rows comes from the cells themselves. Columns 0 to
  // 79 give a width of 80.
  const unsigned left = Word16(&data[4]), right = Word16(&data[8]);
  if (right < left || right - left + 1 > static_cast<unsigned>(Document::MaxCols)) {
    read.failure = "its header gives columns " + std::to_string(left) + " to " + std::to_string(right);
    return read;
  }
  CellScreen& screen = read.screen;
  screen.cols = static_cast<int>(right - left + 1);
  // The font and palette are found by counting back from the end of the data, so the cells are
  // whatever lies between the header and them.
  const std::size_t end = data.size() - FontLength - PaletteLength;
  const std::size_t limit = static_cast<std::size_t>(screen.cols) * Document::MaxRows;
  for (std::size_t at = HeaderLength; at < end;) {
    if (at + 2 > end) {
      read.failure = "cut short: its last cell has no attribute";
      return read;
    }
    std::size_t count = 1;
    Cell c{data[at], data[at + 1]};
    // A run takes six bytes: the mark, a byte that is skipped, the count (low byte first) and the
    // pair. So 1, 0, 5, 0, 65, 7 is five cells of "A" in attribute 7.
    if (data[at] == RunMark) {
      if (at + 6 > end) {
        read.failure = "a run goes past the end of its cells";
        return read;
      }
      count = Word16(&data[at + 2]);
      c = Cell{data[at + 4], data[at + 5]};
      at += 6;
    } else {
      at += 2;
    }
    // Checked before the insert, since six bytes can ask for 65535 cells.
    if (screen.cells.size() + count > limit) {
      read.failure = "more rows than a drawing holds (" + std::to_string(Document::MaxRows) + ")";
      return read;
    }
    screen.cells.insert(screen.cells.end(), count, c);
  }
  const std::size_t width = static_cast<std::size_t>(screen.cols);
  // Rounds up, and the resize fills the last row with blanks: 81 cells at 80 columns make 2 rows,
  // 79 cells of them added.
  screen.rows = static_cast<int>((screen.cells.size() + width - 1) / width);
  screen.cells.resize(static_cast<std::size_t>(screen.rows) * width, Cell{' ', 0});
  ScreenFont font;
  font.bitmap.assign(data.begin() + static_cast<std::ptrdiff_t>(end), data.begin() + static_cast<std::ptrdiff_t>(end + FontLength));
  screen.font = std::move(font);
  Palette palette;
  for (int i = 0; i < 16; ++i) palette[i] = DacColor(&data[end + FontLength + 3 * static_cast<std::size_t>(i)]);
  screen.palette = palette;
  screen.iceColors = AnyBrightBackground(screen.cells);
  return read;
}

WriteResult WriteIdf(const CellScreen& screen) {
  WriteResult written;
  if ((written.refused = FirstBlinkingCell(screen))) return written;
  const std::optional<std::vector<std::uint8_t>> font = SixteenRowFont(screen, written);
  if (!font) return written;
  std::string& out = written.bytes;
  // The literal is split because "1" is a hexadecimal digit and would otherwise be read as part of
  // the \x04 escape.
  out = "\x04" "1.4";
  AppendWord16(0, out);
  AppendWord16(0, out);
  AppendWord16(static_cast<unsigned>(screen.cols - 1), out);
  // A screen without rows gets bottom 0; without the max, -1 would be written as 65535.
  AppendWord16(static_cast<unsigned>(std::max(screen.rows, 1) - 1), out);
  const std::vector<Cell>& cells = screen.cells;
  for (std::size_t i = 0; i < cells.size();) {
    std::size_t n = 1;
    while (i + n < cells.size() && n < MaxRun && cells[i + n] == cells[i]) ++n;
    // A run costs six bytes and n plain pairs 2n, so it pays from four cells on. A cell of
    // character 1 needs a run even when alone, or ReadIdf would take it for the mark. 300 equal
    // cells become runs of 255 and 45.
    if (n >= 4 || cells[i].ch == RunMark) {
      out += static_cast<char>(RunMark);
      out += '\0';
      AppendWord16(static_cast<unsigned>(n), out);
    } else {
      n = 1;
    }
    out += static_cast<char>(cells[i].ch);
    out += static_cast<char>(cells[i].attr);
    i += n;
  }
  // The font and then the palette must come last, as ReadIdf looks for them there.
  out.append(font->begin(), font->end());
  for (const std::uint32_t rgb : screen.palette.value_or(DefaultPalette)) AppendDacColor(rgb, out);
  return written;
}
