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
  MusicStart,     // after the music introducer ESC [ M
  Music,          // music text
};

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
  // Slots 1 to 200 (slot 0 unused): CSI parameters in 1-10, the ^Y character, the ^V ^H row,
  // the arguments of the multi-byte Avatar commands.
  std::uint8_t TermParams[TermParamSlots + 1] = {};
  std::uint8_t ParamIndex = 0;
  bool AvatarInsert = false;
  AvatarPending Pending = AvatarPending::None;
  // Argument bytes the pending command still needs (a pattern needs up to 257).
  std::uint16_t ArgsLeft = 0;
  MusicText MusicBuffer;
};
