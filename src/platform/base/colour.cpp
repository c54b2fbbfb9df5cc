/*
 * Finds the nearest colour of a set by turning 24-bit colours into Lab and searching for the
 * smallest weighted difference. NearestColor converts its candidates on each call, NearestXterm256
 * uses a table built at first need, and NearestAttrs keeps both its palette in Lab and recent
 * answers. Every search lets a later candidate win only when strictly nearer, so ties go to the
 * lower index. The remaining functions read a cell's colours and convert colours to and from hex
 * text.
 */
#include "platform/base/colour.h"

#include <algorithm>
#include <cmath>

namespace {

using Lab = LabColour;

// sRGB to CIE Lab under D65.
Lab LabOf(std::uint32_t rgb) {
  // Undoes the sRGB transfer curve, since the matrix below holds only for linear light; the
  // darkest values lie on its straight part.
  const auto linear = [](std::uint32_t v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  const double r = linear(rgb >> 16 & 0xFF), g = linear(rgb >> 8 & 0xFF), b = linear(rgb & 0xFF);
  const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047, y = 0.2126 * r + 0.7152 * g + 0.0722 * b,
               z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
  // The straight piece near zero avoids the cube root's infinite slope there. Black gives f =
  // 16/116 on all three axes, hence l = 0 and no chroma.
  const auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
  const double fx = f(x), fy = f(y), fz = f(z);
  return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

// The squared CIE94 difference of a colour from a reference one (a palette's, the table's): hue
// and chroma weighed by the reference's chroma, so that a dull navy or purple is nearer the
// saturated blue or magenta of its hue than a grey of its lightness.
double Distance(const Lab& sample, const Lab& reference) {
  // The weights below come from the reference's chroma c1 alone, so swapping the arguments can
  // change the result: the colour sought goes first, the candidate second.
  const double c1 = std::hypot(reference.a, reference.b), c2 = std::hypot(sample.a, sample.b);
  const double dl = reference.l - sample.l, dc = c1 - c2, da = reference.a - sample.a, db = reference.b - sample.b;
  // What is left of the a/b distance once the chroma part is taken out is hue; rounding can push
  // it just below zero, hence the floor.
  const double dh2 = std::max(0.0, da * da + db * db - dc * dc);
  const double sc = 1.0 + 0.045 * c1, sh = 1.0 + 0.015 * c1;
  return dl * dl + (dc / sc) * (dc / sc) + dh2 / (sh * sh);
}

// The cube and greys of the xterm table in Lab, worked out once.
const std::array<Lab, 240>& XtermLabs() {
  // Entry i stands for xterm colour 16 + i, which is why NearestXterm256 adds 16 to its result.
  static const std::array<Lab, 240> labs = [] {
    std::array<Lab, 240> t{};
    for (int i = 0; i < 240; ++i) t[static_cast<std::size_t>(i)] = LabOf(Xterm256Color(16 + i));
    return t;
  }();
  return labs;
}

}  // namespace

std::uint32_t Xterm256Color(int n) {
  // Numbers outside the table wrap: 256 reads as 0.
  n &= 0xFF;
  if (n < 16) {
    static constexpr std::uint32_t base[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                               0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                               0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    return base[n];
  }
  if (n >= 232) {
    const std::uint32_t v = static_cast<std::uint32_t>(8 + 10 * (n - 232));
    return v << 16 | v << 8 | v;
  }
  const int i = n - 16;
  // The six levels are 0, 95, 135, 175, 215 and 255. Colour 110 has i = 94, digits 2, 3, 4 in base
  // 6, and so is 0x87AFD7.
  const auto level = [](int c) { return static_cast<std::uint32_t>(c == 0 ? 0 : 55 + 40 * c); };
  return level(i / 36) << 16 | level(i / 6 % 6) << 8 | level(i % 6);
}

int NearestColor(std::uint32_t rgb, std::span<const std::uint32_t> colours) {
  const Lab want = LabOf(rgb);
  int best = 0;
  double bestDistance = 0;
  for (std::size_t i = 0; i < colours.size(); ++i) {
    // An exact match needs no conversion to Lab. An empty set skips the loop and gives index 0.
    const double d = colours[i] == rgb ? 0.0 : Distance(want, LabOf(colours[i]));
    if (i == 0 || d < bestDistance) best = static_cast<int>(i), bestDistance = d;
  }
  return best;
}

int NearestXterm256(std::uint32_t rgb) {
  const Lab want = LabOf(rgb);
  const std::array<Lab, 240>& labs = XtermLabs();
  int best = 0;
  double bestDistance = Distance(want, labs[0]);
  for (int i = 1; i < 240; ++i) {
    const double d = Distance(want, labs[static_cast<std::size_t>(i)]);
    if (d < bestDistance) best = i, bestDistance = d;
  }
  return 16 + best;
}

std::uint8_t NearestAttr(std::uint32_t fg, std::uint32_t bg, const Palette& palette, bool iceColors) {
  const int fore = NearestColor(fg, palette);
  const int back = NearestColor(bg, std::span<const std::uint32_t>(palette).first(iceColors ? 16 : 8));
  // Bit 3 of the background moves to bit 7: foreground 14 on background 9 gives 0x9E. Without iCE
  // colours back is below 8, so bit 7 stays clear.
  return static_cast<std::uint8_t>(fore | (back & 7) << 4 | (back & 8) << 4);
}

NearestAttrs::NearestAttrs(const Palette& palette) : palette_(palette) {
  for (std::size_t i = 0; i < palette_.size(); ++i) labs_[i] = LabOf(palette_[i]);
}

// The nearest of the 16 and of the first 8, in one pass over the palette (of two equally near,
// the first, as NearestColor).
const NearestAttrs::Nearest& NearestAttrs::Find(std::uint32_t rgb) {
  // A multiplicative hash: the top 12 bits of the 32-bit product choose one of 4096 slots. The
  // mask needs the table's size to stay a power of two. A colour that lands on a taken slot
  // replaces its content.
  Nearest& n = kept_[(rgb * 2654435761u) >> 20 & (kept_.size() - 1)];
  if (n.rgb == rgb) return n;
  const Lab want = LabOf(rgb);
  double best16 = 0, best8 = 0;
  for (std::size_t i = 0; i < palette_.size(); ++i) {
    const double d = palette_[i] == rgb ? 0.0 : Distance(want, labs_[i]);
    if (i == 0 || d < best16) n.of16 = static_cast<std::uint8_t>(i), best16 = d;
    if (i < 8 && (i == 0 || d < best8)) n.of8 = static_cast<std::uint8_t>(i), best8 = d;
  }
  n.rgb = rgb;
  return n;
}

std::uint8_t NearestAttrs::Of(std::uint32_t fg, std::uint32_t bg, bool iceColors) {
  // Copied out before the second Find, which may overwrite the same slot.
  const int fore = Find(fg).of16;
  const Nearest& b = Find(bg);
  const int back = iceColors ? b.of16 : b.of8;
  return static_cast<std::uint8_t>(fore | (back & 7) << 4 | (back & 8) << 4);
}

std::uint32_t ForegroundOf(const Cell& c, const Palette& palette) {
  return c.exact ? c.fg.Value() : palette[c.attr & 0x0F];
}

std::uint32_t BackgroundOf(const Cell& c, const Palette& palette, bool iceColors) {
  if (c.exact) return c.bg.Value();
  return palette[(c.attr >> 4 & 7) | (iceColors && (c.attr & 0x80) ? 8 : 0)];
}

std::array<char, 8> HexColor(std::uint32_t rgb) {
  static constexpr char digits[] = "0123456789ABCDEF";
  // The eighth element stays zero and ends the text.
  std::array<char, 8> s{'#'};
  for (int i = 0; i < 6; ++i) s[static_cast<std::size_t>(1 + i)] = digits[rgb >> (20 - 4 * i) & 0xF];
  return s;
}

// Trailing zeros are trimmed as well as spaces, so the whole array from HexColor, its final zero
// included, reads back as the same colour.
std::int64_t ParseHexColor(std::span<const char> text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text = text.first(text.size() - 1);
  while (!text.empty() && text.front() == ' ') text = text.subspan(1);
  if (!text.empty() && text.front() == '#') text = text.subspan(1);
  if (text.size() != 6) return -1;
  std::int64_t v = 0;
  for (char ch : text) {
    const int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
    if (d < 0) return -1;
    v = v * 16 + d;
  }
  return v;
}
