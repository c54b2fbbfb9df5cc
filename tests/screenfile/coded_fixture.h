// What the tests of the BBS colour-code formats share: the five formats with their writers and
// readers, reading bytes into a drawing, and comparing drawings cell by cell as they show.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/document.h"
#include "screenfile/coded_reader.h"
#include "screenfile/writers.h"

// The codes of a coded format, as its row names them.
using CodesOf = const CodeFormat& (*)();

// One coded format as the tests go through them.
struct CodedFormat {
  const char* name;
  ScreenWriter writer;
  CodesOf codes;
};
extern const std::array<CodedFormat, 5> CodedFormats;

// The bytes read in the codes into a fresh drawing; the end of the reading in *end if given.
Document ReadAs(CodesOf codes, std::string_view bytes, ScreenEnd* end = nullptr);

// True when two cells show the same: the same character and colour, or for a blank the same
// background (a blank shows nothing of its foreground or blink, and no writer keeps them).
bool ShowSame(Cell a, Cell b);
// The first place where the drawings do not show the same, said readably; none when they do.
std::optional<std::string> FirstDifference(const Document& want, const Document& got);
// A cell said readably: its character and attribute in hexadecimal.
std::string CellText(Cell c);
