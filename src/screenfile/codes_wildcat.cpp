// Wildcat!'s @XY@ colour codes.
//
// Where the rules come from: the colour codes of the Wildcat! sysop guide, as the WCCOLORS.TXT of
// the Elypsis door sums them up ("@1F@ would be background Blue with foreground white"); and
// Synchronet, which reads Wildcat! files (putmsg.cpp) and lists @CLS@ among Wildcat!'s screen
// codes in its audit of the Wildcat! 4 macro reference.
// - "@", a hexadecimal background digit, a hexadecimal foreground digit and "@" are the attribute
//   byte: @1F@ is bright white on blue; a background of 8 to F blinks (or is a bright background
//   in iCE mode). The digits are read in either case and written as capitals. Every attribute can
//   be written.
// - @CLS@ clears the screen. Every other @...@ is a macro that Wildcat! fills in as it shows the
//   file: it stays in the drawing as its text.
// - Wildcat! has no escape: text that would read as one of these codes cannot be written.
#include "screenfile/code_format.h"
#include "screenfile/readers.h"
#include "screenfile/writers.h"

namespace {

constexpr std::string_view ClearCode = "@CLS@";

// An @XY@ code or @CLS@ at the start of the bytes.
Code Match(std::span<const std::uint8_t> b) {
  if (b.size() >= 4 && b[0] == '@' && HexValue(b[1]) >= 0 && HexValue(b[2]) >= 0 && b[3] == '@')
    return {Code::Kind::Attr, 4, 0xFF, static_cast<std::uint8_t>(HexValue(b[1]) << 4 | HexValue(b[2]))};
  if (StartsWith(b, ClearCode)) return {Code::Kind::Clear, static_cast<std::uint8_t>(ClearCode.size())};
  return {};
}

// One code sets the whole attribute.
std::optional<std::string> Change(std::uint8_t, std::uint8_t to) { return "@" + HexAttr(to) + "@"; }

constexpr CodeFormat Format{.name = "Wildcat!", .match = Match, .change = Change, .clearScreen = ClearCode};

}  // namespace

const CodeFormat& WildcatCodes() { return Format; }

WriteResult WriteWildcat(const Document& doc, const Rect& area, SaveAction action, const WriteStyle&) {
  return WriteCoded(Format, doc, area, action);
}

void ReadWildcat(std::span<const std::uint8_t> data, const ScreenReadOptions& options, Document& doc, ScreenRead& read) {
  ReadCodedFile(Format, data, options, doc, read);
}
