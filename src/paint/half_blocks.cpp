#include "paint/half_blocks.h"

namespace {

// The attribute of a foreground and a background colour (a bright background sets bit 7).
std::uint8_t AttrOf(int fg, int bg) { return static_cast<std::uint8_t>((bg << 4) | fg); }

}  // namespace

int PixelColor(Cell c, int half, bool ice) {
  const int fg = c.attr & 0x0F;
  const int bg = ice ? c.attr >> 4 : (c.attr >> 4) & 7;
  switch (c.ch) {
    case FullBlock: return fg;
    case UpperHalfBlock: return half == UpperHalf ? fg : bg;
    case LowerHalfBlock: return half == LowerHalf ? fg : bg;
    default: return bg;
  }
}

Cell HalfBlockCell(int upper, int lower, bool ice, int painted) {
  if (upper == lower)
    return CanBeBackground(upper, ice) ? Cell{' ', AttrOf(7, upper)} : Cell{FullBlock, AttrOf(upper, 0)};
  if (CanBeBackground(lower, ice)) return Cell{UpperHalfBlock, AttrOf(upper, lower)};
  if (CanBeBackground(upper, ice)) return Cell{LowerHalfBlock, AttrOf(lower, upper)};
  // Both bright without iCE colours: the painted pixel is the foreground.
  if (painted == UpperHalf) return Cell{UpperHalfBlock, AttrOf(upper, lower & 7)};
  return Cell{LowerHalfBlock, AttrOf(lower, upper & 7)};
}

Cell WithPixel(Cell c, int half, int color, bool ice) {
  const int upper = half == UpperHalf ? color : PixelColor(c, UpperHalf, ice);
  const int lower = half == LowerHalf ? color : PixelColor(c, LowerHalf, ice);
  return HalfBlockCell(upper, lower, ice, half);
}
