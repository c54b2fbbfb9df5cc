// What the screen-file writers share: the rows of the area read from the drawing without their
// trailing blanks, the rule for where a colour change is needed, and how an ANSI file begins.
#pragma once
#include <cstdint>
#include <optional>
#include <utility>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/cell.h"
#include "platform/base/document.h"
#include "platform/base/rect.h"
#include "screenfile/writers.h"

// Which trailing blanks (spaces) of a row a writer leaves out.
enum class Trailing : std::uint8_t {
  Blanks,           // every trailing space: a writer without colours
  UncolouredBlanks, // the spaces on a black background: a blank on a colour shows, and is written
};

// The rows of the area, top to bottom, each as the cells of the area's columns without the
// trailing blanks the rule leaves out, for a file read fileCols wide. The area is cut at the
// drawing's edges; nothing of a row
// after the cells given is written by any writer. A reader's screen blanks the row it scrolls in
// with the background in force: after a full row that scrolls the screen (from the screen's last
// row on) and ends on a coloured background, the next row is given whole, so that none of its
// blanks is left to that colour.
std::vector<std::span<const Cell>> TrimmedRows(const Document& doc, const Rect& area, Trailing rule, int fileCols);

// The width a file is read at: the style's, else the drawing's.
int FileCols(const Document& doc, const WriteStyle& style);

// True when the line end after the row of this index (0 the first) scrolls a reader's screen:
// the file starts at the top of a screen of ViewRows rows.
constexpr bool EndScrolls(std::size_t row) { return row + 1 >= ViewRows; }

// What ends a row in the file: CR LF, or nothing when the row is as wide as the file, fileCols (the
// reader's cursor has already wrapped to the next row).
std::string_view RowEnd(std::span<const Cell> row, int fileCols);

// The part of an attribute a blank shows: its background, with bit 7 (a bright background in iCE
// colours).
constexpr std::uint8_t BlankShows = Attr::Background | Attr::Blink;

// True when a blank in the cell's colours is not black: its background is a palette colour other
// than 0 (or bit 7 is set), or an exact colour other than black.
constexpr bool ShowsColouredBlank(const Cell& c) { return c.exact ? c.bg != Rgb{} : (c.attr & BlankShows) != 0; }

// True when a drawing's rectangle holds a cell in exact colours; the first such cell's position.
std::optional<std::pair<int, int>> FirstExactCell(const Document& doc, const Rect& area);

// True when a cell needs a colour change before it: its attribute differs from the assumed one,
// and it is not a blank showing the same background (a blank shows only its background).
bool NeedsColorChange(std::uint8_t assumed, Cell cell);
// Appends the SGR change a cell needs (if any) and takes its attribute as the assumed one.
void AppendAnsiColor(std::string& out, std::uint8_t& assumed, Cell cell);

// The sequence that switches a reader to iCE colours, before the screen.
constexpr std::string_view AnsiIceIntroducer = "\x1b[?33h";

// How an ANSI file begins: ESC[H for Home; cyan on black set in full and ESC[2J for Clear
// Screen; nothing for any other action.
std::string AnsiStartSequence(SaveAction action);
// The attribute the ANSI and Pascal-source writers take a reader's terminal to be in after the
// start sequence: light grey on black, as a terminal starts, or the cyan that Clear Screen sets.
std::uint8_t AnsiStartAttr(SaveAction action);
