// The writers of the BBS packages' colour codes: one skeleton over a format's codes. A writer builds
// the file with the owner of every byte (a cell's character, or a code), then reads the bytes back
// the way the format's reader does: a character that would be read as (part of) a code gets the
// format's escape, or is refused.
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/geometry.h"
#include "screenfile/code_format.h"
#include "screenfile/row_writer.h"
#include "screenfile/writers.h"

namespace {

using Why = UnwritableCell::Why;

// The bytes of a file and, for each, the cell whose character it is (x 0 for the bytes of a code or
// a line end).
struct CodedOutput {
  struct Owner {
    int x = 0, y = 0;
    bool Text() const { return x != 0; }
  };
  std::string bytes;
  std::vector<Owner> owners;

  void Codes(std::string_view codes) {
    bytes += codes;
    owners.resize(bytes.size());
  }
  void Text(std::uint8_t ch, int x, int y) {
    bytes += static_cast<char>(ch);
    owners.push_back({x, y});
  }
  std::span<const std::uint8_t> From(std::size_t i) const {
    return std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()).subspan(i);
  }
};

// The codes that set a cell's colour, and the colour they set.
struct ColorStep {
  std::string codes;
  std::uint8_t attr;
};

// The codes a cell needs after colour `from`. A blank shows only its background, so any colour
// with that background will do for it: its own unless another takes fewer codes (or its own
// cannot be said). None when the format cannot say the colour at all.
std::optional<ColorStep> StepTo(const CodeFormat& format, std::uint8_t from, Cell cell) {
  if (cell.ch != ' ') {
    std::optional<std::string> codes = format.change(from, cell.attr);
    if (!codes) return std::nullopt;
    return ColorStep{std::move(*codes), cell.attr};
  }
  std::optional<ColorStep> best;
  auto consider = [&](std::uint8_t attr) {
    std::optional<std::string> codes = format.change(from, attr);
    if (codes && (!best || codes->size() < best->codes.size())) best = ColorStep{std::move(*codes), attr};
  };
  consider(cell.attr);
  for (int attr = 0; attr < 256; ++attr)
    if ((attr & Attr::Background) == (cell.attr & Attr::Background)) consider(static_cast<std::uint8_t>(attr));
  return best;
}

// Appends the rows of the area: the colour codes wherever the colour changes, the characters, and
// a line end after every row that does not reach the drawing's last column (and after none at the drawing's row
// limit, where a reader would scroll). A row's trailing blanks are left out where a reader shows
// the same blanks by itself: on the first ViewRows rows those of the blank screen a file starts
// on, below them those of the colour in force when the row was added. Stops at the first cell
// whose colour the format cannot say or whose character it keeps for itself.
std::optional<UnwritableCell> AppendRows(const CodeFormat& format, const Document& doc, const Rect& area,
                                         CodedOutput& out) {
  const Rect r = area.Within(doc.Bounds());
  if (r.Empty()) return std::nullopt;
  std::uint8_t assumed = CodedStartAttr;
  for (int y = r.y1; y <= r.y2; ++y) {
    const int fileRow = y - r.y1 + 1;
    const int fill = (fileRow <= ViewRows ? CodedStartAttr : assumed) & Attr::Background;
    const std::span<const Cell> cells =
        doc.Row(y).subspan(static_cast<std::size_t>(r.x1 - 1), static_cast<std::size_t>(r.Width()));
    std::size_t n = cells.size();
    while (n > 0 && cells[n - 1].ch == ' ' && (cells[n - 1].attr & Attr::Background) == fill) --n;
    for (std::size_t i = 0; i < n; ++i) {
      const Cell cell = cells[i];
      const int x = r.x1 + static_cast<int>(i);
      if (NeedsColorChange(assumed, cell)) {
        std::optional<ColorStep> step = StepTo(format, assumed, cell);
        if (!step) return UnwritableCell{x, y, Why::Colour};
        out.Codes(step->codes);
        assumed = step->attr;
      }
      if (format.reserved.find(static_cast<char>(cell.ch)) != std::string_view::npos)
        return UnwritableCell{x, y, Why::Character};
      if (fileRow == MaxDrawingRows && x == r.x1 + doc.Cols() - 1) return UnwritableCell{x, y, Why::Limit};
      out.Text(cell.ch, x, y);
    }
    if (n < static_cast<std::size_t>(doc.Cols()) && fileRow < MaxDrawingRows) out.Codes("\r\n");
  }
  return std::nullopt;
}

// The output with the format's escape for every character that would otherwise be read, with the
// bytes after it, as a code.
CodedOutput WithEscapes(const CodeFormat& format, const CodedOutput& out) {
  if (format.escape.empty()) return out;
  CodedOutput escaped;
  for (std::size_t i = 0; i < out.bytes.size(); ++i) {
    const auto ch = static_cast<std::uint8_t>(out.bytes[i]);
    if (out.owners[i].Text() && ch == format.escaped && format.match(out.From(i)).kind != Code::Kind::None)
      escaped.Codes(format.escape);
    else if (out.owners[i].Text())
      escaped.Text(ch, out.owners[i].x, out.owners[i].y);
    else
      escaped.Codes(out.bytes.substr(i, 1));
  }
  return escaped;
}

// True for the characters no coded reader takes as characters.
bool IsControl(std::uint8_t ch) {
  using namespace CodedControl;
  return ch == Tab || ch == LineFeed || ch == FormFeed || ch == CarriageReturn;
}

// Reads the bytes as the format's reader does: the first character that would not come back as
// itself (one read as part of a code, a control character, a ^Z as the last byte of a whole file).
std::optional<UnwritableCell> FirstMisread(const CodeFormat& format, const CodedOutput& out, bool whole) {
  const std::size_t n = out.bytes.size();
  for (std::size_t i = 0; i < n;) {
    const Code code = format.match(out.From(i));
    if (code.kind != Code::Kind::None) {
      for (std::size_t k = i; k < i + code.length; ++k)
        if (out.owners[k].Text()) return UnwritableCell{out.owners[k].x, out.owners[k].y, Why::ReadsAsCode};
      i += code.length;
      continue;
    }
    const auto ch = static_cast<std::uint8_t>(out.bytes[i]);
    if (out.owners[i].Text() && (IsControl(ch) || (whole && i + 1 == n && ch == CodedControl::EndOfFile)))
      return UnwritableCell{out.owners[i].x, out.owners[i].y, Why::Character};
    ++i;
  }
  return std::nullopt;
}

}  // namespace

WriteResult WriteCoded(const CodeFormat& format, const Document& doc, const Rect& area, SaveAction action) {
  CodedOutput out;
  if (action == SaveAction::Home || action == SaveAction::ClearScreen) out.Codes(format.clearScreen);
  const std::optional<UnwritableCell> stopped = AppendRows(format, doc, area, out);
  CodedOutput escaped = WithEscapes(format, out);
  // A misread character comes before the cell the rows stopped at, if they did.
  if (std::optional<UnwritableCell> misread = FirstMisread(format, escaped, !stopped)) return {{}, misread};
  if (stopped) return {{}, stopped};
  return {std::move(escaped.bytes), {}};
}
