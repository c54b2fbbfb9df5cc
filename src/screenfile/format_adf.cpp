// ArtWorx ADF: a version byte, 64 colours of 6-bit levels (the EGA's, of which a screen shows the
// 16 at places 0-5, 20, 7 and 56-63), a font of 256 glyphs of 16 rows, then the pairs of an
// 80-column screen whose attribute bit 7 is a bright background.
#include <string>

#include "screenfile/cell_formats.h"

namespace {

constexpr std::size_t PaletteLength = 64 * 3, FontLength = 256 * 16, HeaderLength = 1 + PaletteLength + FontLength;
constexpr std::uint8_t Version = 1;
constexpr int Columns = 80;
constexpr int ShownColors[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// The EGA's colour number i as 6-bit levels: bits 2, 1, 0 two thirds of red, green, blue; bits
// 5, 4, 3 one third.
std::uint32_t EgaColor(int i) {
  const auto level = [i](int high, int low) { return static_cast<std::uint8_t>(DacTo8Bit(static_cast<std::uint8_t>((i >> high & 1) * 42 + (i >> low & 1) * 21))); };
  return static_cast<std::uint32_t>(level(2, 5)) << 16 | level(1, 4) << 8 | level(0, 3);
}

}  // namespace

CellRead ReadAdf(std::span<const std::uint8_t> data) {
  CellRead read;
  if (data.size() < HeaderLength) {
    read.failure = "too short for an ArtWorx header (" + std::to_string(HeaderLength) + " bytes)";
    return read;
  }
  if (data[0] != Version) {
    read.failure = "no ArtWorx file: version " + std::to_string(data[0]);
    return read;
  }
  const std::span<const std::uint8_t> pairs = data.subspan(HeaderLength);
  CellRead cells = ReadBin(pairs, Columns);
  if (pairs.empty()) cells = CellRead{};  // a screen without cells is a blank one
  if (!cells.Ok()) return cells;
  read.screen = std::move(cells.screen);
  read.screen.cols = Columns;
  Palette palette;
  for (int i = 0; i < 16; ++i) palette[i] = DacColor(&data[1 + 3 * static_cast<std::size_t>(ShownColors[i])]);
  read.screen.palette = palette;
  ScreenFont font;
  font.bitmap.assign(data.begin() + 1 + PaletteLength, data.begin() + HeaderLength);
  read.screen.font = std::move(font);
  read.screen.iceColors = AnyBrightBackground(read.screen.cells);
  return read;
}

WriteResult WriteAdf(const CellScreen& screen) {
  WriteResult written;
  if (RefusedAtEightyColumns(screen, written)) return written;
  const std::optional<std::vector<std::uint8_t>> font = SixteenRowFont(screen, written);
  if (!font) return written;
  const Palette palette = screen.palette.value_or(DefaultPalette);
  std::uint32_t colors[64];
  for (int i = 0; i < 64; ++i) colors[i] = EgaColor(i);
  for (int i = 0; i < 16; ++i) colors[ShownColors[i]] = palette[i];
  std::string& out = written.bytes;
  out += static_cast<char>(Version);
  for (const std::uint32_t rgb : colors) AppendDacColor(rgb, out);
  out.append(font->begin(), font->end());
  out += WriteBin(screen).bytes;
  return written;
}
