// A screen cell and its attribute byte: bits 0-2 foreground colour, bit 3 intensity, bits 4-6
// background colour, bit 7 blink (or a bright background in iCE colour mode). Colours are in the
// PC's order (bit 0 blue, bit 1 green, bit 2 red).
#pragma once
#include <cstdint>

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

namespace Attr {
constexpr std::uint8_t Foreground = 0x07, Bright = 0x08, Background = 0x70, Blink = 0x80;
}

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
