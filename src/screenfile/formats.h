// The screen-file formats: one row each with the name it is chosen by, the extensions that choose
// it, its SAUCE types, its reader and writer and what its files can carry.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "screenfile/code_format.h"
#include "screenfile/readers.h"
#include "screenfile/writers.h"

// How a format's files say that attribute bit 7 is a bright background.
enum class IceMarking : std::uint8_t {
  None,          // only through a SAUCE record, for a format that carries one
  AnsiSequence,  // ESC[?33h before the screen
  PascalLine,    // ESC[?33h sent by the procedure's first line
};

// The colours a format's files can say.
enum class Colours : std::uint8_t {
  None,      // the characters alone
  Sixteen,   // the 16 foregrounds and 8 backgrounds with blink, or 16 backgrounds in iCE colours
  Exact,     // those, and a cell's exact 24-bit foreground and background
  Package,   // those the package's codes say (a writer refuses a colour they cannot)
};

// Where the drawing's width comes from when a file is read.
enum class WidthFrom : std::uint8_t {
  Record,      // the SAUCE record's TInfo1 (1 to 1,000), else 80; every row ends at the width
  Screen,      // the caller's screen, 80 columns; written at any width, rows ending at it
  OwnBytes,    // a binary format: its reader sets the width (and the palette and font it carries)
  NeverRead,   // an export: written at any width, never read back as a screen
};

// A format's SAUCE record: whether a saved file ends with one, and its DataType and FileType.
struct SauceType {
  bool carried = false;
  std::uint8_t dataType = 1;  // 1 character, 5 binary text, 6 XBin
  std::uint8_t fileType = 0;  // for character data: 0 ASCII, 1 ANSi, 5 Avatar
};

// What a format's files can carry of a drawing besides its characters.
struct FormatCarries {
  Colours colours = Colours::Sixteen;
  IceMarking ice = IceMarking::None;
  WidthFrom width = WidthFrom::Record;
  bool palette = false;  // its own 16 colours (read by its reader)
  bool font = false;     // its own character shapes (read by its reader)
};

// One row of the table: everything about a format. Adding a format is a row here and a file with
// its reader and writer.
struct ScreenFormat {
  std::string_view name;                         // "ans", "avt", "asc", "pas", "pcboard"...
  // Dot included, capitals; the first is its own. None for a format that no extension chooses
  // (it is chosen by its name only).
  std::span<const std::string_view> extensions;
  SauceType sauce;
  // Its reader; none for an export (a picture, a text for today's terminals), which is written
  // only: a file of its extension is read as a name no format lists.
  ScreenReader read;
  ScreenWriter write;
  FormatCarries carries;
  // The BBS package's codes a coded format reads and writes, for telling a file's package from its
  // content; none for any other format.
  const CodeFormat& (*codes)() = nullptr;

  bool IsExport() const { return read == nullptr; }
  // Its files keep a cell's exact colours (every export does); a format that cannot refuses such a
  // cell, unless the nearest palette colours are asked for.
  bool KeepsExactColours() const { return carries.colours == Colours::Exact || IsExport(); }
};

// Every format, each once.
std::span<const ScreenFormat> ScreenFormats();
// The format a file's extension (dot included, compared exactly as written) chooses; plain
// text for an extension no format lists, the empty one included.
const ScreenFormat& FormatForExtension(std::string_view ext);
// The format of that name (compared exactly); nullptr when there is none.
const ScreenFormat* FormatNamed(std::string_view name);
// The format a file gets whose extension no format lists.
const ScreenFormat& PlainTextFormat();
// True for the extensions that several packages use for files in their own codes (.BBS, .MSG,
// .ASC; in any case): the format row they choose is the one a save writes, but a load lets the
// content decide (DetectCodedFormat in coded_reader.h).
bool ExtensionNeedsDetection(std::string_view ext);
// How a file of this name (its extension, in any case) is usually read: the other names screens
// go by first (.TXT, .NFO, .DIZ and .MSG read as ANSI, .BBS as Avatar), then the screen-file
// formats' own extensions; the combined reading for any other name. For the extensions that need
// detection this is the reading a file gets whose content shows no one package's codes.
ScreenReader ReaderForName(std::string_view name);
