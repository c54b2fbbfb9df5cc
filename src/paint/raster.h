// The cells (or pixels) of lines, rectangles and ellipses on a grid, in drawing order.
#pragma once
#include <vector>

struct GridPoint {
  int x = 0, y = 0;
  friend bool operator==(const GridPoint&, const GridPoint&) = default;
};

// The points of the straight line from a to b, both included, each a king's step from the one
// before (no row or column of the line is skipped).
std::vector<GridPoint> LinePoints(GridPoint a, GridPoint b);
// The same line in steps of one row or one column only (the way the cursor keys move).
std::vector<GridPoint> RookLinePoints(GridPoint a, GridPoint b);
// The outline, or the whole, of the rectangle with corners a and b.
std::vector<GridPoint> RectanglePoints(GridPoint a, GridPoint b, bool filled);
// The outline, or the whole, of the ellipse inscribed in the rectangle with corners a and b.
std::vector<GridPoint> EllipsePoints(GridPoint a, GridPoint b, bool filled);
