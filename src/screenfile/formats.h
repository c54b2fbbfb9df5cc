// The screen-file formats: one row each with the name it is chosen by, the extensions that choose
// it, its writer and how its files are read.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "screenfile/writers.h"

// How a file of a format is read into a drawing, for the load to pick its reader by: the one
// ANSI/Avatar interpreter, or a reader of a BBS package's own colour codes (coded_reader.h).
enum class ScreenReader : std::uint8_t {
  CombinedInterpreter,  // the interpreter obeying the ANSI sequences and the Avatar commands both
  PcBoardCodes,         // PCBoard's @X codes
  WildcatCodes,         // Wildcat!'s @XY@ codes
  CtrlACodes,           // Synchronet's Ctrl-A codes
  PipeCodes,            // the pipe codes of Renegade, Mystic and others
  WwivHeartCodes,       // WWIV's heart codes
};

struct ScreenFormat {
  std::string_view name;                         // "ans", "avt", "asc", "pas", "pcboard"...
  // Dot included, capitals; the first is its own. None for a format that no extension chooses
  // (it is chosen by its name only).
  std::span<const std::string_view> extensions;
  ScreenWriter writer;
  ScreenReader reader;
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
// .ASC; compared exactly as written): the format row they choose is the one a save writes, but
// a load lets the content decide (DetectScreenReader in coded_reader.h).
bool ExtensionNeedsDetection(std::string_view ext);
