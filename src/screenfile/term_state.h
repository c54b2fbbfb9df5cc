// The interpreter's state: where in a sequence it is and what it has read so far, and the one
// thing it keeps from one file to the next.
#pragma once
#include <cstdint>
#include <string_view>

// Where in a sequence the interpreter is.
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
  CsiIgnore,      // inside a control sequence that does nothing, up to its final byte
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

// The multi-byte Avatar command whose arguments are being collected.
enum class AvatarPending : std::uint8_t {
  None,
  ScrollUp,     // ^V ^J lines top left bottom right
  ScrollDown,   // ^V ^K lines top left bottom right
  ClearArea,    // ^V ^L attribute lines columns
  FillArea,     // ^V ^M attribute character lines columns
  PatternHead,  // ^V ^Y n
  PatternBody,  // ... n + 1 pattern bytes, count
};

constexpr int TermParamSlots = 200;
constexpr int CsiParamSlots = 10;
constexpr std::size_t MusicBufferSize = 121;
constexpr std::size_t AvatarPatternRoom = 255;

// Music collected since the last play: at most 121 characters.
struct MusicText {
  std::uint8_t length = 0;
  char chars[MusicBufferSize] = {};
  std::string_view View() const { return {chars, length}; }
  bool empty() const { return length == 0; }
};

// The position ESC[s saved, on the screen; (0, 0) until one is saved. It lasts from one file to the
// next, so whoever loads files keeps it.
struct SavedCursor {
  std::uint8_t col = 0, row = 0;
  friend bool operator==(const SavedCursor&, const SavedCursor&) = default;
};

// What the parser has read: everything of the interpreter but the drawing and its cursor.
struct TermEmulatorState {
  TermStates TermState = TermStates::Ground;
  // The attribute that SGR parameters and Avatar blink modify.
  std::uint8_t TermAttr = 3;
  // Bright and blink as SGR 1 and 5 or an Avatar attribute switched them on (a bright 24-bit
  // colour sets the attribute's bit without them).
  bool Bold = false, Blink = false;
  // Slots 1 to 200 (slot 0 unused): CSI parameters in 1-10, the ^Y character, the ^V ^H row,
  // the arguments of the multi-byte Avatar commands.
  std::uint8_t TermParams[TermParamSlots + 1] = {};
  std::uint8_t ParamIndex = 0;
  bool AvatarInsert = false;
  AvatarPending Pending = AvatarPending::None;
  // Argument bytes the pending command still needs (a pattern needs up to 257).
  std::uint16_t ArgsLeft = 0;
  MusicText MusicBuffer;
  // An Avatar/0+ pattern being read: its length and the bytes so far.
  std::uint8_t PatternLength = 0, PatternFill = 0;
  std::uint8_t Pattern[AvatarPatternRoom] = {};
  // ESC[?33h and ESC[?33l: attribute bit 7 shows a bright background instead of blinking.
  bool IceColors = false;
};
