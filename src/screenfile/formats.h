// The screen-file formats: one row each with the name it is chosen by, the extensions that choose
// it, its writer and how its files are read.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "screenfile/writers.h"

// How a file of a format is read into a drawing, for the load to pick its reader by: a dialect of
// the one ANSI/Avatar interpreter, or a reader of a BBS package's own colour codes (coded_reader.h).
enum class ScreenReader : std::uint8_t {
  CombinedInterpreter,  // the interpreter obeying the ANSI sequences and the Avatar commands both
  AnsiInterpreter,      // as a caller's ANSI terminal reads: bytes 22 and 25 are characters
  AvatarInterpreter,    // as an Avatar/0+ terminal reads
  PcBoardCodes,         // PCBoard's @X codes
  WildcatCodes,         // Wildcat!'s @XY@ codes
  CtrlACodes,           // Synchronet's Ctrl-A codes
  PipeCodes,            // the pipe codes of Renegade, Mystic and others
  WwivHeartCodes,       // WWIV's heart codes
};

// How a format's files say that attribute bit 7 is a bright background.
enum class IceMarking : std::uint8_t {
  None,          // only through a SAUCE record
  AnsiSequence,  // ESC[?33h before the screen
  PascalLine,    // ESC[?33h sent by the procedure's first line
};

struct ScreenFormat {
  std::string_view name;                         // "ans", "avt", "asc", "pas", "pcboard"...
  // Dot included, capitals; the first is its own. None for a format that no extension chooses
  // (it is chosen by its name only).
  std::span<const std::string_view> extensions;
  ScreenWriter writer;
  ScreenReader reader;
  bool carriesSauce;             // a saved file ends with the drawing's SAUCE record
  std::uint8_t sauceFileType;    // its FileType for the character data type: 0 ASCII, 1 ANSi, 5 Avatar
  IceMarking ice;
  // For an export (a picture, a text for today's terminals): its writer, in place of writer, which
  // is then empty. An export is written only, never read as a screen (its reader is never used:
  // a file of its extension is read as a name no format lists), and carries no record.
  ScreenExporter exporter = nullptr;
  // Its files keep a cell's exact colours (every export does); a format that cannot refuses such a
  // cell, unless the nearest palette colours are asked for.
  bool keepsExactColours = false;

  bool IsExport() const { return exporter != nullptr; }
  bool KeepsExactColours() const { return keepsExactColours || IsExport(); }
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
// content decide (DetectScreenReader in coded_reader.h).
bool ExtensionNeedsDetection(std::string_view ext);
// How a file of this name (its extension, in any case) is usually read: the other names screens
// go by first (.TXT, .NFO, .DIZ and .MSG read as ANSI, .BBS as Avatar), then the screen-file
// formats' own extensions; the combined reading for any other name. For the extensions that need detection
// this is the reading a file gets whose content shows no one package's codes.
ScreenReader ReaderForName(std::string_view name);
