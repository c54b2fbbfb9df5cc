// The interpreter's state: where in a sequence the parser is and what it has read so far, what
// the screen layer keeps between sequences, and the one thing kept from one file to the next.
#pragma once
#include <cstdint>
#include <string_view>

// Where in a sequence the parser is.
enum class TermStates : std::uint8_t {
  Ground,         // characters
  Escape,         // after ESC
  Csi,            // after ESC [, collecting parameters
  RepeatChar,     // after ^Y: the character
  RepeatCount,    // after ^Y char: the count
  AvatarCommand,  // after ^V: the command byte
  AvatarAttr,     // after ^V ^A: the attribute
  AvatarRow,      // after ^V ^H: the row
  AvatarCol,      // after ^V ^H row: the column
  AvatarArgs,     // collecting the arguments of a multi-byte Avatar command
  CsiPrivate,     // after ESC [ ?, collecting the parameters of a private mode
  CsiIntermediate,  // after a control sequence's intermediate byte, up to its final byte
  CsiIgnore,      // inside a control sequence of no known shape, up to its final byte
  AvatarAttrFlipped,    // after ^V ^A DLE: the attribute with bit 7 flipped
  AvatarPatternLength,  // after ^V ^Y (Avatar/0+): the pattern's length
  AvatarPatternBytes,   // collecting the pattern's bytes
  AvatarPatternCount,   // the pattern's bytes read: how many times it runs
  MusicStart,     // after the music introducer ESC [ M
  Music,          // music text
};

// How a file's bytes are read: as a caller's ANSI terminal reads them (bytes 22 and 25 are
// characters), as an Avatar/0+ terminal reads them, or as the original program read every file:
// ANSI sequences and its own reading of the Avatar commands both.
enum class TermDialect : std::uint8_t { Combined, Ansi, Avatar };

constexpr int AvatarArgSlots = 200;
constexpr int CsiParamSlots = 10;
constexpr int CsiIntermediateSlots = 4;
// The largest a parameter counts: past the tallest drawing and the widest.
constexpr int CsiParamCap = 9999;
constexpr std::size_t MusicBufferSize = 121;
constexpr std::size_t AvatarPatternRoom = 255;

// Music collected since the last play: at most 121 characters.
struct MusicText {
  std::uint8_t length = 0;
  char chars[MusicBufferSize] = {};
  std::string_view View() const { return {chars, length}; }
  bool empty() const { return length == 0; }
};

// The position ESC[s saved, in drawing positions; (0, 0) until one is saved. It lasts from one
// file to the next, so whoever loads files keeps it.
struct SavedCursor {
  int col = 0, row = 0;
  friend bool operator==(const SavedCursor&, const SavedCursor&) = default;
};

// What the parser has read of the sequence it is in.
struct TermParserState {
  TermStates state = TermStates::Ground;
  // A control sequence: its parameters (0 where none was given), how many there are (the
  // eleventh and later pile into the tenth), its private marker and intermediate bytes.
  int params[CsiParamSlots] = {};
  std::uint8_t paramCount = 0;
  std::uint16_t subParams = 0;  // bit n: parameter n followed a ":" (a sub-parameter)
  std::uint8_t leader = 0;
  std::uint8_t intermediates[CsiIntermediateSlots] = {};
  std::uint8_t intermediateCount = 0;
  // The arguments of an Avatar command in slots 1 to 200 (slot 0 unused; the last slot takes all
  // beyond it), the next slot, and the bytes the pending command still needs (a pattern up to 257).
  std::uint8_t args[AvatarArgSlots + 1] = {};
  std::uint8_t argIndex = 0;
  // The multi-byte Avatar command (the byte after ^V) whose arguments are being collected, and for
  // ^V^Y whether its length is read and its bytes and count are coming.
  std::uint8_t pendingCommand = 0;
  bool patternBody = false;
  std::uint16_t argsLeft = 0;
  MusicText music;
  // An Avatar/0+ pattern being read: its length and the bytes so far.
  std::uint8_t patternLength = 0, patternFill = 0;
  std::uint8_t pattern[AvatarPatternRoom + 1] = {};  // and, once read, its count
};

// What the screen layer keeps between sequences besides the drawing and its cursor.
struct TermScreenState {
  // The attribute that SGR parameters and Avatar blink modify.
  std::uint8_t TermAttr = 3;
  // Bright and blink as SGR 1 and 5 or an Avatar attribute switched them on (a bright 24-bit
  // colour sets the attribute's bit without them).
  bool Bold = false, Blink = false;
  // The exact colours in force over TermAttr's (PabloDraw's, SGR 38 and 48), 0xRRGGBB.
  bool FgExact = false, BgExact = false;
  std::uint32_t Fg = 0, Bg = 0;
  bool AvatarInsert = false;
  // ESC[?33h and ESC[?33l: attribute bit 7 shows a bright background instead of blinking.
  bool IceColors = false;
};
