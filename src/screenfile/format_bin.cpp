// BIN: the cells as text-mode memory holds them, a character and an attribute each, row after row
// of a width the file does not say (160 unless its SAUCE record says otherwise).
#include <string>

#include "screenfile/cell_formats.h"

CellRead ReadBin(std::span<const std::uint8_t> data, int cols) {
  CellRead read;
  if (cols < Document::MinCols || cols > Document::MaxCols) {
    read.failure = "a width of " + std::to_string(cols) + " columns, outside 1 to " + std::to_string(Document::MaxCols);
    return read;
  }
  if (data.empty()) {
    read.failure = "no cells";
    return read;
  }
  if (data.size() % 2 != 0) {
    read.failure = "cut short: its last cell has no attribute";
    return read;
  }
  const std::size_t cells = data.size() / 2, width = static_cast<std::size_t>(cols);
  const std::size_t rows = (cells + width - 1) / width;
  if (rows > static_cast<std::size_t>(Document::MaxRows)) {
    read.failure = std::to_string(rows) + " rows, more than a drawing holds (" + std::to_string(Document::MaxRows) + ")";
    return read;
  }
  CellScreen& screen = read.screen;
  screen.cols = cols;
  screen.rows = static_cast<int>(rows);
  screen.cells.assign(rows * width, Cell{' ', 0});
  for (std::size_t i = 0; i < cells; ++i) screen.cells[i] = Cell{data[2 * i], data[2 * i + 1]};
  return read;
}

WriteResult WriteBin(const CellScreen& screen) {
  WriteResult written;
  written.bytes.reserve(screen.cells.size() * 2);
  for (const Cell c : screen.cells) {
    written.bytes += static_cast<char>(c.ch);
    written.bytes += static_cast<char>(c.attr);
  }
  return written;
}
