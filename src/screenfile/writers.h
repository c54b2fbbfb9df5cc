// The four screen-file writers. Each turns a rectangle of a drawing into the bytes of a screen
// file, one text line per row of the rectangle (each row without its trailing blanks); the action
// decides how the file begins. The rectangle is cut at the drawing's edges.
#pragma once
#include <cstdint>
#include <string>

#include "platform/base/document.h"
#include "platform/base/rect.h"

// What a saved file does before the drawing: the values of the action menu's items. Any other
// value counts as None.
enum class SaveAction : std::uint16_t {
  None = 1,
  Home = 2,         // the cursor to the upper-left corner
  ClearScreen = 3,  // the screen cleared
};

using ScreenWriter = std::string (*)(const Document& doc, const Rect& area, SaveAction action);

// ANSI text: the characters with the shortest SGR colour change wherever the colour changes.
std::string WriteAnsi(const Document& doc, const Rect& area, SaveAction action);
// Avatar codes: colour commands and run-length repeats.
std::string WriteAvatar(const Document& doc, const Rect& area, SaveAction action);
// The bare characters.
std::string WritePlainText(const Document& doc, const Rect& area, SaveAction action);
// A Pascal procedure DoBanner that sends the ANSI form of the screen through AvStr and AvStrLn.
std::string WritePascalSource(const Document& doc, const Rect& area, SaveAction action);

// The ANSI colour digit of a PC colour (taken modulo 8): red and blue change places.
std::string AnsiColorDigit(std::uint8_t color);
// The SGR sequence that turns a terminal showing attribute old into one showing new; empty
// when they are equal.
std::string AnsiAttrChange(std::uint8_t oldAttr, std::uint8_t newAttr);
// A complete SGR sequence for a foreground and a background colour, 0 to 15 each.
std::string AnsiAttrFull(std::uint8_t fore, std::uint8_t back);
