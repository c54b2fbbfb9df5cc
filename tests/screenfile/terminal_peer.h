// What a test needs to compare cells with a terminal emulator (libvterm): a file's bytes as the
// terminal receives them and a cell's colours as the terminal's colour indexes.
#pragma once
#include <string>

#include "e2e/virtual_terminal.h"
#include "platform/base/cp437.h"

// The terminal's colour index for each PC colour (red and blue change places).
constexpr int AnsiIndex[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// A file's CP437 bytes as a terminal in UTF-8 gets them (what iconv -f CP437 -t UTF-8 does):
// bytes below 128 unchanged, the others as their characters.
inline std::string Cp437FileToUtf8(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c < 0x80) out += static_cast<char>(c);
    else AppendUtf8(out, Cp437ToUnicode(c));
  }
  return out;
}

// The colour index of a cell's colour; the terminal's default colours (after a reset) count as
// the light grey on black that a caller's terminal starts with.
inline int FgIndex(const VirtualTerminal::Color& c) { return c.isDefault ? 7 : c.index; }
inline int BgIndex(const VirtualTerminal::Color& c) { return c.isDefault ? 0 : c.index; }
