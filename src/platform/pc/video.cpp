/*
 * Holds the screen row by row in one vector, so a new width means laying the rows out again.
 */
#include "platform/pc/video.h"

#include <algorithm>

VideoMemory Video;

bool VideoMemory::SetSize(int cols, int rows) {
  if (cols < ScreenCols || rows < ScreenRows || cols > MaxScreenCols || rows > MaxScreenRows) return false;
  if (cols == cols_ && rows == rows_) return true;
  std::vector<Cell> cells(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows), Cell{' ', 0x07});
  const int keepCols = std::min(cols, cols_), keepRows = std::min(rows, rows_);
  // Row() still needs the old cols_ here: from 80 to 100 columns, row 2 moves from index 80 to
  // 100.
  for (int y = 1; y <= keepRows; ++y)
    std::copy_n(Row(y), keepCols, cells.begin() + static_cast<std::ptrdiff_t>(y - 1) * cols);
  cells_ = std::move(cells);
  cols_ = cols;
  rows_ = rows;
  return true;
}

// The palette and color stay as they were.
void VideoMemory::Reset(std::uint8_t attr) {
  std::fill(cells_.begin(), cells_.end(), Cell{' ', attr});
  cursorX = cursorY = 1;
  cursorShape = CursorUnderline;
  iceColors = false;
  pointer = PointerView{};
}
