// The screen-file formats: one row each with the name it is chosen by, the extensions that choose
// it, its writer and how its files are read.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "screenfile/writers.h"

// How a file of a format is read into a drawing, for the load to pick its reader by. Every
// format is read through the one ANSI/Avatar interpreter today; a format whose files need other
// rules gets a value of its own (a dialect of the interpreter, or a reader of the format's own
// colour codes).
enum class ScreenReader : std::uint8_t {
  CombinedInterpreter,  // the interpreter obeying the ANSI sequences and the Avatar commands both
};

struct ScreenFormat {
  std::string_view name;                         // "ans", "avt", "asc", "pas"
  std::span<const std::string_view> extensions;  // dot included, capitals; the first is its own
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
