// The screen-file writers. Each turns a rectangle of a drawing into the bytes of a screen file,
// one text line per row of the rectangle (each row without its trailing blanks); the action
// decides how the file begins. The rectangle is cut at the drawing's edges. A format that cannot
// say every cell of the rectangle refuses instead, naming the first cell it cannot write.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/colour.h"
#include "platform/base/document.h"
#include "platform/base/rect.h"
#include "screenfile/screen_info.h"

struct CodeFormat;

// What a saved file does before the drawing: the values of the action menu's items. Any other
// value counts as None.
enum class SaveAction : std::uint16_t {
  None = 1,
  Home = 2,         // the cursor to the upper-left corner
  ClearScreen = 3,  // the screen cleared
};

// A cell of the drawing that a format cannot write, and why.
struct UnwritableCell {
  enum class Why : std::uint8_t {
    Colour,       // the format has no code for the cell's colour
    Character,    // the format keeps the character for itself and has no escape for it
    ReadsAsCode,  // the characters from this cell on would be read back as one of the format's codes
    Limit,        // the last cell of a full row on the drawing's last possible row: a reader wraps
                  // after it and, unable to add a row, scrolls the drawing
    ExactColour,  // the cell is in 24-bit colours, which the format cannot say
    Blink,        // the cell blinks, and the format shows bit 7 only as a bright background
  };
  int x = 0, y = 0;  // in drawing coordinates
  Why why = Why::Colour;
  friend bool operator==(const UnwritableCell&, const UnwritableCell&) = default;
};

// What a writer makes of a rectangle: the bytes of the file, or, when the format cannot say one
// of its cells, the first such cell and no bytes at all; or, for a writer that hands the drawing
// to a library (the picture), that library's message when it failed.
struct WriteResult {
  std::string bytes;
  std::optional<UnwritableCell> refused;
  std::string failure = {};
  bool Ok() const { return !refused.has_value() && failure.empty(); }
};

// How the text for today's terminals says colours.
enum class TextColors : std::uint8_t {
  Sixteen,    // the 16 SGR colours (30-37 and 90-97, 40-47 and 100-107); exact cells in their nearest
  TrueColor,  // the exact colours as 24-bit SGR colours: exact cells' own, the palette's for the rest
  None,       // no colours: the characters alone
};

// What a writer is told besides the drawing: what the drawing carries that the bytes of some formats
// say only through their record or not at all, and how the colours are to be said. A screen
// file's own way of saying iCE colours is put in by WriteScreen (its format row says how); the
// exports (a picture, a text for today's terminals) follow the style themselves.
struct WriteStyle {
  bool iceColors = false;  // attribute bit 7 is a bright background, not blinking
  TextColors colors = TextColors::Sixteen;
  Palette palette = DefaultPalette;  // the colours the attributes of palette cells name
  // The width the file is read at when it is not the drawing's (its record gives the width of the
  // area saved): a row that reaches it ends without a line end. 0: the drawing's width.
  int fileCols = 0;
  // What the drawing carries besides its cells (its palette, font, the format of cells it was read
  // from), for the formats of cells and the picture; none: nothing.
  const ScreenInfo* info = nullptr;
};

// Every writer has this form, so that a format's row names its writer.
using ScreenWriter = WriteResult (*)(const Document& doc, const Rect& area, SaveAction action, const WriteStyle& style);

// ANSI text: the characters with the shortest SGR colour change wherever the colour changes.
WriteResult WriteAnsi(const Document& doc, const Rect& area, SaveAction action, const WriteStyle& style = {});
// Avatar codes: colour commands and run-length repeats.
WriteResult WriteAvatar(const Document& doc, const Rect& area, SaveAction action, const WriteStyle& style = {});
// The bare characters.
WriteResult WritePlainText(const Document& doc, const Rect& area, SaveAction action, const WriteStyle& style = {});
// A Pascal procedure DoBanner that sends the ANSI form of the screen through AvStr and AvStrLn.
WriteResult WritePascalSource(const Document& doc, const Rect& area, SaveAction action, const WriteStyle& style = {});

// A PNG picture in the VGA 8x16 font, 8 pixels a column, drawn by libansilove from the ANSI
// writer's bytes (in iCE colours when the style says so): as many columns wide as the drawing,
// 16 pixels for each row
// down to the last one the ANSI bytes write a character on. A drawing that holds a character
// libansilove's ANSI reader acts on wherever it stands (TAB, LF, CR, ESC, and ^Z, which ends its
// input) is handed to it as its binary form instead, a character and an attribute a cell, so
// that no part of it is lost: the same picture, with those glyphs drawn. The action's start
// sequence moves nothing on a picture.
WriteResult WritePng(const Document& doc, const Rect& area, SaveAction action, const WriteStyle& style = {});
// (A drawing read from a format of cells, or with a palette or font of its own, is drawn from
// the bytes of that format's writer, XBin's for the others or where its own format cannot hold
// it, as libansilove draws such a file: its width, palette and font.)

// The formats of cells (cell_formats.h) with what the style's info carries (palette, font) and its
// iCE colours: XBin, BIN, ArtWorx ADF, iCE Draw IDF and TundraDraw.
WriteResult WriteXBinFile(const Document& doc, const Rect& area, SaveAction action, const WriteStyle& style = {});
WriteResult WriteBinFile(const Document& doc, const Rect& area, SaveAction action, const WriteStyle& style = {});
WriteResult WriteAdfFile(const Document& doc, const Rect& area, SaveAction action, const WriteStyle& style = {});
WriteResult WriteIdfFile(const Document& doc, const Rect& area, SaveAction action, const WriteStyle& style = {});
WriteResult WriteTundraFile(const Document& doc, const Rect& area, SaveAction action, const WriteStyle& style = {});

// Text for today's terminals: the characters in UTF-8, the colours as SGR sequences as the style
// says, one line per row ending in a reset (where a colour was set) and LF.
WriteResult WriteUtf8Text(const Document& doc, const Rect& area, SaveAction action, const WriteStyle& style = {});

// The BBS packages' own colour codes (WriteCoded in write_coded.cpp over the codes of each format,
// in codes_*.cpp): the characters with the fewest codes wherever the colour changes. A row that
// reaches the drawing's last column ends without a line end (a reader has already wrapped), and blanks after a row's last
// character are written where their background would not come back by itself. Home and Clear
// Screen both begin with the format's clear-screen code, as the plain-text writer's form feed
// does: none of the formats has a code for the cursor alone. These writers refuse a cell whose
// colour the format cannot say, a character it keeps for itself (or a line end, tab or form feed
// as a character), and text that would read back as one of its codes.
WriteResult WriteCoded(const CodeFormat& codes, const Document& doc, const Rect& area, SaveAction action);
// PCBoard's @X codes.
WriteResult WritePcBoard(const Document& doc, const Rect& area, SaveAction action, const WriteStyle& style = {});
// Wildcat!'s @XY@ codes.
WriteResult WriteWildcat(const Document& doc, const Rect& area, SaveAction action, const WriteStyle& style = {});
// Synchronet's Ctrl-A codes.
WriteResult WriteCtrlA(const Document& doc, const Rect& area, SaveAction action, const WriteStyle& style = {});
// The pipe codes of Renegade, Mystic and others.
WriteResult WritePipe(const Document& doc, const Rect& area, SaveAction action, const WriteStyle& style = {});
// WWIV's heart codes.
WriteResult WriteWwiv(const Document& doc, const Rect& area, SaveAction action, const WriteStyle& style = {});

// The ANSI colour digit of a PC colour (taken modulo 8): red and blue change places.
std::string AnsiColorDigit(std::uint8_t color);
// The SGR sequence that turns a terminal showing attribute old into one showing new; empty
// when they are equal.
std::string AnsiAttrChange(std::uint8_t oldAttr, std::uint8_t newAttr);
// A complete SGR sequence for a foreground and a background colour, 0 to 15 each.
std::string AnsiAttrFull(std::uint8_t fore, std::uint8_t back);
