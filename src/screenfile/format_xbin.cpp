// XBin: an 11-byte header ("XBIN" ^Z, width and height in cells, the font's rows, the flags),
// then a 16-colour palette of 6-bit levels, a font, and the cells, each part present as the flags
// say; cells either as pairs or in runs of up to 64 cells of four kinds.
#include <algorithm>
#include <string>

#include "screenfile/cell_formats.h"

namespace {

constexpr std::size_t HeaderLength = 11, PaletteLength = 48;
constexpr std::uint8_t HasPalette = 0x01, HasFont = 0x02, Compressed = 0x04, NonBlink = 0x08, FiveTwelve = 0x10;
// The kinds of a compressed run, in its first byte's top two bits.
constexpr std::uint8_t RunPlain = 0x00, RunCharacter = 0x40, RunAttribute = 0x80, RunBoth = 0xC0;
constexpr int MaxRun = 64;

// Reads the compressed cells into screen.cells; empty, else what is wrong.
std::string Decompress(std::span<const std::uint8_t> data, std::size_t at, std::size_t cells, std::vector<Cell>& out) {
  while (out.size() < cells) {
    if (at >= data.size()) return "its compressed cells end after " + std::to_string(out.size()) + " of " + std::to_string(cells) + " cells";
    const std::uint8_t kind = data[at] & 0xC0;
    const std::size_t count = (data[at] & 0x3F) + 1u;
    ++at;
    if (out.size() + count > cells) return "a compressed run goes past the screen's last cell";
    const std::size_t shared = kind == RunPlain ? 0 : kind == RunBoth ? 2 : 1;
    const std::size_t each = kind == RunPlain ? 2 : kind == RunBoth ? 0 : 1;
    if (at + shared + each * count > data.size()) return "a compressed run goes past the end of the file";
    for (std::size_t i = 0; i < count; ++i) {
      Cell c{};
      switch (kind) {
        case RunPlain: c = Cell{data[at + 2 * i], data[at + 2 * i + 1]}; break;
        case RunCharacter: c = Cell{data[at], data[at + 1 + i]}; break;
        case RunAttribute: c = Cell{data[at + 1 + i], data[at]}; break;
        default: c = Cell{data[at], data[at + 1]}; break;
      }
      out.push_back(c);
    }
    at += shared + each * count;
  }
  return {};
}

// How many cells from i on (within the row's end and a run's length) are the same as cell i by
// the test.
template <typename Same>
int Alike(std::span<const Cell> row, std::size_t i, Same same) {
  int n = 1;
  while (i + n < row.size() && n < MaxRun && same(row[i], row[i + n])) ++n;
  return n;
}

// One row in runs: a run of equal cells, of one character or of one attribute where two or more
// share it, else plain pairs up to the next such run.
void CompressRow(std::span<const Cell> row, std::string& out) {
  const auto both = [](Cell a, Cell b) { return a.ch == b.ch && a.attr == b.attr; };
  const auto character = [](Cell a, Cell b) { return a.ch == b.ch; };
  const auto attribute = [](Cell a, Cell b) { return a.attr == b.attr; };
  std::size_t i = 0;
  while (i < row.size()) {
    const int same = Alike(row, i, both), chars = Alike(row, i, character), attrs = Alike(row, i, attribute);
    if (same >= 2) {
      out += static_cast<char>(RunBoth | (same - 1));
      out += static_cast<char>(row[i].ch);
      out += static_cast<char>(row[i].attr);
      i += same;
    } else if (chars >= 2 || attrs >= 2) {
      const bool byChar = chars >= attrs;
      const int n = byChar ? chars : attrs;
      out += static_cast<char>((byChar ? RunCharacter : RunAttribute) | (n - 1));
      out += static_cast<char>(byChar ? row[i].ch : row[i].attr);
      for (int k = 0; k < n; ++k) out += static_cast<char>(byChar ? row[i + k].attr : row[i + k].ch);
      i += n;
    } else {
      std::size_t n = 1;
      while (i + n < row.size() && n < MaxRun && Alike(row, i + n, character) < 2 && Alike(row, i + n, attribute) < 2) ++n;
      out += static_cast<char>(RunPlain | (n - 1));
      for (std::size_t k = 0; k < n; ++k) {
        out += static_cast<char>(row[i + k].ch);
        out += static_cast<char>(row[i + k].attr);
      }
      i += n;
    }
  }
}

}  // namespace

CellRead ReadXBin(std::span<const std::uint8_t> data) {
  CellRead read;
  if (data.size() < HeaderLength || CellFormatOfContent(data) != CellFormat::XBin) {
    read.failure = data.size() < HeaderLength ? "too short for an XBin header" : "no XBin id";
    return read;
  }
  const unsigned width = Word16(&data[5]), height = Word16(&data[7]);
  const std::uint8_t flags = data[10];
  const unsigned fontHeight = data[9] == 0 ? 16 : data[9];
  if (width == 0 || height == 0) {
    read.failure = "its header gives no " + std::string(width == 0 ? "columns" : "rows");
    return read;
  }
  if (width > static_cast<unsigned>(Document::MaxCols) || height > static_cast<unsigned>(Document::MaxRows)) {
    read.failure = std::to_string(width) + "x" + std::to_string(height) + " cells, more than a drawing holds (" +
                   std::to_string(Document::MaxCols) + "x" + std::to_string(Document::MaxRows) + ")";
    return read;
  }
  if ((flags & HasFont) && fontHeight > static_cast<unsigned>(ScreenFont::MaxHeight)) {
    read.failure = "a font of " + std::to_string(fontHeight) + " rows, more than 32";
    return read;
  }
  CellScreen& screen = read.screen;
  screen.cols = static_cast<int>(width);
  screen.rows = static_cast<int>(height);
  screen.iceColors = (flags & NonBlink) != 0;
  std::size_t at = HeaderLength;
  if (flags & HasPalette) {
    if (at + PaletteLength > data.size()) {
      read.failure = "its palette is cut short";
      return read;
    }
    Palette palette;
    for (int i = 0; i < 16; ++i) palette[i] = DacColor(&data[at + 3 * i]);
    screen.palette = palette;
    at += PaletteLength;
  }
  if (flags & HasFont) {
    ScreenFont font;
    font.height = static_cast<int>(fontHeight);
    font.glyphs = (flags & FiveTwelve) ? 512 : 256;
    const std::size_t length = static_cast<std::size_t>(font.glyphs) * fontHeight;
    if (at + length > data.size()) {
      read.failure = "its font is cut short";
      return read;
    }
    font.bitmap.assign(data.begin() + static_cast<std::ptrdiff_t>(at), data.begin() + static_cast<std::ptrdiff_t>(at + length));
    screen.font = std::move(font);
    at += length;
  }
  const std::size_t cells = static_cast<std::size_t>(width) * height;
  // A run of up to 64 cells takes at least two bytes: a header's count is never trusted further.
  screen.cells.reserve(std::min(cells, (data.size() - at) * MaxRun / 2 + 1));
  if (flags & Compressed) {
    read.failure = Decompress(data, at, cells, screen.cells);
    return read;
  }
  if (data.size() - at < cells * 2) {
    read.failure = "its header gives " + std::to_string(cells) + " cells, the file holds " + std::to_string((data.size() - at) / 2);
    return read;
  }
  for (std::size_t i = 0; i < cells; ++i) screen.cells.push_back(Cell{data[at + 2 * i], data[at + 2 * i + 1]});
  return read;
}

WriteResult WriteXBin(const CellScreen& screen) {
  WriteResult written;
  std::string& out = written.bytes;
  const bool font = screen.font && screen.font->bitmap.size() == static_cast<std::size_t>(screen.font->glyphs) * screen.font->height;
  std::string plain, packed;
  for (int y = 0; y < screen.rows; ++y) {
    const std::span<const Cell> row(screen.cells.data() + static_cast<std::size_t>(y) * screen.cols, static_cast<std::size_t>(screen.cols));
    for (const Cell c : row) {
      plain += static_cast<char>(c.ch);
      plain += static_cast<char>(c.attr);
    }
    CompressRow(row, packed);
  }
  const bool compress = packed.size() < plain.size();
  std::uint8_t flags = 0;
  if (screen.palette) flags |= HasPalette;
  if (font) flags |= HasFont | (screen.font->glyphs == 512 ? FiveTwelve : 0);
  if (compress) flags |= Compressed;
  if (screen.iceColors) flags |= NonBlink;
  out = "XBIN\x1A";
  AppendWord16(static_cast<unsigned>(screen.cols), out);
  AppendWord16(static_cast<unsigned>(screen.rows), out);
  out += static_cast<char>(font ? screen.font->height : 16);
  out += static_cast<char>(flags);
  if (screen.palette)
    for (const std::uint32_t rgb : *screen.palette) AppendDacColor(rgb, out);
  if (font) out.append(screen.font->bitmap.begin(), screen.font->bitmap.end());
  out += compress ? packed : plain;
  return written;
}
