// The pipe colour codes of Renegade, Mystic, Telegard, WWIV and ENiGMA½.
//
// Where the rules come from: Mystic's display-code reference (the text colour codes |00 to |31,
// and CL, which clears the screen); ENiGMA½'s "Colour Codes" page (|24 to |31 are the blinking, or
// iCE, backgrounds); and the readers of Synchronet (putmsg.cpp, the Renegade/Telegard codes, and
// its "Color Codes" page, which adds 24 to 31) and WWIV (bputch.cpp): a number of 16 or more sets
// the background and keeps the foreground, a smaller one sets the foreground and keeps the rest.
// - "|" and two decimal digits:
//   00 to 15  the foreground, intensity included, keeping the background and blink;
//   16 to 23  the background black to light grey (PC order), blink off, keeping the foreground;
//   24 to 31  the same backgrounds with blink on (bright backgrounds in iCE mode). Some readers of
//             Renegade's codes stop at 23; Mystic, Synchronet, WWIV and ENiGMA½ have 24 to 31,
//             and so do we.
// - |CL clears the screen (Mystic). |32 to |99 and the other two-letter codes (|UH, the user's
//   handle...) are for the board to fill in: they stay in the drawing as their text.
// - A few programs read the two characters as one hexadecimal attribute, background first (|1F);
//   the packages read decimal numbers, and so do we.
// - There is no escape: a "|" whose text would read as one of these codes cannot be written.
#include "platform/base/cell.h"
#include "screenfile/code_format.h"
#include "screenfile/readers.h"
#include "screenfile/writers.h"

namespace {

constexpr std::string_view ClearCode = "|CL";
constexpr int FirstBackground = 16, FirstBlinkingBackground = 24, Codes = 32;

// The code for a number from 0 to 31.
std::string Number(int n) { return {'|', static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)}; }

// A pipe code at the start of the bytes.
Code Match(std::span<const std::uint8_t> b) {
  if (b.size() >= 3 && b[0] == '|' && DigitValue(b[1]) >= 0 && DigitValue(b[2]) >= 0) {
    const int n = DigitValue(b[1]) * 10 + DigitValue(b[2]);
    if (n < FirstBackground) return {Code::Kind::Attr, 3, 0x0F, static_cast<std::uint8_t>(n)};
    if (n < Codes) return {Code::Kind::Attr, 3, 0xF0, static_cast<std::uint8_t>((n - FirstBackground) << 4)};
    return {};
  }
  if (StartsWith(b, ClearCode)) return {Code::Kind::Clear, static_cast<std::uint8_t>(ClearCode.size())};
  return {};
}

// One code for the foreground half if it changes, one for the background half (blink included).
std::optional<std::string> Change(std::uint8_t from, std::uint8_t to) {
  std::string s;
  if ((to & 0x0F) != (from & 0x0F)) s += Number(to & 0x0F);
  if ((to & 0xF0) != (from & 0xF0))
    s += Number(((to & Attr::Blink) ? FirstBlinkingBackground : FirstBackground) + ((to & Attr::Background) >> 4));
  return s;
}

constexpr CodeFormat Format{.name = "pipe", .match = Match, .change = Change, .clearScreen = ClearCode};

}  // namespace

const CodeFormat& PipeCodes() { return Format; }

WriteResult WritePipe(const Document& doc, const Rect& area, SaveAction action, const WriteStyle&) {
  return WriteCoded(Format, doc, area, action);
}

void ReadPipe(std::span<const std::uint8_t> data, const ScreenReadOptions& options, Document& doc, ScreenRead& read) {
  ReadCodedFile(Format, data, options, doc, read);
}
