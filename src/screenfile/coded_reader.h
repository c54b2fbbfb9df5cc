// Reading screen files kept in a BBS package's own colour codes (PCBoard, Wildcat!, Synchronet's
// Ctrl-A, pipe codes, WWIV's heart codes), and telling from a file's content which of them it is.
//
// For the load: a file's format row (formats.h) names its reader. When IsCodedReader says the
// reader is one of these, ReadCodedScreen reads the file's bytes (what comes before any SAUCE
// record) into the drawing instead of the interpreter. When the extension needs the content to
// decide (ExtensionNeedsDetection: .BBS, .MSG, .ASC), DetectScreenReader picks the reader first:
//
//   ScreenReader reader = FormatForExtension(ext).reader;
//   if (ExtensionNeedsDetection(ext)) reader = DetectScreenReader(bytes, reader);
//   ScreenEnd end;
//   if (!ReadCodedScreen(reader, bytes, drawing, end)) { ... the interpreter as before ... }
//   view.GotoCell(end.cursorX, end.cursorY); drawing colour = end.attr;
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

// True for the readers of the BBS colour codes, which ReadCodedScreen reads.
bool IsCodedReader(ScreenReader reader);
// The codes a coded reader reads; nullptr for any other reader.
const CodeFormat* CodeFormatOf(ScreenReader reader);

// Reads a whole file in the codes of the reader into the drawing, which starts as a blank screen
// of ViewRows rows in light grey on black: the characters in their colours, a row ending at each
// line end and after column 80, the drawing growing a row (blank in the colour in force) wherever
// the file goes on below its last row (at MaxRows the drawing scrolls up instead), the format's
// clear-screen code clearing it back to ViewRows rows. A last row that only the file's last line
// end (or its wrap) made is dropped again. Bytes that are no code are characters, so no input can
// fail. False, and the drawing untouched, when the reader is not a coded one.
bool ReadCodedScreen(ScreenReader reader, std::span<const std::uint8_t> bytes, Document& doc, ScreenEnd& end);

// The reader a file's content calls for when its extension does not settle it: the coded reader
// of the one format whose colour codes are the file's only colour changes. `usual` (the ANSI or
// Avatar reading) for a file with ANSI sequences or Avatar commands, with the colour codes of two
// or more formats, or with none.
ScreenReader DetectScreenReader(std::span<const std::uint8_t> bytes, ScreenReader usual);

// Makes the bytes a writer made of the area of a drawing read back by the reader they were
// written for, `wanted`, when the file's name leaves the reading to its content and the usual
// reading of that name is `usual`. A file in a package's codes that shows none of them (a drawing
// all in the start colour) gets the code for the start colour first, which changes nothing and
// makes it that package's. A file that would still be read otherwise (its text holds an ANSI
// sequence, an Avatar command or the colour codes of another package) is refused at the first
// cell of that text, as one whose text reads as a code.
void KeepReadableAs(ScreenReader wanted, ScreenReader usual, const Document& doc, const Rect& area, WriteResult& written);
