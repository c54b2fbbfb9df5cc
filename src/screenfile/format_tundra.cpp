// TundraDraw: the byte 24 and "TUNDRA24", then an 80-column screen as characters drawn in the
// current colours, and commands: 1 moves to a row and column (32 bits each, high byte first); 2,
// 4 and 6 set the foreground, the background or both (0RGB, 32 bits each) and draw the character
// that follows them. A file of at most 16 colours is read in a palette, those not the VGA palette's
// becoming the drawing's own; one of more is read as cells in exact colours.
#include <algorithm>
#include <optional>
#include <string>

#include "platform/base/colour.h"
#include "screenfile/cell_formats.h"

namespace {

constexpr std::uint8_t Id[] = {24, 'T', 'U', 'N', 'D', 'R', 'A', '2', '4'};
constexpr std::uint8_t Position = 1, Foreground = 2, Background = 4, Both = 6;
constexpr int Columns = 80;

// A 32-bit value at p, high byte first.
std::uint32_t Word32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 | p[2] << 8 | p[3];
}

void AppendWord32(std::uint32_t value, std::string& out) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(value >> shift & 0xFF);
}

bool IsCommand(std::uint8_t ch) { return ch == Position || ch == Foreground || ch == Background || ch == Both; }

// The colour of the palette nearest an RGB one: an exact one first, else by the squared distance.
std::uint8_t NearestIn(const Palette& palette, std::uint32_t rgb) {
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < 16; ++i) {
    const long dr = static_cast<long>(rgb >> 16 & 0xFF) - (palette[i] >> 16 & 0xFF);
    const long dg = static_cast<long>(rgb >> 8 & 0xFF) - (palette[i] >> 8 & 0xFF);
    const long db = static_cast<long>(rgb & 0xFF) - (palette[i] & 0xFF);
    const long distance = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || distance < bestDistance) best = i, bestDistance = distance;
  }
  return static_cast<std::uint8_t>(best);
}

}  // namespace

// The 16 colours a file's colours are shown in: the VGA palette, with each colour that is not one
// of its own put in the place of its nearest VGA colour that the file leaves free (else any free
// place); none needed when every colour is a VGA one. Nothing when there are more than 16.
std::optional<Palette> PaletteFor(const std::vector<std::uint32_t>& colors) {
  Palette palette = DefaultPalette;
  bool taken[16] = {};
  std::vector<std::uint32_t> others;
  for (const std::uint32_t rgb : colors) {
    const auto vga = std::find(palette.begin(), palette.end(), rgb);
    if (vga != palette.end()) {
      taken[vga - palette.begin()] = true;
    } else if (std::find(others.begin(), others.end(), rgb) == others.end()) {
      others.push_back(rgb);
    }
  }
  if (others.empty()) return palette;
  for (const std::uint32_t rgb : others) {
    int place = NearestIn(palette, rgb);
    for (int i = 0; taken[place] && i < 16; ++i) place = i;
    if (taken[place]) return std::nullopt;
    palette[place] = rgb;
    taken[place] = true;
  }
  return palette;
}

CellRead ReadTundra(std::span<const std::uint8_t> data) {
  CellRead read;
  if (CellFormatOfContent(data) != CellFormat::Tundra) {
    read.failure = "no TundraDraw id";
    return read;
  }
  // The cells with their colours as the file gives them; the palette is chosen after.
  struct Drawn {
    std::uint8_t ch = ' ';
    std::uint32_t fore = 0, back = 0;
  };
  std::vector<Drawn> drawn;
  std::vector<std::uint32_t> colors;
  std::uint32_t fore = 0, back = 0;
  std::size_t row = 0, column = 0;
  const std::size_t limit = static_cast<std::size_t>(Columns) * Document::MaxRows;
  for (std::size_t at = std::size(Id); at < data.size();) {
    const std::uint8_t byte = data[at];
    const std::size_t length = byte == Position ? 9 : byte == Both ? 10 : byte == Foreground || byte == Background ? 6 : 1;
    if (at + length > data.size()) {
      read.failure = "a command is cut short at byte " + std::to_string(at);
      return read;
    }
    if (byte == Position) {
      const std::uint32_t y = Word32(&data[at + 1]), x = Word32(&data[at + 5]);
      if (x >= static_cast<std::uint32_t>(Columns) || y >= static_cast<std::uint32_t>(Document::MaxRows)) {
        read.failure = "a position outside the drawing (row " + std::to_string(y) + ", column " + std::to_string(x) + ")";
        return read;
      }
      row = y;
      column = x;
      at += length;
      continue;
    }
    if (byte == Foreground || byte == Both) fore = Word32(&data[at + 2]) & 0xFFFFFF;
    if (byte == Background) back = Word32(&data[at + 2]) & 0xFFFFFF;
    if (byte == Both) back = Word32(&data[at + 6]) & 0xFFFFFF;
    const std::uint8_t ch = length == 1 ? byte : data[at + 1];
    at += length;
    if (column == static_cast<std::size_t>(Columns)) column = 0, ++row;
    const std::size_t index = row * Columns + column;
    if (index >= limit) {
      read.failure = "more rows than a drawing holds (" + std::to_string(Document::MaxRows) + ")";
      return read;
    }
    if (drawn.size() <= index) drawn.resize((row + 1) * Columns, Drawn{});
    drawn[index] = Drawn{ch, fore, back};
    for (const std::uint32_t rgb : {fore, back})
      if (std::find(colors.begin(), colors.end(), rgb) == colors.end() && colors.size() <= 16) colors.push_back(rgb);
    ++column;
  }
  const std::optional<Palette> own = PaletteFor(colors);
  std::vector<Cell>& cells = read.screen.cells;
  cells.reserve(drawn.size());
  if (own) {
    for (const Drawn& d : drawn)
      cells.push_back(Cell{d.ch, static_cast<std::uint8_t>(NearestIn(*own, d.back) << 4 | NearestIn(*own, d.fore))});
    if (*own != DefaultPalette) read.screen.palette = own;
  } else {
    NearestAttrs attrs;
    for (const Drawn& d : drawn) cells.push_back(ExactCell(d.ch, d.fore, d.back, attrs.Of(d.fore, d.back, true)));
  }
  read.screen.cols = Columns;
  read.screen.rows = static_cast<int>(cells.size() / Columns);
  read.screen.iceColors = AnyBrightBackground(cells);
  return read;
}

WriteResult WriteTundra(const CellScreen& screen) {
  WriteResult written;
  if (RefusedAtEightyColumns(screen, written)) return written;
  const Palette palette = screen.palette.value_or(DefaultPalette);
  std::string& out = written.bytes;
  out.assign(std::begin(Id), std::end(Id));
  std::uint32_t fore = 0, back = 0;
  for (const Cell c : screen.cells) {
    const std::uint32_t f = c.Exact() ? c.fg.Value() : palette[c.attr & 0x0F];
    const std::uint32_t b = c.Exact() ? c.bg.Value() : palette[c.attr >> 4];
    const bool newFore = f != fore, newBack = b != back;
    if (newFore || newBack || IsCommand(c.ch)) {
      out += static_cast<char>(newFore && newBack ? Both : newBack ? Background : Foreground);
      out += static_cast<char>(c.ch);
      if (newFore || !newBack) AppendWord32(f, out);
      if (newBack) AppendWord32(b, out);
    } else {
      out += static_cast<char>(c.ch);
    }
    fore = f;
    back = b;
  }
  return written;
}
