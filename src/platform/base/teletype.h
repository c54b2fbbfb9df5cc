// The teletype rule every text output shares: BEL rings, BS steps one column left but not past
// the first, LF goes to a new line, CR to the first column, and any other byte is a character put
// at the cursor, which then moves on, to a new line after the last column. What a new line is
// (a row down, a scroll, a drawing that grows) belongs to the surface written on.
#pragma once
#include <cstdint>

namespace Teletype {
constexpr std::uint8_t Bel = 7, Bs = 8, Lf = 10, Cr = 13;
}  // namespace Teletype

// True for the bytes the teletype rule acts on instead of showing: BEL, BS, LF and CR.
constexpr bool IsTeletypeControl(std::uint8_t b) {
  return b == Teletype::Bel || b == Teletype::Bs || b == Teletype::Lf || b == Teletype::Cr;
}

// One byte onto a surface, which offers: int x (the cursor's column, changed in place), Left() and
// Right() (its first and last columns), Ring(), Put(b) (a character at the cursor) and NewLine()
// (to the next line, false when there is none; the column is the surface's own matter on LF and
// set to Left() after a wrap).
template <class Surface>
void TeletypeWrite(Surface& s, std::uint8_t b) {
  switch (b) {
    case Teletype::Bel:
      s.Ring();
      break;
    case Teletype::Bs:
      if (s.x > s.Left()) --s.x;
      break;
    case Teletype::Lf:
      s.NewLine();
      break;
    case Teletype::Cr:
      s.x = s.Left();
      break;
    default:
      s.Put(b);
      if (s.x < s.Right()) ++s.x;
      else if (s.NewLine()) s.x = s.Left();
  }
}
