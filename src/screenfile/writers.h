// The four screen-file writers. Each writes the rectangle (x1, y1)-(x2, y2) of the editing
// window to the named file, one text line per row; the action (2 cursor home, 3 clear screen,
// anything else nothing) decides how the file begins. Failures only ring the bell.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

using ScreenWriter = void (*)(std::string_view name, std::uint8_t x1, std::uint8_t y1, std::uint8_t x2,
                              std::uint8_t y2, std::uint16_t action);

// ANSI text: the characters with the shortest SGR colour change wherever the colour changes.
void WriteAnsi(std::string_view name, std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2,
               std::uint16_t action);
// Avatar codes: colour commands and run-length repeats.
void WriteAvatar(std::string_view name, std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2,
                 std::uint16_t action);
// The bare characters.
void WritePlainText(std::string_view name, std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2,
                    std::uint16_t action);
// A Pascal procedure DoBanner that sends the ANSI form of the screen through AvStr and AvStrLn.
void WritePascalSource(std::string_view name, std::uint8_t x1, std::uint8_t y1, std::uint8_t x2,
                       std::uint8_t y2, std::uint16_t action);

// The ANSI colour digit of a PC colour (taken modulo 8): red and blue change places.
std::string AnsiColorDigit(std::uint8_t color);
// The SGR sequence that turns a terminal showing attribute old into one showing new; empty
// when they are equal.
std::string AnsiAttrChange(std::uint8_t oldAttr, std::uint8_t newAttr);
// A complete SGR sequence for a foreground and a background colour, 0 to 15 each.
std::string AnsiAttrFull(std::uint8_t fore, std::uint8_t back);
