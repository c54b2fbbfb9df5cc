// The screen layer: what each event the parser reports does to the drawing, its cursor and the
// attribute in force. The grammar is in term_parser.cpp; the drawing's own rules (moves, erases,
// growth, the end of input) in term_commands.cpp.
#include "screenfile/interpreter.h"

#include <algorithm>
#include <string>

#include "platform/base/teletype.h"
#include "screenfile/avatar_codes.h"

namespace {

constexpr std::uint8_t HT = 9, FF = 12;

// An attribute after one SGR parameter. bold and blink are what SGR 1 and 5 (and the attributes
// set by Avatar) have switched on: the colour parameters keep them, while a bright colour that
// PabloDraw's 24-bit colours chose goes with its colour.
std::uint8_t ApplySgr(std::uint8_t attr, int p, bool& bold, bool& blink) {
  using namespace Attr;
  const auto with = [](int a) { return static_cast<std::uint8_t>(a); };
  switch (p) {
    case 0:  // reset: light grey on black
      bold = blink = false;
      return 0x07;
    case 1:  // bright
      bold = true;
      return with(attr | Bright);
    case 4:  // underline, which a colour screen shows as a blue foreground
      return with((attr & ~Foreground) | 1);
    case 5:  // blink
      blink = true;
      return with(attr | Blink);
    case 7:  // reverse: foreground and background colours change places; bright and blink stay
      return with((attr & (Bright | Blink)) | (attr & Foreground) << 4 | (attr & Background) >> 4);
    case 8:  // concealed: black on black; bright and blink stay
      return with(attr & (Bright | Blink));
    default:
      break;
  }
  if (p >= 30 && p <= 37)  // foreground colour
    return with((attr & ~(Foreground | Bright)) | PcColorOf(p - 30) | (bold ? Bright : 0));
  if (p >= 40 && p <= 47)  // background colour
    return with((attr & ~(Background | Blink)) | PcColorOf(p - 40) << 4 | (blink ? Blink : 0));
  return attr;
}

// A colour component of a 24-bit colour, within 0 to 255.
int Component(int value) { return std::min(value, 255); }

}  // namespace

std::uint8_t StartAttrOf(TermDialect dialect) { return dialect == TermDialect::Ansi ? 0x07 : 0x03; }

TermInterpreter::TermInterpreter(Document& doc, TermHooks hooks, SavedCursor saved, TermOptions options)
    : writer_(doc, std::move(hooks.bell), StartAttrOf(options.dialect)),
      parser_(*this, options.dialect),
      music_(hooks.music),
      goOn_(std::move(hooks.goOn)),
      saved_(saved),
      startAttr_(StartAttrOf(options.dialect)) {
  s_.TermAttr = startAttr_;
  s_.IceColors = options.iceColors;
  writer_.SetLineFeedReturns(options.lineFeedReturns);
}

void TermInterpreter::Write(std::uint8_t b) { parser_.Write(b); }
void TermInterpreter::Write(std::span<const std::uint8_t> bytes) { parser_.Write(bytes); }
void TermInterpreter::Write(std::string_view bytes) {
  Write(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}
void TermInterpreter::WriteText(std::string_view text) { writer_.WriteText(text); }
void TermInterpreter::Finish() { writer_.Finish(); }

void TermInterpreter::Emit(std::uint8_t b) {
  if (s_.AvatarInsert) writer_.InsertChar(b);
  writer_.Write(b);
}

void TermInterpreter::Text(std::span<const std::uint8_t> bytes) {
  if (!s_.AvatarInsert) {
    writer_.WriteChars(bytes);
    return;
  }
  for (std::uint8_t b : bytes) Emit(b);
}

void TermInterpreter::Control(std::uint8_t b) {
  switch (b) {
    case HT: writer_.Tab(); break;
    case FF: FormFeed(); break;
    default: Emit(b);  // BEL, BS, LF and CR, pushed in first as characters in Avatar insert mode
  }
}

void TermInterpreter::FormFeed() {
  s_.TermAttr = startAttr_;
  s_.Bold = s_.Blink = false;
  writer_.SetAttr(startAttr_);
  writer_.ClearDocument();
  s_.AvatarInsert = false;
}

void TermInterpreter::Csi(const CsiEvent& csi) {
  if (!csi.intermediates.empty()) return;  // no sequence of ours has intermediate bytes
  if (csi.leader == '?') {
    // ESC[?33h and ESC[?33l: iCE colours on and off; other private modes do nothing.
    if (csi.At(0) == 33 && (csi.final == 'h' || csi.final == 'l')) s_.IceColors = csi.final == 'h';
    return;
  }
  const int n = csi.Or(0, 1);
  switch (csi.final) {
    case '@': writer_.InsertBlanks(n); break;     // ICH: insert blank cells
    case 'A': writer_.MoveBy(0, -n); break;       // CUU: cursor up
    case 'B': writer_.MoveBy(0, n); break;        // CUD: cursor down
    case 'C': writer_.MoveBy(n, 0); break;        // CUF: cursor forward
    case 'D': writer_.MoveBy(-n, 0); break;       // CUB: cursor back
    case 'H':                                     // CUP: cursor position
    case 'f':                                     // HVP: horizontal and vertical position
      writer_.MoveTo(csi.Or(1, 1), n);
      break;
    case 'J':  // ED: erase in display; ESC[2J clears in TermAttr
      if (csi.At(0) == 2) writer_.SetAttr(s_.TermAttr);
      writer_.EraseInDisplay(csi.At(0));
      break;
    case 'K': writer_.EraseInLine(csi.At(0)); break;  // EL: erase in line
    case 'L': writer_.InsertRows(n); break;           // IL: insert lines
    case 'M': writer_.DeleteRows(n); break;           // DL: delete lines
    case 'P': writer_.DeleteCells(n); break;          // DCH: delete characters
    case 'm': SelectGraphicRendition(csi); break;     // SGR: select graphic rendition
    case 's': saved_ = {writer_.X(), writer_.Y()}; break;  // SCP: save cursor position
    case 'u':  // RCP: restore cursor position; ignored while none has been saved
      if (saved_ != SavedCursor{}) writer_.MoveTo(saved_.col, saved_.row);
      break;
    case 't': TrueColor(csi); break;  // PabloDraw's 24-bit colour
    default: break;                   // another final: the sequence does nothing
  }
}

// SGR: every parameter in turn on TermAttr, which then becomes the attribute in force.
void TermInterpreter::SelectGraphicRendition(const CsiEvent& csi) {
  for (int p : csi.params) s_.TermAttr = ApplySgr(s_.TermAttr, p, s_.Bold, s_.Blink);
  writer_.SetAttr(s_.TermAttr);
}

// PabloDraw's colours, ESC[0;R;G;Bt for the background and ESC[1;R;G;Bt for the foreground: the
// nearest of the sixteen VGA colours. A bright background is attribute bit 7, which shows as one
// only in iCE colours: such a colour switches them on.
void TermInterpreter::TrueColor(const CsiEvent& csi) {
  const int color = NearestVgaColor(Component(csi.At(1)), Component(csi.At(2)), Component(csi.At(3)));
  if (csi.At(0) == 0) {
    s_.TermAttr = static_cast<std::uint8_t>((s_.TermAttr & 0x0F) | (color & 7) << 4 | (color & 8) << 4);
    if (color & 8) s_.IceColors = true;
  } else if (csi.At(0) == 1) {
    s_.TermAttr = static_cast<std::uint8_t>((s_.TermAttr & 0xF0) | color);
  } else {
    return;
  }
  writer_.SetAttr(s_.TermAttr);
}

void TermInterpreter::Avatar(const AvatarEvent& c) {
  const std::span<const std::uint8_t> a = c.args;
  if (c.repeat) {  // ^Y char count: the character count times
    for (int i = 0; i < a[1]; ++i) Emit(a[0]);
    return;
  }
  // Every ^V command but ^V^I and ^V^Y ends Avatar insert mode.
  if (c.command != Avatar::InsertOn && c.command != Avatar::RepeatPattern) s_.AvatarInsert = false;
  switch (c.command) {
    case Avatar::SetAttr:
      s_.TermAttr = a[0];
      s_.Bold = (a[0] & Attr::Bright) != 0;
      s_.Blink = (a[0] & Attr::Blink) != 0;
      writer_.SetAttr(a[0]);
      break;
    case Avatar::BlinkOn:
      s_.TermAttr |= Attr::Blink;
      s_.Blink = true;
      writer_.SetAttr(s_.TermAttr);
      break;
    case Avatar::CursorUp: writer_.MoveBy(0, -1); break;
    case Avatar::CursorDown: writer_.MoveBy(0, 1); break;
    case Avatar::CursorLeft: writer_.MoveBy(-1, 0); break;
    case Avatar::CursorRight: writer_.MoveBy(1, 0); break;
    case Avatar::ClearToRowEnd: writer_.ClearToRowEnd(); break;
    case Avatar::Goto: writer_.MoveTo(a[1], a[0]); break;  // row col
    case Avatar::InsertOn: s_.AvatarInsert = true; break;
    case Avatar::ScrollAreaUp:    // lines top left bottom right
    case Avatar::ScrollAreaDown:
      writer_.ScrollArea(c.command == Avatar::ScrollAreaUp, a[2], a[1], a[4], a[3], a[0]);
      break;
    case Avatar::ClearArea:  // attribute lines columns
      writer_.SetAttr(a[0]);
      writer_.FillAreaAtCursor(a[1], a[2], ' ');
      break;
    case Avatar::FillArea:  // attribute character lines columns
      writer_.SetAttr(a[0]);
      writer_.FillAreaAtCursor(a[2], a[3], a[1]);
      break;
    case Avatar::DeleteChar: writer_.DeleteCells(1); break;
    case Avatar::RepeatPattern: {  // the pattern's bytes, then its count
      const std::span<const std::uint8_t> pattern = a.first(a.size() - 1);
      if (parser_.Dialect() == TermDialect::Avatar) {
        RunPattern(pattern, a.back());
      } else {  // written as a terminal's output takes them
        const std::string_view text(reinterpret_cast<const char*>(pattern.data()), pattern.size());
        for (int i = 0; i < a.back() && (!goOn_ || goOn_()); ++i) writer_.WriteText(text);
      }
      break;
    }
    default: break;
  }
}

// A pattern inside a running one runs once, so that nested patterns cannot multiply.
void TermInterpreter::RunPattern(std::span<const std::uint8_t> bytes, int count) {
  std::uint8_t pattern[AvatarPatternRoom];
  const std::size_t length = std::min(bytes.size(), AvatarPatternRoom);
  std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length), pattern);
  const bool nested = runningPattern_;
  const int times = nested ? std::min(count, 1) : count;
  runningPattern_ = true;
  for (int i = 0; i < times && (!goOn_ || goOn_()); ++i) parser_.Write(std::span<const std::uint8_t>(pattern, length));
  runningPattern_ = nested;
}

void TermInterpreter::Music(std::string_view text) {
  if (music_) music_->Play(text);
}
