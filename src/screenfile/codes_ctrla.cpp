// Synchronet's Ctrl-A codes.
//
// Where the rules come from: Synchronet's colour-code reference ("Synchronet Format: a Control-A
// followed by a single character", with its tables of colours and attributes) and ctrl_a() in
// Synchronet's sources (con_out.cpp), which upper-cases the character and keeps, for each code,
// the parts of the colour it does not set.
// - ^A and one character, either case:
//   K R G Y B M C W  the foreground black, red, green, yellow (brown), blue, magenta, cyan,
//                    white (light grey), keeping intensity, background and blink;
//   0 to 7           the background in the same order, keeping the rest;
//   H                high intensity on;  I  blink on;
//   N                normal: light grey on black, the one way back from high intensity or blink;
//   L                clear the screen;   A  the ^A character itself.
// - Synchronet's other ^A codes (pauses, delays, the date and time, cursor moves, the text shown
//   only to some security levels or flags) are for Synchronet to act on as it shows the file:
//   the ^A stays in the drawing as its character (a smiling face) and the byte after it is read
//   as usual, so the code saves back as it was.
// - The writer writes a ^A character as ^AA where it and the character after it would read as one
//   of the codes above, and as itself anywhere else, which keeps Synchronet's other codes.
#include "platform/base/cell.h"
#include "platform/base/text.h"
#include "screenfile/code_format.h"
#include "screenfile/readers.h"
#include "screenfile/writers.h"

namespace {

constexpr std::uint8_t CtrlA = 1;
// The foreground letters by PC colour (bit 0 blue, bit 1 green, bit 2 red).
constexpr std::string_view ForegroundLetters = "KBGCRMYW";

// A ^A code at the start of the bytes.
Code Match(std::span<const std::uint8_t> b) {
  if (b.size() < 2 || b[0] != CtrlA) return {};
  const char c = UpperCaseChar(static_cast<char>(b[1]));
  if (const std::size_t color = ForegroundLetters.find(c); color != std::string_view::npos)
    return {Code::Kind::Attr, 2, Attr::Foreground, static_cast<std::uint8_t>(color)};
  if (const int digit = DigitValue(b[1]); digit >= 0 && digit <= 7)
    return {Code::Kind::Attr, 2, Attr::Background, static_cast<std::uint8_t>(PcColorOf(digit) << 4)};
  switch (c) {
    case 'H': return {Code::Kind::Attr, 2, Attr::Bright, Attr::Bright};
    case 'I': return {Code::Kind::Attr, 2, Attr::Blink, Attr::Blink};
    case 'N': return {Code::Kind::Attr, 2, 0xFF, 0x07};
    case 'L': return {Code::Kind::Clear, 2};
    case 'A': return {Code::Kind::Char, 2, 0, CtrlA};
    default: return {};
  }
}

// The codes from `from` to `to` without a reset: possible only when nothing has to be switched
// off, since only N switches off intensity and blink.
std::optional<std::string> Steps(std::uint8_t from, std::uint8_t to) {
  if ((from & ~to) & (Attr::Bright | Attr::Blink)) return std::nullopt;
  std::string s;
  if ((to & Attr::Blink) && !(from & Attr::Blink)) s += "\x01I";
  if ((to & Attr::Bright) && !(from & Attr::Bright)) s += "\x01H";
  if ((to & Attr::Foreground) != (from & Attr::Foreground)) s += {'\x01', ForegroundLetters[to & Attr::Foreground]};
  if ((to & Attr::Background) != (from & Attr::Background))
    s += {'\x01', static_cast<char>('0' + AnsiColorOf((to & Attr::Background) >> 4))};
  return s;
}

// The shorter of going straight there and going through N (light grey on black); every colour can
// be said.
std::optional<std::string> Change(std::uint8_t from, std::uint8_t to) {
  std::string viaNormal = "\x01N" + *Steps(0x07, to);
  std::optional<std::string> straight = Steps(from, to);
  return straight && straight->size() <= viaNormal.size() ? *straight : viaNormal;
}

constexpr CodeFormat Format{.name = "Ctrl-A",
                            .match = Match,
                            .change = Change,
                            .clearScreen = "\x01L",
                            .escaped = CtrlA,
                            .escape = "\x01" "A"};

}  // namespace

const CodeFormat& CtrlACodes() { return Format; }

WriteResult WriteCtrlA(const Document& doc, const Rect& area, SaveAction action, const WriteStyle&) {
  return WriteCoded(Format, doc, area, action);
}

void ReadCtrlA(std::span<const std::uint8_t> data, const ScreenReadOptions& options, Document& doc, ScreenRead& read) {
  ReadCodedFile(Format, data, options, doc, read);
}
