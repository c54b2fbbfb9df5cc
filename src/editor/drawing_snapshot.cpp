#include "editor/drawing_snapshot.h"

#include <cstring>

#include "platform/base/geometry.h"

namespace {

constexpr std::uint64_t FnvOffset = 14695981039346656037ull, FnvPrime = 1099511628211ull;
constexpr std::size_t CellBytes = 2;
// A directory or file name of a snapshot is at most this long.
constexpr std::uint32_t MaxNameLength = 1u << 16;

void PutNumber(std::string& out, std::uint32_t n) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((n >> (8 * i)) & 0xFF);
}

// Reads the bytes of a snapshot front to back; every read says whether the bytes were there.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool Number(std::uint32_t& n) {
    if (left() < 4) return false;
    n = 0;
    for (int i = 0; i < 4; ++i) n |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
    at_ += 4;
    return true;
  }
  bool Text(std::uint32_t length, std::string& text) {
    if (left() < length) return false;
    text.assign(bytes_.substr(at_, length));
    at_ += length;
    return true;
  }
  std::size_t left() const { return bytes_.size() - at_; }
  std::size_t at() const { return at_; }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

}  // namespace

std::string SnapshotHead(std::string_view directory, std::string_view file, int cursorX, int cursorY, int rows) {
  std::string head(SnapshotMagic);
  PutNumber(head, SnapshotVersion);
  PutNumber(head, static_cast<std::uint32_t>(directory.size()));
  head += directory;
  PutNumber(head, static_cast<std::uint32_t>(file.size()));
  head += file;
  PutNumber(head, static_cast<std::uint32_t>(cursorX));
  PutNumber(head, static_cast<std::uint32_t>(cursorY));
  PutNumber(head, static_cast<std::uint32_t>(rows));
  return head;
}

std::uint64_t SnapshotChecksum(std::span<const std::string_view> pieces) {
  std::uint64_t sum = FnvOffset;
  for (std::string_view piece : pieces)
    for (char c : piece) sum = (sum ^ static_cast<unsigned char>(c)) * FnvPrime;
  return sum;
}

void ChecksumBytes(std::uint64_t sum, char out[8]) {
  for (int i = 0; i < 8; ++i) out[i] = static_cast<char>((sum >> (8 * i)) & 0xFF);
}

std::string EncodeSnapshot(const DrawingSnapshot& s) {
  std::string bytes = SnapshotHead(s.directory, s.file, s.cursorX, s.cursorY, s.rows);
  const std::size_t cellsAt = bytes.size();
  bytes.resize(cellsAt + s.cells.size() * CellBytes);
  for (std::size_t i = 0; i < s.cells.size(); ++i) {
    bytes[cellsAt + 2 * i] = static_cast<char>(s.cells[i].ch);
    bytes[cellsAt + 2 * i + 1] = static_cast<char>(s.cells[i].attr);
  }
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
  std::uint32_t version = 0, length = 0, x = 0, y = 0, rows = 0;
  if (!in.Number(version)) return why = "cut short", false;
  if (version != SnapshotVersion) return why = "written by another version of Velmor", false;
  if (!in.Number(length) || length > MaxNameLength || !in.Text(length, s.directory)) return why = "cut short", false;
  if (!in.Number(length) || length > MaxNameLength || !in.Text(length, s.file)) return why = "cut short", false;
  if (!in.Number(x) || !in.Number(y) || !in.Number(rows)) return why = "cut short", false;
  if (rows < static_cast<std::uint32_t>(ViewRows) || rows > static_cast<std::uint32_t>(MaxDrawingRows) ||
      x < 1 || x > static_cast<std::uint32_t>(DrawingCols) || y < 1 || y > rows)
    return why = "damaged", false;
  const std::size_t cells = static_cast<std::size_t>(rows) * DrawingCols;
  if (in.left() != cells * CellBytes + 8) return why = in.left() < cells * CellBytes + 8 ? "cut short" : "damaged", false;
  const std::size_t cellsAt = SnapshotMagic.size() + in.at();
  const std::string_view body[] = {bytes.substr(0, cellsAt + cells * CellBytes)};
  char sum[8];
  ChecksumBytes(SnapshotChecksum(body), sum);
  if (std::memcmp(sum, bytes.data() + cellsAt + cells * CellBytes, 8) != 0) return why = "damaged", false;
  s.cursorX = static_cast<int>(x);
  s.cursorY = static_cast<int>(y);
  s.rows = static_cast<int>(rows);
  s.cells.resize(cells);
  for (std::size_t i = 0; i < cells; ++i)
    s.cells[i] = Cell{static_cast<std::uint8_t>(bytes[cellsAt + 2 * i]), static_cast<std::uint8_t>(bytes[cellsAt + 2 * i + 1])};
  return true;
}
