// The screen layer: what each event the parser reports does to the drawing, its cursor and the
// attribute in force. The grammar is in term_parser.cpp; the drawing's own rules (moves, erases,
// growth, the end of input) in term_commands.cpp.
#include "screenfile/interpreter.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/base/teletype.h"
#include "screenfile/avatar_codes.h"

namespace {

// The line ends among the bytes, counted in blocks of at most 255 so that each block's count fits
// a byte (which the compiler does many bytes at a time).
std::size_t LineEnds(std::span<const std::uint8_t> bytes) {
  std::size_t total = 0;
  for (std::size_t at = 0; at < bytes.size(); at += 255) {
    const std::size_t n = std::min<std::size_t>(255, bytes.size() - at);
    std::uint8_t block = 0;
    for (std::size_t k = 0; k < n; ++k) block = static_cast<std::uint8_t>(block + (bytes[at + k] == '\n'));
    total += block;
  }
  return total;
}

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

std::uint32_t RgbOf(int r, int g, int b) {
  return static_cast<std::uint32_t>(Component(r)) << 16 | static_cast<std::uint32_t>(Component(g)) << 8 |
         static_cast<std::uint32_t>(Component(b));
}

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
void TermInterpreter::Write(std::span<const std::uint8_t> bytes) {
  // Each line end may bring a row: room for them all at once, so that the drawing grows without
  // moving its rows (room is only reserved: the memory is taken as rows come).
  Document& doc = writer_.document();
  doc.Reserve(doc.Rows() + static_cast<int>(std::min<std::size_t>(LineEnds(bytes), Document::MaxRows)));
  parser_.Write(bytes);
}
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
  s_.FgExact = s_.BgExact = false;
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
  if (csi.final == 'm') {  // SGR: select graphic rendition, most sequences of a screen file
    SelectGraphicRendition(csi);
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
      if (csi.At(0) == 2) UseColorsInForce();
      writer_.EraseInDisplay(csi.At(0));
      break;
    case 'K': writer_.EraseInLine(csi.At(0)); break;  // EL: erase in line
    case 'L': writer_.InsertRows(n); break;           // IL: insert lines
    case 'M': writer_.DeleteRows(n); break;           // DL: delete lines
    case 'P': writer_.DeleteCells(n); break;          // DCH: delete characters
    case 's': saved_ = {writer_.X(), writer_.Y()}; break;  // SCP: save cursor position
    case 'u':  // RCP: restore cursor position; ignored while none has been saved
      if (saved_ != SavedCursor{}) writer_.MoveTo(saved_.col, saved_.row);
      break;
    case 't': TrueColor(csi); break;  // PabloDraw's 24-bit colour
    default: break;                   // another final: the sequence does nothing
  }
}

// SGR: every parameter in turn on TermAttr and the exact colours, which then are the colours in
// force. SGR 38 and 48 take their colour from the parameters after them; 0 ends the exact colours,
// a colour of the 16 (or 39, 49: the default ones) the exact one of its side; reverse swaps them.
// A parameter with sub-parameters of any other kind does nothing.
void TermInterpreter::SelectGraphicRendition(const CsiEvent& csi) {
  const std::span<const int> params = csi.params;
  std::size_t i = 0;
  // The commonest parameters (reset, bright, blink and the 16 colours, none with sub-parameters)
  // in a loop of their own; the first of any other kind hands the rest to the whole rule.
  if (csi.subParams == 0)
    while (i < params.size() && CommonSgr(params[i])) ++i;
  if (i < params.size()) SelectGraphicRenditionFrom(csi, i);
  UseColorsInForce();
}

bool TermInterpreter::CommonSgr(int p) {
  if (p >= 30 && p <= 37) s_.FgExact = false;
  else if (p >= 40 && p <= 47) s_.BgExact = false;
  else if (p == 0) s_.FgExact = s_.BgExact = false;
  else if (p != 1 && p != 5) return false;
  s_.TermAttr = ApplySgr(s_.TermAttr, p, s_.Bold, s_.Blink);
  return true;
}

void TermInterpreter::SelectGraphicRenditionFrom(const CsiEvent& csi, std::size_t from) {
  const std::span<const int> params = csi.params;
  for (std::size_t i = from; i < params.size(); ++i) {
    std::size_t subs = 0;
    while (csi.IsSub(i + 1 + subs)) ++subs;
    const int p = params[i];
    if (p == 38 || p == 48) {
      i += ExtendedColor(csi, i, subs);
      continue;
    }
    if (subs > 0) {
      i += subs;
      continue;
    }
    if (CommonSgr(p)) continue;
    s_.TermAttr = ApplySgr(s_.TermAttr, p, s_.Bold, s_.Blink);
    if (p == 4 || p == 39) s_.FgExact = false;
    if (p == 49) s_.BgExact = false;
    if (p == 39) s_.TermAttr = static_cast<std::uint8_t>((s_.TermAttr & ~(Attr::Foreground | Attr::Bright)) | 7 | (s_.Bold ? Attr::Bright : 0));
    if (p == 49) s_.TermAttr = static_cast<std::uint8_t>((s_.TermAttr & ~(Attr::Background | Attr::Blink)) | (s_.Blink ? Attr::Blink : 0));
    if (p == 7) {
      std::swap(s_.FgExact, s_.BgExact);
      std::swap(s_.Fg, s_.Bg);
    }
    if (p == 8) {
      s_.FgExact = s_.BgExact;
      s_.Fg = s_.Bg;
    }
  }
}

std::size_t TermInterpreter::ExtendedColor(const CsiEvent& csi, std::size_t i, std::size_t subs) {
  const bool foreground = csi.At(i) == 38;
  const int kind = csi.At(i + 1);
  // The colon form: 38:2:R:G:B, or with the colour space's id first, 38:2:id:R:G:B; 38:5:N.
  if (subs > 0) {
    if (kind == 2 && subs >= 4) {
      const std::size_t at = i + (subs >= 5 ? 3 : 2);
      SetExact(foreground, RgbOf(csi.At(at), csi.At(at + 1), csi.At(at + 2)));
    }
    if (kind == 5 && subs >= 2 && csi.At(i + 2) <= 255) SetExact(foreground, Xterm256Color(csi.At(i + 2)));
    return subs;
  }
  // The semicolon form: 38;2;R;G;B and 38;5;N.
  const std::size_t left = csi.params.size() - i - 1;
  if (kind == 2) {
    if (left >= 4) SetExact(foreground, RgbOf(csi.At(i + 2), csi.At(i + 3), csi.At(i + 4)));
    return std::min<std::size_t>(left, 4);
  }
  if (kind == 5) {
    if (left >= 2 && csi.At(i + 2) <= 255) SetExact(foreground, Xterm256Color(csi.At(i + 2)));
    return std::min<std::size_t>(left, 2);
  }
  return std::min<std::size_t>(left, 1);
}

void TermInterpreter::SetExact(bool foreground, std::uint32_t rgb) {
  (foreground ? s_.FgExact : s_.BgExact) = true;
  (foreground ? s_.Fg : s_.Bg) = rgb;
}

void TermInterpreter::UseColorsInForce() {
  if (!s_.FgExact && !s_.BgExact) {
    writer_.SetAttr(s_.TermAttr);
    return;
  }
  UseExactColors();
}

// Kept apart from the commonest case, the palette's colours alone, so that it costs no more
// than it does.
void TermInterpreter::UseExactColors() {
  const std::uint8_t attr = s_.TermAttr;
  const Cell palette{' ', attr};
  const std::uint32_t fg = s_.FgExact ? s_.Fg : ForegroundOf(palette, palette_);
  const std::uint32_t bg = s_.BgExact ? s_.Bg : BackgroundOf(palette, palette_, s_.IceColors);
  const std::uint8_t nearest = nearest_.Of(fg, bg, s_.IceColors);
  std::uint8_t shown = attr;
  if (s_.FgExact) shown = static_cast<std::uint8_t>((shown & 0xF0) | (nearest & 0x0F));
  if (s_.BgExact)
    shown = static_cast<std::uint8_t>((shown & 0x0F) | (nearest & 0x70) | (s_.IceColors ? nearest & 0x80 : attr & 0x80));
  writer_.SetInk(Ink{shown, true, Rgb::Of(fg), Rgb::Of(bg)});
}

// PabloDraw's colours, ESC[0;R;G;Bt for the background and ESC[1;R;G;Bt for the foreground: kept
// exactly, over the attribute.
void TermInterpreter::TrueColor(const CsiEvent& csi) {
  if (csi.At(0) != 0 && csi.At(0) != 1) return;
  SetExact(csi.At(0) == 1, RgbOf(csi.At(1), csi.At(2), csi.At(3)));
  UseColorsInForce();
}

void TermInterpreter::Avatar(const AvatarEvent& c) {
  const std::span<const std::uint8_t> a = c.args;
  if (c.repeat) {  // ^Y char count: the character count times
    RepeatChar(a[0], a[1]);
    return;
  }
  // Every ^V command but ^V^I and ^V^Y ends Avatar insert mode.
  if (c.command != Avatar::InsertOn && c.command != Avatar::RepeatPattern) s_.AvatarInsert = false;
  switch (c.command) {
    case Avatar::SetAttr:
      s_.FgExact = s_.BgExact = false;
      s_.TermAttr = a[0];
      s_.Bold = (a[0] & Attr::Bright) != 0;
      s_.Blink = (a[0] & Attr::Blink) != 0;
      writer_.SetAttr(a[0]);
      break;
    case Avatar::BlinkOn:
      s_.TermAttr |= Attr::Blink;
      s_.Blink = true;
      UseColorsInForce();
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

// A character count times: a run of characters stored in one go, unless each is pushed in (Avatar
// insert) or is a control that acts.
void TermInterpreter::RepeatChar(std::uint8_t ch, std::uint8_t count) {
  if (s_.AvatarInsert || IsTeletypeControl(ch)) {
    for (int i = 0; i < count; ++i) Emit(ch);
    return;
  }
  std::array<std::uint8_t, 255> run;
  std::fill_n(run.begin(), count, ch);
  writer_.WriteChars(std::span<const std::uint8_t>(run.data(), count));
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
