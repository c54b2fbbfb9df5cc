// Colours beyond the attribute byte: a drawing's palette of 16, the xterm 256-colour table, and
// the nearest colour of a set to a 24-bit one by how far apart the eye sees them (the CIE94
// difference in Lab, each colour of the set the reference), so that navy stays blue and purple
// magenta where the plain RGB distance makes both grey.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "platform/base/cell.h"

// A drawing's 16 colours in attribute order, 0xRRGGBB each.
using Palette = std::array<std::uint32_t, 16>;
constexpr Palette DefaultPalette = {VgaPalette[0],  VgaPalette[1],  VgaPalette[2],  VgaPalette[3],
                                    VgaPalette[4],  VgaPalette[5],  VgaPalette[6],  VgaPalette[7],
                                    VgaPalette[8],  VgaPalette[9],  VgaPalette[10], VgaPalette[11],
                                    VgaPalette[12], VgaPalette[13], VgaPalette[14], VgaPalette[15]};

// The 24-bit colour of xterm's colour n (0-255): the 16 VGA-like ones, the 6x6x6 cube, the greys.
std::uint32_t Xterm256Color(int n);
// The index in colours of the one nearest to rgb (of two equally near, the first).
int NearestColor(std::uint32_t rgb, std::span<const std::uint32_t> colours);
// The nearest xterm colour of the cube and the greys (16-255): those every 256-colour terminal
// shows alike, unlike the 16 a user may set.
int NearestXterm256(std::uint32_t rgb);
// The attribute that shows a foreground and a background nearest in the palette: any of the 16
// foregrounds; the background one of the 8, or of the 16 with bit 7 in iCE colours.
std::uint8_t NearestAttr(std::uint32_t fg, std::uint32_t bg, const Palette& palette, bool iceColors);
// A colour in CIE Lab (D65).
struct LabColour {
  double l, a, b;
};

// NearestAttr for many colours on one palette, as a reader of a picture in 24-bit colours needs
// it: the palette in Lab worked out once, and the nearest colours of the colours met lately kept.
class NearestAttrs {
 public:
  explicit NearestAttrs(const Palette& palette = DefaultPalette);
  std::uint8_t Of(std::uint32_t fg, std::uint32_t bg, bool iceColors);

 private:
  struct Nearest {
    std::uint32_t rgb = 0xFFFFFFFF;  // none (no colour has the top byte)
    std::uint8_t of16 = 0, of8 = 0;  // the nearest of the 16, of the first 8
  };
  const Nearest& Find(std::uint32_t rgb);

  Palette palette_;
  std::array<LabColour, 16> labs_{};
  std::array<Nearest, 4096> kept_{};
};

// The colours a cell shows, 0xRRGGBB: its own if exact, else its attribute's in the palette (bit 7
// a bright background in iCE colours).
std::uint32_t ForegroundOf(const Cell& c, const Palette& palette);
std::uint32_t BackgroundOf(const Cell& c, const Palette& palette, bool iceColors);
// "#RRGGBB" for a colour, and the colour of such a text (the "#" may be left out); -1 for a
// text that is none.
std::array<char, 8> HexColor(std::uint32_t rgb);
std::int64_t ParseHexColor(std::span<const char> text);
