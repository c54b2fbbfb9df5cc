// PCBoard's @X colour codes.
//
// Where the rules come from: the table "@X Color Codes" of the PCBoard 15.31 manual (as copied in
// "PCBoard Color Codes" by Independent, 1996) and PCBoard's own help entry of that name; the
// @X-CODES.TXT of FreeFile, a PCBoard door; and Synchronet, which reads PCBoard files (putmsg.cpp,
// and its "Color Codes" page, which names @X00 and @XFF).
// - "@X" and two hexadecimal digits, background then foreground, are the attribute byte itself:
//   @X1F is bright white on blue, and a background of 8 to F blinks (or is a bright background in
//   iCE mode). The X is a capital; the digits are read in either case, as Synchronet reads them,
//   and written as capitals, as PCBoard's editor PCBEdit writes them.
// - Two values are no colours (the manual's "two exceptions"): @X00 keeps the colour in force and
//   @XFF brings back the colour @X00 kept. So black on black and blinking bright white on light
//   grey cannot be written; a blank in one of them is written in a neighbouring colour of the same
//   background, which looks the same.
// - @CLS@ clears the screen. Every other @...@ is a macro that PCBoard fills in as it shows the
//   file (@USER@, @BOARDNAME@, @MORE@...): it stays in the drawing as its text, so it saves back
//   as it was.
// - PCBoard has no escape: text that would read as one of these codes cannot be written.
#include "screenfile/code_format.h"
#include "screenfile/readers.h"
#include "screenfile/writers.h"

namespace {

constexpr std::uint8_t SaveValue = 0x00, RestoreValue = 0xFF;
constexpr std::string_view ClearCode = "@CLS@";

// An @X code or @CLS@ at the start of the bytes.
Code Match(std::span<const std::uint8_t> b) {
  if (b.size() >= 4 && b[0] == '@' && b[1] == 'X' && HexValue(b[2]) >= 0 && HexValue(b[3]) >= 0) {
    const auto attr = static_cast<std::uint8_t>(HexValue(b[2]) << 4 | HexValue(b[3]));
    if (attr == SaveValue) return {Code::Kind::SaveAttr, 4};
    if (attr == RestoreValue) return {Code::Kind::RestoreAttr, 4};
    return {Code::Kind::Attr, 4, 0xFF, attr};
  }
  if (StartsWith(b, ClearCode)) return {Code::Kind::Clear, static_cast<std::uint8_t>(ClearCode.size())};
  return {};
}

// One @X code sets the whole attribute; the two values that are commands cannot be said.
std::optional<std::string> Change(std::uint8_t, std::uint8_t to) {
  if (to == SaveValue || to == RestoreValue) return std::nullopt;
  return "@X" + HexAttr(to);
}

constexpr CodeFormat Format{.name = "PCBoard", .match = Match, .change = Change, .clearScreen = ClearCode};

}  // namespace

const CodeFormat& PcBoardCodes() { return Format; }

WriteResult WritePcBoard(const Document& doc, const Rect& area, SaveAction action, const WriteStyle&) {
  return WriteCoded(Format, doc, area, action);
}

void ReadPcBoard(std::span<const std::uint8_t> data, const ScreenReadOptions& options, Document& doc, ScreenRead& read) {
  ReadCodedFile(Format, data, options, doc, read);
}
