#include "platform/base/document.h"

#include <algorithm>
#include <cstring>

Document::Document(int rows, Cell blank, int cols) : cols_(std::clamp(cols, MinCols, MaxCols)) { Clear(rows, blank); }

Cell Document::At(int x, int y) const { return Contains(x, y) ? RowPtr(y)[x - 1] : Cell{' ', 0x07}; }

void Document::Put(int x, int y, Cell c) {
  if (!Contains(x, y)) return;
  RowPtr(y)[x - 1] = c;
  Changed();
}

std::span<const Cell> Document::Row(int y) const {
  if (y < 1 || y > rows_) return {};
  return {RowPtr(y), static_cast<std::size_t>(cols_)};
}

std::span<Cell> Document::EditRow(int y) {
  if (y < 1 || y > rows_) return {};
  Changed();  // the caller may write through the span
  return {RowPtr(y), static_cast<std::size_t>(cols_)};
}

void Document::Fill(const Rect& r, Cell c) {
  const Rect in = r.Within(Bounds());
  if (in.Empty()) return;
  for (int y = in.y1; y <= in.y2; ++y) std::fill_n(RowPtr(y) + in.x1 - 1, in.Width(), c);
  Changed();
}

void Document::PaintAttr(const Rect& r, std::uint8_t attr) { PaintInk(r, Ink{attr}); }

void Document::PaintInk(const Rect& r, const Ink& colors) {
  const Rect in = r.Within(Bounds());
  if (in.Empty()) return;
  for (int y = in.y1; y <= in.y2; ++y)
    for (int x = in.x1; x <= in.x2; ++x) {
      Cell& c = RowPtr(y)[x - 1];
      c = Inked(c.ch, colors);
    }
  Changed();
}

std::vector<Cell> Document::Read(const Rect& r) const {
  const Rect in = r.Within(Bounds());
  std::vector<Cell> out;
  if (in.Empty()) return out;
  out.reserve(static_cast<std::size_t>(in.Width()) * in.Height());
  for (int y = in.y1; y <= in.y2; ++y) out.insert(out.end(), RowPtr(y) + in.x1 - 1, RowPtr(y) + in.x2);
  return out;
}

void Document::Write(int x, int y, int width, int height, std::span<const Cell> cells) {
  if (width <= 0 || height <= 0 || cells.size() < static_cast<std::size_t>(width) * height) return;
  const Rect in = Rect{x, y, x + width - 1, y + height - 1}.Within(Bounds());
  if (in.Empty()) return;
  for (int row = in.y1; row <= in.y2; ++row) {
    const Cell* from = cells.data() + static_cast<std::size_t>(row - y) * width + (in.x1 - x);
    std::copy_n(from, in.Width(), RowPtr(row) + in.x1 - 1);
  }
  Changed();
}

bool Document::Resize(int rows, Cell blank) {
  if (rows < MinRows || rows > MaxRows) return false;
  if (rows > rows_) {
    // New rows are copied from one blank row: a cell is trivially copyable, so that is a block copy.
    const std::vector<Cell> blankRow(static_cast<std::size_t>(cols_), blank);
    for (int y = rows_; y < rows; ++y) cells_.insert(cells_.end(), blankRow.begin(), blankRow.end());
  } else {
    cells_.resize(static_cast<std::size_t>(rows) * cols_);
  }
  rows_ = rows;
  Changed();
  return true;
}

void Document::Clear(int rows, Cell blank) {
  rows_ = std::clamp(rows, MinRows, MaxRows);
  cells_.assign(static_cast<std::size_t>(rows_) * cols_, blank);
  Changed();
}

bool Document::Reset(int cols, int rows, Cell blank) {
  if (cols < MinCols || cols > MaxCols) return false;
  cols_ = cols;
  Clear(rows, blank);
  return true;
}

bool Document::SetCols(int cols, Cell blank) {
  if (cols < MinCols || cols > MaxCols) return false;
  if (cols == cols_) return true;
  std::vector<Cell> cells(static_cast<std::size_t>(rows_) * cols, blank);
  const int kept = std::min(cols, cols_);
  for (int y = 1; y <= rows_; ++y)
    std::copy_n(RowPtr(y), kept, cells.data() + static_cast<std::size_t>(y - 1) * cols);
  cols_ = cols;
  cells_ = std::move(cells);
  Changed();
  return true;
}

bool Document::Replace(int rows, std::span<const Cell> cells) { return Replace(cols_, rows, cells); }

bool Document::Replace(int cols, int rows, std::span<const Cell> cells) {
  if (cols < MinCols || cols > MaxCols || rows < MinRows || rows > MaxRows ||
      cells.size() != static_cast<std::size_t>(rows) * cols)
    return false;
  cols_ = cols;
  rows_ = rows;
  cells_.assign(cells.begin(), cells.end());
  Changed();
  return true;
}

bool Document::InsertRow(int y, Cell blank) {
  if (y < 1 || y > rows_) return false;
  if (rows_ < MaxRows) Resize(rows_ + 1, blank);
  ScrollDown(Rect{1, y, cols_, rows_}, 1, blank);
  return true;
}

void Document::ScrollUp(const Rect& r, int n, Cell blank) {
  const Rect in = r.Within(Bounds());
  if (in.Empty()) return;
  if (n <= 0 || n >= in.Height()) n = in.Height();
  const std::size_t width = static_cast<std::size_t>(in.Width());
  if (width == static_cast<std::size_t>(cols_)) {  // whole rows lie one after the other: one move
    std::memmove(RowPtr(in.y1), RowPtr(in.y1 + n), static_cast<std::size_t>(in.Height() - n) * width * sizeof(Cell));
  } else {
    for (int y = in.y1; y + n <= in.y2; ++y) std::memmove(RowPtr(y) + in.x1 - 1, RowPtr(y + n) + in.x1 - 1, width * sizeof(Cell));
  }
  for (int y = in.y2 - n + 1; y <= in.y2; ++y) std::fill_n(RowPtr(y) + in.x1 - 1, width, blank);
  Changed();
}

void Document::ScrollDown(const Rect& r, int n, Cell blank) {
  const Rect in = r.Within(Bounds());
  if (in.Empty()) return;
  if (n <= 0 || n >= in.Height()) n = in.Height();
  const std::size_t width = static_cast<std::size_t>(in.Width());
  if (width == static_cast<std::size_t>(cols_)) {  // whole rows lie one after the other: one move
    std::memmove(RowPtr(in.y1 + n), RowPtr(in.y1), static_cast<std::size_t>(in.Height() - n) * width * sizeof(Cell));
  } else {
    for (int y = in.y2; y - n >= in.y1; --y) std::memmove(RowPtr(y) + in.x1 - 1, RowPtr(y - n) + in.x1 - 1, width * sizeof(Cell));
  }
  for (int y = in.y1; y < in.y1 + n; ++y) std::fill_n(RowPtr(y) + in.x1 - 1, width, blank);
  Changed();
}

void Document::InsertCells(int x, int y, int right, int n, Cell blank) {
  right = std::min(right, cols_);
  if (!Contains(x, y) || x > right || n <= 0) return;
  n = std::min(n, right - x + 1);
  Cell* row = RowPtr(y);
  std::memmove(row + x - 1 + n, row + x - 1, static_cast<std::size_t>(right - x + 1 - n) * sizeof(Cell));
  std::fill_n(row + x - 1, n, blank);
  Changed();
}

void Document::DeleteCells(int x, int y, int right, int n, Cell blank) {
  right = std::min(right, cols_);
  if (!Contains(x, y) || x > right || n <= 0) return;
  n = std::min(n, right - x + 1);
  Cell* row = RowPtr(y);
  std::memmove(row + x - 1, row + x - 1 + n, static_cast<std::size_t>(right - x + 1 - n) * sizeof(Cell));
  std::fill_n(row + right - n, n, blank);
  Changed();
}
