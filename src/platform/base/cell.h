// A screen cell and its attribute byte: bits 0-2 foreground colour, bit 3 intensity, bits 4-6
// background colour, bit 7 blink (or a bright background in iCE colour mode). Colours are in the
// PC's order (bit 0 blue, bit 1 green, bit 2 red). A cell is in the drawing's palette (its
// attribute says its colours), or exact: a 24-bit foreground and background of its own, its
// attribute then their nearest palette colours for whatever can show only those.
#pragma once
#include <cstdint>

// A 24-bit colour, three bytes so that a cell stays small.
struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  static constexpr Rgb Of(std::uint32_t rgb) {
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb)};
  }
  constexpr std::uint32_t Value() const { return std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b; }
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct Cell {
  constexpr Cell() = default;
  constexpr Cell(std::uint8_t c, std::uint8_t a = 0x07) : ch(c), attr(a) {}
  constexpr Cell(std::uint8_t c, std::uint8_t a, bool e, Rgb f, Rgb b) : ch(c), attr(a), exact(e), fg(f), bg(b) {}

  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  bool exact : 1 = false;  // fg and bg are the colours shown; false: both stay zero
  // A cell of the program's own screen (its lines, menus and dialogs), not of the drawing: its
  // attribute names the terminal's own 16 colours, never the drawing's palette. How a cell is to be
  // shown, not what it holds: equality leaves it out, the renderer's comparison (SameOnScreen) not.
  bool chrome : 1 = false;
  std::uint8_t spare_ : 6 = 0;  // zero, so that a cell's bytes are all defined (the recovery writes them as they lie)
  Rgb fg, bg;
  constexpr bool Exact() const { return exact; }
  friend constexpr bool operator==(const Cell& a, const Cell& b) {
    return a.ch == b.ch && a.attr == b.attr && a.exact == b.exact && a.fg == b.fg && a.bg == b.bg;
  }
};

// Whether two cells look the same on a terminal: the same content, both the screen's own or both
// the drawing's.
constexpr bool SameOnScreen(const Cell& a, const Cell& b) { return a == b && a.chrome == b.chrome; }
static_assert(sizeof(Cell) == 9, "a cell is its character, attribute, a flag and two 24-bit colours");

// A cell of the program's own screen in a palette attribute.
constexpr Cell ChromeCell(std::uint8_t ch, std::uint8_t attr) {
  Cell c{ch, attr};
  c.chrome = true;
  return c;
}
// A cell in exact colours; nearestAttr is what a 16-colour reader is to show instead.
constexpr Cell ExactCell(std::uint8_t ch, std::uint32_t fg, std::uint32_t bg, std::uint8_t nearestAttr) {
  return Cell{ch, nearestAttr, true, Rgb::Of(fg), Rgb::Of(bg)};
}

// The cell as the nearest palette colours show it: its character and attribute alone.
constexpr Cell NearestCell(const Cell& c) { return Cell{c.ch, c.attr}; }

// The colours a cell is drawn in, apart from its character: what typing, fills and frames give
// the cells they make.
struct Ink {
  constexpr Ink() = default;
  constexpr Ink(std::uint8_t a) : attr(a) {}  // NOLINT: a palette attribute is such colours
  constexpr Ink(std::uint8_t a, bool e, Rgb f, Rgb b) : attr(a), exact(e), fg(f), bg(b) {}

  std::uint8_t attr = 0x07;
  bool exact = false;
  Rgb fg, bg;
  friend bool operator==(const Ink&, const Ink&) = default;
};
constexpr Ink InkOf(const Cell& c) { return {c.attr, c.exact, c.fg, c.bg}; }
constexpr Cell Inked(std::uint8_t ch, const Ink& k) { return Cell{ch, k.attr, k.exact, k.fg, k.bg}; }

namespace Attr {
constexpr std::uint8_t Foreground = 0x07, Bright = 0x08, Background = 0x70, Blink = 0x80;
}

// The cell with its foreground and background changed places (the attribute as ReversedAttr does).
constexpr Cell ReversedCell(const Cell& c);

// The attribute with its two halves swapped: foreground and background change places, and so do
// intensity and blink. Applying it twice gives the attribute back.
constexpr std::uint8_t ReversedAttr(std::uint8_t a) { return static_cast<std::uint8_t>((a << 4) | (a >> 4)); }

// ANSI numbers its colours with red and blue the other way round: the same table converts a PC
// colour to the ANSI colour and back.
constexpr std::uint8_t AnsiPcColorSwap[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr std::uint8_t AnsiColorOf(int pcColor) { return AnsiPcColorSwap[pcColor & 7]; }
constexpr std::uint8_t PcColorOf(int ansiColor) { return AnsiPcColorSwap[ansiColor & 7]; }

// The VGA palette, in attribute order (bit 0 blue, bit 1 green, bit 2 red, bit 3 intensity), as
// 0xRRGGBB.
constexpr std::uint32_t VgaPalette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                          0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                          0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// The VGA colour (0-15) nearest to an RGB colour, by the squared distance of the three
// components; of two equally near, the lower number.
constexpr int NearestVgaColor(int r, int g, int b) {
  int best = 0;
  long bestDistance = -1;
  for (int c = 0; c < 16; ++c) {
    const long dr = r - static_cast<int>(VgaPalette[c] >> 16), dg = g - static_cast<int>(VgaPalette[c] >> 8 & 0xFF),
               db = b - static_cast<int>(VgaPalette[c] & 0xFF);
    const long distance = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || distance < bestDistance) best = c, bestDistance = distance;
  }
  return best;
}

constexpr Cell ReversedCell(const Cell& c) {
  Cell r{c.ch, ReversedAttr(c.attr), c.exact, c.bg, c.fg};
  r.chrome = c.chrome;
  return r;
}
