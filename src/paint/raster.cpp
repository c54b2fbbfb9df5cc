#include "paint/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

std::vector<GridPoint> LinePoints(GridPoint a, GridPoint b) {
  std::vector<GridPoint> points;
  const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
  const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
  int err = dx + dy;
  for (GridPoint p = a;;) {
    points.push_back(p);
    if (p == b) break;
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, p.x += sx;
    if (e2 <= dx) err += dx, p.y += sy;
  }
  return points;
}

std::vector<GridPoint> RookLinePoints(GridPoint a, GridPoint b) {
  std::vector<GridPoint> points;
  for (const GridPoint& p : LinePoints(a, b)) {
    // A diagonal step goes along the row first, then down the column.
    if (!points.empty() && points.back().x != p.x && points.back().y != p.y) points.push_back({p.x, points.back().y});
    points.push_back(p);
  }
  return points;
}

std::vector<GridPoint> RectanglePoints(GridPoint a, GridPoint b, bool filled) {
  const int x1 = std::min(a.x, b.x), x2 = std::max(a.x, b.x), y1 = std::min(a.y, b.y), y2 = std::max(a.y, b.y);
  std::vector<GridPoint> points;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (filled || y == y1 || y == y2 || x == x1 || x == x2) points.push_back({x, y});
  return points;
}

std::vector<GridPoint> EllipsePoints(GridPoint a, GridPoint b, bool filled) {
  const int x1 = std::min(a.x, b.x), x2 = std::max(a.x, b.x), y1 = std::min(a.y, b.y), y2 = std::max(a.y, b.y);
  // Centre and radii in half cells, so that an even width or height has its centre between cells.
  const double cx = (x1 + x2) / 2.0, cy = (y1 + y2) / 2.0;
  const double rx = (x2 - x1) / 2.0 + 0.5, ry = (y2 - y1) / 2.0 + 0.5;
  auto inside = [&](int x, int y) {
    const double u = (x - cx) / rx, v = (y - cy) / ry;
    return u * u + v * v <= 1.0;
  };
  std::vector<GridPoint> points;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) {
      if (!inside(x, y)) continue;
      // The outline: the inside points with a neighbour (of the four) outside.
      if (filled || !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1))
        points.push_back({x, y});
    }
  return points;
}
