// WWIV's heart codes.
//
// Where the rules come from: WWIV's documentation, "Displaying Text" (the heart, Ctrl-C, with a
// number after it picks one of the user's colours; "by default |#5 is GREEN on BLACK"), and WWIV's
// sources: bputch.cpp takes the byte after a Ctrl-C, whatever it is, as the colour's number, and
// every new user gets the colours nucol[] = {7, 11, 14, 5, 31, 2, 12, 9, 6, 3}.
// - Ctrl-C and a digit: the colour of that number in the table below, WWIV's defaults.
// - Synchronet, reading WWIV files (putmsg.cpp), keeps an older table that differs in two places:
//   6 is blinking light red (140) and 8 is blue (1). We follow WWIV's own table.
// - Ctrl-L, the form feed, clears the screen.
// - Ctrl-C is WWIV's own: whatever follows it is taken for a colour number, so the character
//   (a heart) cannot be written. A Ctrl-C before anything but a digit is read as the heart
//   character, and the byte after it as usual.
// - Only the ten colours of the table can be written; a blank needs only its background, so
//   blanks on black, and on blue (colour 4), can.
#include <algorithm>
#include <array>

#include "screenfile/code_format.h"
#include "screenfile/readers.h"
#include "screenfile/writers.h"

namespace {

constexpr std::uint8_t CtrlC = 3;
constexpr std::array<std::uint8_t, 10> DefaultColors = {0x07, 0x0B, 0x0E, 0x05, 0x1F, 0x02, 0x0C, 0x09, 0x06, 0x03};
static_assert(DefaultColors[0] == CodedStartAttr, "a file starts in colour 0");

// A heart code, or the form feed, at the start of the bytes.
Code Match(std::span<const std::uint8_t> b) {
  if (b.size() >= 2 && b[0] == CtrlC && DigitValue(b[1]) >= 0)
    return {Code::Kind::Attr, 2, 0xFF, DefaultColors[static_cast<std::size_t>(DigitValue(b[1]))]};
  if (!b.empty() && b[0] == CodedControl::FormFeed) return {Code::Kind::Clear, 1};
  return {};
}

// The heart code of the colour, when it is one of the table's.
std::optional<std::string> Change(std::uint8_t, std::uint8_t to) {
  const auto at = std::ranges::find(DefaultColors, to);
  if (at == DefaultColors.end()) return std::nullopt;
  return std::string{static_cast<char>(CtrlC), static_cast<char>('0' + (at - DefaultColors.begin()))};
}

constexpr CodeFormat Format{
    .name = "WWIV", .match = Match, .change = Change, .clearScreen = "\f", .reserved = "\x03"};

}  // namespace

const CodeFormat& WwivHeartCodes() { return Format; }

WriteResult WriteWwiv(const Document& doc, const Rect& area, SaveAction action, const WriteStyle&) {
  return WriteCoded(Format, doc, area, action);
}

void ReadWwiv(std::span<const std::uint8_t> data, const ScreenReadOptions& options, Document& doc, ScreenRead& read) {
  ReadCodedFile(Format, data, options, doc, read);
}
