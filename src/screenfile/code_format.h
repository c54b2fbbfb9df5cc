// The BBS packages' own colour codes, as the readers and writers of those formats share them: what
// a format's codes look like, what each does, and how a writer says a colour in them. Each format
// is one CodeFormat, defined in its own file (codes_*.cpp) together with its rules and where they
// come from.
//
// What every coded format shares, and the writers count on: a file starts on a blank screen in
// light grey on black (CodedStartAttr), as a caller's terminal does and as the packages begin a
// display file; CR goes to column 1, LF to column 1 of the next row (the packages send a lone LF
// as CR LF); TAB goes to the next of the stops every 8 columns; a form feed clears the screen; a
// ^Z that is the file's last byte is the DOS end-of-file mark and no character. Every other byte
// that is no code is a character of code page 437.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The colour a coded file starts in, and the colour of the blank screen it starts on.
constexpr std::uint8_t CodedStartAttr = 0x07;

// The bytes every coded reader acts on before they could be characters.
namespace CodedControl {
constexpr std::uint8_t Tab = 9, LineFeed = 10, FormFeed = 12, CarriageReturn = 13, EndOfFile = 26;
}

// What the code that begins at some byte of a file does.
struct Code {
  enum class Kind : std::uint8_t {
    None,         // no code begins here: the byte is text
    Attr,         // the colour becomes (colour & ~mask) | bits
    Clear,        // the screen is cleared
    SaveAttr,     // the colour in force is kept for a later RestoreAttr
    RestoreAttr,  // the colour kept by the last SaveAttr (the start colour before any) comes back
    Char,         // the character `bits` is written: the format's escape for a byte it keeps for codes
  };
  Kind kind = Kind::None;
  std::uint8_t length = 0;  // the bytes the code takes
  std::uint8_t mask = 0, bits = 0;
};

struct CodeFormat {
  std::string_view name;  // as the user knows the format, for messages
  // The code that begins at the first of the bytes (the rest of the file), if one does.
  Code (*match)(std::span<const std::uint8_t> bytes);
  // The fewest codes that take a reader from colour `from` to colour `to` (they differ); none
  // when the format cannot say `to` at all.
  std::optional<std::string> (*change)(std::uint8_t from, std::uint8_t to);
  std::string_view clearScreen;  // the code that clears the screen
  // The one character the format has an escape for (the escape reads back as that character), to
  // be written where the character itself would be read as a code; no escape when empty.
  std::uint8_t escaped = 0;
  std::string_view escape = {};
  // The characters a format cannot write at all: wherever they stand, the package takes them as
  // the start of a code.
  std::string_view reserved = {};
};

// The five formats.
const CodeFormat& PcBoardCodes();
const CodeFormat& WildcatCodes();
const CodeFormat& CtrlACodes();
const CodeFormat& PipeCodes();
const CodeFormat& WwivHeartCodes();

// A hexadecimal digit's value, either case; -1 for any other byte.
constexpr int HexValue(std::uint8_t b) {
  if (b >= '0' && b <= '9') return b - '0';
  if (b >= 'A' && b <= 'F') return b - 'A' + 10;
  return b >= 'a' && b <= 'f' ? b - 'a' + 10 : -1;
}
// A decimal digit's value; -1 for any other byte.
constexpr int DigitValue(std::uint8_t b) { return b >= '0' && b <= '9' ? b - '0' : -1; }
// An attribute as two capital hexadecimal digits, background first.
std::string HexAttr(std::uint8_t attr);
// True when the bytes begin with the text.
bool StartsWith(std::span<const std::uint8_t> bytes, std::string_view text);
