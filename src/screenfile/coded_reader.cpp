#include "screenfile/coded_reader.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/geometry.h"
#include "screenfile/avatar_codes.h"
#include "screenfile/term_commands.h"

namespace {

constexpr int TabWidth = 8;
constexpr std::uint8_t Escape = 27;

// True for the rows of the coded formats, which the detection tells apart.
bool IsCoded(const ScreenFormat& format) { return format.codes != nullptr; }

// The drawing a coded file is read onto, as a terminal with scrollback shows it, with the
// interpreter's rules for the cursor, growth and the end of input; the colour kept by a save code
// is the codes' own.
class CodedCanvas {
 public:
  explicit CodedCanvas(Document& doc) : writer_(doc, {}, CodedStartAttr, TermGrowth::Scrollback) {
    doc.Clear(ViewRows, Cell{' ', CodedStartAttr});
    writer_.SetLineFeedReturns(true);
  }

  // What a code does.
  void Apply(const Code& code) {
    switch (code.kind) {
      case Code::Kind::Attr: writer_.SetAttr(static_cast<std::uint8_t>((writer_.Attr() & ~code.mask) | code.bits)); break;
      case Code::Kind::Clear: writer_.ClearDocument(); break;
      case Code::Kind::SaveAttr: saved_ = writer_.Attr(); break;
      case Code::Kind::RestoreAttr: writer_.SetAttr(saved_); break;
      case Code::Kind::Char: Put(code.bits); break;
      case Code::Kind::None: break;
    }
  }
  // A byte that is no code: a control the readers act on, else a character.
  void Byte(std::uint8_t b) {
    switch (b) {
      case CodedControl::CarriageReturn:
      case CodedControl::LineFeed: writer_.Write(b); break;
      case CodedControl::Tab: writer_.MoveTo(((writer_.X() - 1) / TabWidth + 1) * TabWidth + 1, writer_.Y()); break;
      case CodedControl::FormFeed: writer_.ClearDocument(); break;
      default: Put(b);
    }
  }
  // The end of the file: the rows at the end that only line ends or wraps reached go again.
  ScreenEnd Finish() {
    writer_.Finish();
    return {writer_.X(), writer_.Y(), writer_.Attr()};
  }

 private:
  void Put(std::uint8_t ch) { writer_.WriteChars(std::span<const std::uint8_t>(&ch, 1)); }

  TermWriter writer_;
  std::uint8_t saved_ = CodedStartAttr;
};

// The screen data of a file: a ^Z as the very last byte is DOS's end-of-file mark.
std::span<const std::uint8_t> ScreenData(std::span<const std::uint8_t> bytes) {
  return !bytes.empty() && bytes.back() == CodedControl::EndOfFile ? bytes.first(bytes.size() - 1) : bytes;
}

// True when the bytes hold an ANSI sequence or an Avatar command: colour changes of their own.
bool HasAnsiOrAvatar(std::span<const std::uint8_t> bytes) {
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
    if (bytes[i] == Escape && bytes[i + 1] == '[') return true;
    if (bytes[i] == Avatar::Command && bytes[i + 1] >= Avatar::SetAttr && bytes[i + 1] <= Avatar::RepeatPattern)
      return true;
  }
  return false;
}

// True when a reader of the format, going through the bytes code by code, meets a colour code.
bool HasColorCodes(const CodeFormat& format, std::span<const std::uint8_t> bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const Code code = format.match(bytes.subspan(i));
    switch (code.kind) {
      case Code::Kind::Attr:
      case Code::Kind::SaveAttr:
      case Code::Kind::RestoreAttr: return true;
      case Code::Kind::None: ++i; break;
      default: i += code.length;
    }
  }
  return false;
}

// The format's shortest code that sets the start colour.
std::string StartColourCode(const CodeFormat& format) {
  std::string best;
  for (int from = 0; from < 256; ++from) {
    if (from == CodedStartAttr) continue;
    const std::optional<std::string> code = format.change(static_cast<std::uint8_t>(from), CodedStartAttr);
    if (code && (best.empty() || code->size() < best.size())) best = *code;
  }
  return best;
}

// True when a colour change of some other kind than the wanted reader's begins at the first of the
// bytes: an ANSI sequence, an Avatar command, or another package's colour code.
bool ForeignColourAt(std::span<const std::uint8_t> bytes, const ScreenFormat* wanted) {
  if (bytes.size() >= 2 && HasAnsiOrAvatar(bytes.first(2))) return true;
  for (const ScreenFormat& coded : ScreenFormats()) {
    if (!IsCoded(coded) || &coded == wanted) continue;
    switch (coded.codes().match(bytes).kind) {
      case Code::Kind::Attr:
      case Code::Kind::SaveAttr:
      case Code::Kind::RestoreAttr: return true;
      default: break;
    }
  }
  return false;
}

// The first cell of the area whose text, read on as the file goes on (a row that reaches the last
// column runs into the next, any other ends with a line end), begins a foreign colour change; the
// area's first cell when no one cell does.
UnwritableCell FirstForeignColour(const Document& doc, const Rect& area, const ScreenFormat* wanted) {
  const Rect r = area.Within(doc.Bounds());
  std::vector<std::uint8_t> text;
  struct Place {
    int x = 0, y = 0;
  };
  std::vector<Place> cells;  // the cell of each byte of the text; none for a line end's bytes
  for (int y = r.y1; y <= r.y2; ++y) {
    for (int x = r.x1; x <= r.x2; ++x) {
      text.push_back(doc.At(x, y).ch);
      cells.push_back({x, y});
    }
    if (r.x2 < doc.Cols() || doc.At(r.x2, y).ch == ' ') {
      text.insert(text.end(), {CodedControl::CarriageReturn, CodedControl::LineFeed});
      cells.insert(cells.end(), 2, Place{});
    }
  }
  for (std::size_t i = 0; i < text.size(); ++i)
    if (cells[i].x != 0 && ForeignColourAt(std::span<const std::uint8_t>(text).subspan(i), wanted))
      return {cells[i].x, cells[i].y, UnwritableCell::Why::ReadsAsCode};
  return {r.x1, r.y1, UnwritableCell::Why::ReadsAsCode};
}

std::span<const std::uint8_t> AsBytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

}  // namespace

void KeepReadableAs(const ScreenFormat* wanted, const Document& doc, const Rect& area, WriteResult& written) {
  if (!written.Ok() || DetectCodedFormat(AsBytes(written.bytes)) == wanted) return;
  if (wanted) {
    std::string marked = StartColourCode(wanted->codes()) + written.bytes;
    if (DetectCodedFormat(AsBytes(marked)) == wanted) {
      written.bytes = std::move(marked);
      return;
    }
  }
  written = WriteResult{{}, FirstForeignColour(doc, area, wanted)};
}

void ReadCodedScreen(const CodeFormat& codes, std::span<const std::uint8_t> bytes, Document& doc, ScreenEnd& end) {
  const std::span<const std::uint8_t> data = ScreenData(bytes);
  CodedCanvas canvas(doc);
  for (std::size_t i = 0; i < data.size();) {
    const Code code = codes.match(data.subspan(i));
    if (code.kind == Code::Kind::None) {
      canvas.Byte(data[i]);
      ++i;
    } else {
      canvas.Apply(code);
      i += code.length;
    }
  }
  end = canvas.Finish();
}

const ScreenFormat* DetectCodedFormat(std::span<const std::uint8_t> bytes) {
  const std::span<const std::uint8_t> data = ScreenData(bytes);
  if (HasAnsiOrAvatar(data)) return nullptr;
  const ScreenFormat* found = nullptr;
  for (const ScreenFormat& coded : ScreenFormats()) {
    if (!IsCoded(coded) || !HasColorCodes(coded.codes(), data)) continue;
    if (found) return nullptr;  // the codes of two formats: the file is neither
    found = &coded;
  }
  return found;
}
