// The four-way flood fill: the region of connected points that match the one started from, found
// with a stack of its own (never the call stack), so that no grid is too large for it.
#pragma once
#include <functional>
#include <vector>

#include "paint/raster.h"
#include "platform/base/cell.h"
#include "platform/base/document.h"

// The points of the grid 1..width by 1..height connected to start through up, down, left and
// right steps on which matches is true; empty when start is off the grid or does not match.
std::vector<GridPoint> FloodRegion(int width, int height, GridPoint start,
                                   const std::function<bool(int x, int y)>& matches);
// Fills the cells connected to (x, y) that have its character and attribute with a cell; the
// number of cells filled.
std::size_t FillCells(Document& doc, int x, int y, Cell with);
