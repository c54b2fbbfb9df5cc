// What the screen-file writers share: the rows of the area read from the drawing without their
// trailing blanks, the rule for where a colour change is needed, and how an ANSI file begins.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/base/cell.h"
#include "platform/base/document.h"
#include "platform/base/rect.h"
#include "screenfile/writers.h"

// The rows of the area, top to bottom, each as the cells of the area's columns up to the last
// that is not a blank (the space character, whatever its attribute). The area is cut at the
// drawing's edges; nothing of a row after its last non-blank cell is written by any writer.
std::vector<std::span<const Cell>> TrimmedRows(const Document& doc, const Rect& area);

// True when a cell needs a colour change before it: its attribute differs from the assumed one,
// and it is not a blank on the same background (a blank shows only its background).
bool NeedsColorChange(std::uint8_t assumed, Cell cell);
// Appends the SGR change a cell needs (if any) and takes its attribute as the assumed one.
void AppendAnsiColor(std::string& out, std::uint8_t& assumed, Cell cell);

// The attribute the ANSI and Pascal-source writers take a reader's terminal to be in when the
// file begins: cyan on black.
constexpr std::uint8_t AnsiStartAttr = 3;
// How an ANSI file begins: ESC[H for Home; cyan on black set in full and ESC[2J for Clear
// Screen; nothing for any other action.
std::string AnsiStartSequence(SaveAction action);
