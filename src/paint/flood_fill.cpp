#include "paint/flood_fill.h"

#include <cstddef>
#include <vector>

std::size_t FloodRegion(int width, int height, GridPoint start, const std::function<bool(int x, int y)>& matches,
                        const std::function<void(int x, int y)>& visit) {
  std::size_t visited = 0;
  auto onGrid = [&](int x, int y) { return x >= 1 && x <= width && y >= 1 && y <= height; };
  if (!onGrid(start.x, start.y) || !matches(start.x, start.y)) return 0;
  std::vector<bool> seen(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), false);
  auto mark = [&](int x, int y) {
    const std::size_t i = static_cast<std::size_t>(y - 1) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x - 1);
    if (seen[i]) return false;
    seen[i] = true;
    return true;
  };
  std::vector<GridPoint> stack{start};
  mark(start.x, start.y);
  // Each point taken from the stack spreads over its row both ways, and the rows above and below
  // get a point on the stack for every matching point not yet seen.
  while (!stack.empty()) {
    const GridPoint p = stack.back();
    stack.pop_back();
    int left = p.x, right = p.x;
    while (onGrid(left - 1, p.y) && matches(left - 1, p.y) && mark(left - 1, p.y)) --left;
    while (onGrid(right + 1, p.y) && matches(right + 1, p.y) && mark(right + 1, p.y)) ++right;
    for (int x = left; x <= right; ++x)
      for (int y : {p.y - 1, p.y + 1})
        if (onGrid(x, y) && matches(x, y) && mark(x, y)) stack.push_back({x, y});
    for (int x = left; x <= right; ++x) visit(x, p.y);
    visited += static_cast<std::size_t>(right - left + 1);
  }
  return visited;
}

std::size_t FillCells(Document& doc, int x, int y, Cell with) {
  if (!doc.Contains(x, y)) return 0;
  const Cell target = doc.At(x, y);
  if (target == with) return 0;
  return FloodRegion(
      doc.Cols(), doc.Rows(), {x, y},
      [&doc, target](int cx, int cy) {
        const Cell c = doc.At(cx, cy);
        return c == target;
      },
      [&doc, with](int cx, int cy) { doc.Put(cx, cy, with); });
}
