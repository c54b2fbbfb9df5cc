// A rectangle of cells given by its upper-left and lower-right corners, both inside, 1-based,
// column first.
#pragma once
#include <algorithm>

struct Rect {
  int x1 = 1, y1 = 1, x2 = 1, y2 = 1;

  int Width() const { return x2 - x1 + 1; }
  int Height() const { return y2 - y1 + 1; }
  bool Empty() const { return x1 > x2 || y1 > y2; }
  bool Contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
  // The part of this rectangle that lies inside the other one (empty when they do not meet).
  Rect Within(const Rect& r) const {
    return {std::max(x1, r.x1), std::max(y1, r.y1), std::min(x2, r.x2), std::min(y2, r.y2)};
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};
