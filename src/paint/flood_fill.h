// The four-way flood fill: the region of connected points that match the one started from, found
// with a stack of its own (never the call stack), so that no grid is too large for it.
#pragma once
#include <cstddef>
#include <functional>

#include "paint/raster.h"
#include "platform/base/cell.h"
#include "platform/base/document.h"

// Visits each point of the grid 1..width by 1..height connected to start through up, down, left
// and right steps on which matches is true, once; none when start is off the grid or does not
// match. The number of points visited.
std::size_t FloodRegion(int width, int height, GridPoint start, const std::function<bool(int x, int y)>& matches,
                        const std::function<void(int x, int y)>& visit);
// Fills the cells connected to (x, y) that have its character and colours with a cell; the
// number of cells filled.
std::size_t FillCells(Document& doc, int x, int y, Cell with);
