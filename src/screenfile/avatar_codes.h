// The Avatar screen codes: the bytes that act on their own, and the commands that follow ^V with
// the bytes each command takes. The Avatar writer writes them and the interpreter reads them.
#pragma once
#include <cstdint>

namespace Avatar {

// ---- Bytes that act on their own ----
constexpr std::uint8_t ClearScreen = 12;  // ^L: clear the screen
constexpr std::uint8_t RepeatChar = 25;   // ^Y char count: the character count times
constexpr std::uint8_t Command = 22;      // ^V: the next byte is a command

// ---- The command byte after ^V, and what follows it ----
constexpr std::uint8_t SetAttr = 1;         // ^V^A attr: the attribute
constexpr std::uint8_t BlinkOn = 2;         // ^V^B: blink on
constexpr std::uint8_t CursorUp = 3;        // ^V^C
constexpr std::uint8_t CursorDown = 4;      // ^V^D
constexpr std::uint8_t CursorLeft = 5;      // ^V^E
constexpr std::uint8_t CursorRight = 6;     // ^V^F
constexpr std::uint8_t ClearToRowEnd = 7;   // ^V^G
constexpr std::uint8_t Goto = 8;            // ^V^H row column: the cursor position, 1-based
constexpr std::uint8_t InsertOn = 9;        // ^V^I: insert mode on
constexpr std::uint8_t ScrollAreaUp = 10;   // ^V^J lines top left bottom right
constexpr std::uint8_t ScrollAreaDown = 11; // ^V^K lines top left bottom right
constexpr std::uint8_t ClearArea = 12;      // ^V^L attr lines columns
constexpr std::uint8_t FillArea = 13;       // ^V^M attr char lines columns
constexpr std::uint8_t DeleteChar = 14;     // ^V^N: the character under the cursor
constexpr std::uint8_t RepeatPattern = 25;  // ^V^Y n pattern count: a pattern of bytes count times

}  // namespace Avatar
