#include "editor/drawing_snapshot.h"

#include <array>
#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/base/geometry.h"

namespace {

constexpr std::uint64_t FnvOffset = 14695981039346656037ull, FnvPrime = 1099511628211ull;
// A cell's bytes: character and attribute before exact colours; since, also whether it is exact
// and its foreground and background (red, green, blue each).
constexpr std::size_t PaletteCellBytes = 2, CellBytes = 9;
// The version before the width: its drawings are 80 columns wide.
constexpr std::uint32_t WidthlessVersion = 2;
// The version before exact colours, the palette, the font and the format of cells: cells of two
// bytes, and none of the rest.
constexpr std::uint32_t FontlessVersion = 3;
// A directory or file name of a snapshot is at most this long.
constexpr std::uint32_t MaxNameLength = 1u << 16;

// A record's text fields and comment lines are at most this long, and there are at most this
// many comment lines.
constexpr std::uint32_t MaxInfoText = 1024, MaxInfoComments = 255;

// Appends a number in its size's little-endian bytes.
template <typename N>
void PutNumber(std::string& out, N n) {
  // N sets how many bytes are written, so callers cast to a fixed-width type: a std::uint16_t of
  // 0x1234 becomes 34 12.
  for (std::size_t i = 0; i < sizeof(N); ++i) out += static_cast<char>((static_cast<std::uint64_t>(n) >> (8 * i)) & 0xFF);
}

void PutText(std::string& out, std::string_view text) {
  PutNumber(out, static_cast<std::uint32_t>(text.size()));
  out += text;
}

// Reads the bytes of a snapshot front to back; every read says whether the bytes were there.
class Reader {
 public:
  // Keeps a view, not a copy, so the bytes must outlive the reader.
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  template <typename N>
  bool Number(N& n) {
    if (left() < sizeof(N)) return false;
    std::uint64_t v = 0;
    // Going through unsigned char keeps a byte of 0x80 or more from being sign-extended over the
    // higher bits.
    for (std::size_t i = 0; i < sizeof(N); ++i) v |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
    n = static_cast<N>(v);
    at_ += sizeof(N);
    return true;
  }
  // A text written by PutText, of at most max bytes.
  bool LongText(std::uint32_t max, std::string& text) {
    std::uint32_t length = 0;
    // The length is tested against max before any text is copied, so a damaged length does not ask
    // for a huge string.
    return Number(length) && length <= max && Text(length, text);
  }
  bool Text(std::uint32_t length, std::string& text) {
    if (left() < length) return false;
    text.assign(bytes_.substr(at_, length));
    at_ += length;
    return true;
  }
  // Passes over count bytes, which the caller knows are there.
  void Skip(std::size_t count) { at_ += count; }
  std::size_t left() const { return bytes_.size() - at_; }
  std::size_t at() const { return at_; }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// Reads the font and the format of cells that follow the record; false when they are not whole.
bool ReadLook(Reader& in, ScreenInfo& info) {
  std::uint8_t hasFont = 0, readFrom = 0;
  if (!in.Number(hasFont) || hasFont > 1) return false;
  info.font.reset();
  if (hasFont) {
    ScreenFont font;
    std::uint8_t height = 0;
    std::uint16_t glyphs = 0;
    std::string bitmap;
    if (!in.Number(height) || !in.Number(glyphs) || height < ScreenFont::MinHeight || height > ScreenFont::MaxHeight ||
        (glyphs != 256 && glyphs != 512) || !in.Text(static_cast<std::uint32_t>(height) * glyphs, bitmap))
      return false;
    font.height = height;
    font.glyphs = glyphs;
    font.bitmap.assign(bitmap.begin(), bitmap.end());
    info.font = std::move(font);
  }
  if (!in.Number(readFrom) || readFrom > static_cast<std::uint8_t>(CellFormat::Tundra)) return false;
  info.readFrom = static_cast<CellFormat>(readFrom);
  return true;
}

// Reads an info block's content (after its length), of the snapshot's version; false when it is
// not one whole.
bool ReadInfo(Reader& in, ScreenInfo& info, std::uint32_t version) {
  std::uint8_t ice = 0, hasRecord = 0;
  if (!in.Number(ice) || !in.Number(hasRecord) || ice > 1 || hasRecord > 1) return false;
  info.iceColors = ice == 1;
  info.palette = DefaultPalette;
  if (version == SnapshotVersion)
    for (std::uint32_t& colour : info.palette) {
      std::uint8_t rgb[3];
      if (!in.Number(rgb[0]) || !in.Number(rgb[1]) || !in.Number(rgb[2])) return false;
      colour = Rgb{rgb[0], rgb[1], rgb[2]}.Value();
    }
  info.sauce.reset();
  info.font.reset();
  info.readFrom = CellFormat::None;
  if (!hasRecord) return (version <= FontlessVersion || ReadLook(in, info)) && in.left() == 0;
  SauceRecord r;
  std::uint32_t comments = 0;
  if (!in.LongText(MaxInfoText, r.title) || !in.LongText(MaxInfoText, r.author) || !in.LongText(MaxInfoText, r.group) ||
      !in.LongText(MaxInfoText, r.date) || !in.Number(r.fileSize) || !in.Number(r.dataType) || !in.Number(r.fileType) ||
      !in.Number(r.tInfo1) || !in.Number(r.tInfo2) || !in.Number(r.tInfo3) || !in.Number(r.tInfo4) ||
      !in.Number(r.flags) || !in.LongText(MaxInfoText, r.fontName) || !in.Number(comments) || comments > MaxInfoComments)
    return false;
  r.comments.resize(comments);
  for (std::string& line : r.comments)
    if (!in.LongText(MaxInfoText, line)) return false;
  info.sauce = std::move(r);
  return (version <= FontlessVersion || ReadLook(in, info)) && in.left() == 0;
}

// A cell from its bytes, in either version's size; false for an exact flag that is not 0 or 1, or
// colours on a palette cell.
bool ReadCell(std::string_view bytes, Cell& c) {
  const auto byte = [bytes](std::size_t k) { return static_cast<std::uint8_t>(bytes[k]); };
  if (bytes.size() == PaletteCellBytes) {
    c = Cell{byte(0), byte(1)};
    return true;
  }
  const Rgb fg{byte(3), byte(4), byte(5)}, bg{byte(6), byte(7), byte(8)};
  if (byte(2) > 1 || (byte(2) == 0 && (fg != Rgb{} || bg != Rgb{}))) return false;
  c = Cell{byte(0), byte(1), byte(2) == 1, fg, bg};
  return true;
}

}  // namespace

std::string InfoBlock(const ScreenInfo& info) {
  std::string content;
  PutNumber(content, static_cast<std::uint8_t>(info.iceColors));
  PutNumber(content, static_cast<std::uint8_t>(info.sauce.has_value()));
  for (std::uint32_t colour : info.palette)
    for (int shift : {16, 8, 0}) PutNumber(content, static_cast<std::uint8_t>(colour >> shift));
  if (const auto& r = info.sauce) {
    PutText(content, r->title);
    PutText(content, r->author);
    PutText(content, r->group);
    PutText(content, r->date);
    PutNumber(content, r->fileSize);
    PutNumber(content, r->dataType);
    PutNumber(content, r->fileType);
    for (std::uint16_t n : {r->tInfo1, r->tInfo2, r->tInfo3, r->tInfo4}) PutNumber(content, n);
    PutNumber(content, r->flags);
    PutText(content, r->fontName);
    PutNumber(content, static_cast<std::uint32_t>(r->comments.size()));
    for (const std::string& line : r->comments) PutText(content, line);
  }
  PutNumber(content, static_cast<std::uint8_t>(info.font.has_value()));
  if (const auto& font = info.font) {
    PutNumber(content, static_cast<std::uint8_t>(font->height));
    PutNumber(content, static_cast<std::uint16_t>(font->glyphs));
    content.append(font->bitmap.begin(), font->bitmap.end());
  }
  PutNumber(content, static_cast<std::uint8_t>(info.readFrom));
  std::string block;
  PutText(block, content);
  return block;
}

std::string SnapshotHead(std::string_view directory, std::string_view file, int cursorX, int cursorY, int rows,
                         int cols) {
  std::string head(SnapshotMagic);
  PutNumber(head, SnapshotVersion);
  PutText(head, directory);
  PutText(head, file);
  PutNumber(head, static_cast<std::uint32_t>(cursorX));
  PutNumber(head, static_cast<std::uint32_t>(cursorY));
  PutNumber(head, static_cast<std::uint32_t>(rows));
  PutNumber(head, static_cast<std::uint32_t>(cols));
  return head;
}

std::uint64_t SnapshotChecksum(std::span<const std::string_view> pieces) {
  // The sum runs on across the pieces, so "ab" and "c" give the same result as "abc", and parts
  // need not be joined to be summed.
  std::uint64_t sum = FnvOffset;
  for (std::string_view piece : pieces)
    for (char c : piece) sum = (sum ^ static_cast<unsigned char>(c)) * FnvPrime;
  return sum;
}

void ChecksumBytes(std::uint64_t sum, char out[8]) {
  for (int i = 0; i < 8; ++i) out[i] = static_cast<char>((sum >> (8 * i)) & 0xFF);
}

std::string EncodeSnapshot(const DrawingSnapshot& s) {
  std::string bytes = SnapshotHead(s.directory, s.file, s.cursorX, s.cursorY, s.rows, s.cols);
  const std::size_t cellsAt = bytes.size();
  bytes.resize(cellsAt + s.cells.size() * CellBytes);
  char* out = bytes.data() + cellsAt;
  for (const Cell& c : s.cells) {
    const std::uint8_t cell[CellBytes] = {c.ch, c.attr, c.exact, c.fg.r, c.fg.g, c.fg.b, c.bg.r, c.bg.g, c.bg.b};
    out = std::copy(std::begin(cell), std::end(cell), out);
  }
  bytes += InfoBlock(s.info);
  const std::string_view all[] = {bytes};
  char sum[8];
  ChecksumBytes(SnapshotChecksum(all), sum);
  bytes.append(sum, 8);
  return bytes;
}

bool DecodeSnapshot(std::string_view bytes, DrawingSnapshot& s, std::string& why) {
  if (bytes.substr(0, SnapshotMagic.size()) != SnapshotMagic) {
    why = "not a drawing saved by Velmor";
    return false;
  }
  Reader in(bytes.substr(SnapshotMagic.size()));
  std::uint32_t version = 0, length = 0, x = 0, y = 0, rows = 0, cols = DefaultDrawingCols;
  if (!in.Number(version)) return why = "cut short", false;
  if (version != SnapshotVersion && version != FontlessVersion && version != WidthlessVersion)
    return why = "written by another version of Velmor", false;
  const std::size_t cellBytes = version == SnapshotVersion ? CellBytes : PaletteCellBytes;
  if (!in.Number(length) || length > MaxNameLength || !in.Text(length, s.directory)) return why = "cut short", false;
  if (!in.Number(length) || length > MaxNameLength || !in.Text(length, s.file)) return why = "cut short", false;
  if (!in.Number(x) || !in.Number(y) || !in.Number(rows)) return why = "cut short", false;
  if (version != WidthlessVersion && !in.Number(cols)) return why = "cut short", false;
  if (rows < static_cast<std::uint32_t>(ViewRows) || rows > static_cast<std::uint32_t>(MaxDrawingRows) || cols < 1 ||
      cols > static_cast<std::uint32_t>(MaxDrawingCols) || x < 1 || x > cols || y < 1 || y > rows)
    return why = "damaged", false;
  const std::size_t cells = static_cast<std::size_t>(rows) * cols;
  if (in.left() < cells * cellBytes + 4 + 8) return why = "cut short", false;
  const std::size_t cellsAt = SnapshotMagic.size() + in.at();
  std::uint32_t infoLength = 0;
  in.Skip(cells * cellBytes);
  in.Number(infoLength);
  if (in.left() != std::size_t{infoLength} + 8) return why = in.left() < std::size_t{infoLength} + 8 ? "cut short" : "damaged", false;
  const std::size_t sumAt = SnapshotMagic.size() + in.at() + infoLength;
  const std::string_view body[] = {bytes.substr(0, sumAt)};
  char sum[8];
  ChecksumBytes(SnapshotChecksum(body), sum);
  if (std::memcmp(sum, bytes.data() + sumAt, 8) != 0) return why = "damaged", false;
  Reader info(bytes.substr(SnapshotMagic.size() + in.at(), infoLength));
  if (!ReadInfo(info, s.info, version)) return why = "damaged", false;
  s.cursorX = static_cast<int>(x);
  s.cursorY = static_cast<int>(y);
  s.rows = static_cast<int>(rows);
  s.cols = static_cast<int>(cols);
  s.cells.resize(cells);
  for (std::size_t i = 0; i < cells; ++i)
    if (!ReadCell(bytes.substr(cellsAt + cellBytes * i, cellBytes), s.cells[i])) return why = "damaged", false;
  return true;
}
