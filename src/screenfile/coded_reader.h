// Reading screen files kept in a BBS package's own colour codes (PCBoard, Wildcat!, Synchronet's
// Ctrl-A, pipe codes, WWIV's heart codes), and telling from a file's content which of them it is.
//
// A coded format's row (formats.h) names its codes; its reader is ReadCodedScreen over them (through
// ReadCodedFile, readers.h). When the extension needs the content to decide
// (ExtensionNeedsDetection: .BBS, .MSG, .ASC), DetectCodedFormat tells the package from the bytes.
#pragma once
#include <cstdint>
#include <span>

#include "platform/base/document.h"
#include "screenfile/code_format.h"
#include "screenfile/formats.h"

// Where a file leaves its reader: the cursor, in drawing coordinates, and the colour in force.
struct ScreenEnd {
  int cursorX = 1, cursorY = 1;
  std::uint8_t attr = CodedStartAttr;
};

// Reads a whole file in the codes into the drawing, which starts as a blank screen
// of ViewRows rows in light grey on black: the characters in their colours, a row ending at each
// line end and after column 80, the drawing growing a row (blank in the colour in force) wherever
// the file goes on below its last row (at MaxRows the drawing scrolls up instead), the format's
// clear-screen code clearing it back to ViewRows rows. A last row that only the file's last line
// end (or its wrap) made is dropped again. Bytes that are no code are characters, so no input can
// fail.
void ReadCodedScreen(const CodeFormat& codes, std::span<const std::uint8_t> bytes, Document& doc, ScreenEnd& end);

// The coded format a file's content calls for when its extension does not settle it: the one
// whose colour codes are the file's only colour changes. None (the usual ANSI or Avatar reading)
// for a file with ANSI sequences or Avatar commands, with the colour codes of two or more
// formats, or with none.
const ScreenFormat* DetectCodedFormat(std::span<const std::uint8_t> bytes);

// Makes the bytes a writer made of the area of a drawing read back by the reader they were
// written for, `wanted` (a coded format, or none for the usual reading), when the file's name
// leaves the reading to its content. A file in a package's codes that shows none of them (a drawing
// all in the start colour) gets the code for the start colour first, which changes nothing and
// makes it that package's. A file that would still be read otherwise (its text holds an ANSI
// sequence, an Avatar command or the colour codes of another package) is refused at the first
// cell of that text, as one whose text reads as a code.
void KeepReadableAs(const ScreenFormat* wanted, const Document& doc, const Rect& area, WriteResult& written);
