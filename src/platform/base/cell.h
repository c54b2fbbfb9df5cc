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
