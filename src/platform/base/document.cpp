/*
 * Holds the drawing as one array of cells used as a ring of row slots, so that scrolling the whole
 * drawing turns first_ instead of moving its rows. There may be more slots than rows, which lets
 * the drawing grow without moving anything. Edits by rectangle are clipped to the drawing, while
 * sizes out of range are clamped or refused depending on the method. Each change widens changes_,
 * the first changed row and the count of untouched rows at the end, and raises version_.
 */
#include "platform/base/document.h"

#include <algorithm>

namespace {

// What a copy of a drawing counts as: every row and the width changed.
constexpr Document::RowChanges EveryRow{1, 0, true};

}  // namespace

Document::Document(int rows, Cell blank, int cols) { SetRows(std::clamp(cols, MinCols, MaxCols), std::clamp(rows, MinRows, MaxRows), blank); }

// The copy's version is one past the source's, so it does not pass for the state already seen
// under the source's number.
Document::Document(const Document& other)
    : cols_(other.cols_), rows_(other.rows_), slots_(other.slots_), first_(other.first_), cells_(other.cells_),
      version_(other.version_ + 1), changes_(EveryRow) {}

Document::Document(Document&& other) noexcept
    : cols_(other.cols_), rows_(other.rows_), slots_(other.slots_), first_(other.first_), cells_(std::move(other.cells_)),
      version_(other.version_ + 1), changes_(EveryRow) {
  other.rows_ = other.slots_ = other.first_ = 0;  // no rows left to read
}

Document& Document::operator=(const Document& other) {
  // The copy is made in full before anything here is replaced, so a failed allocation leaves this
  // drawing as it was.
  if (this != &other) *this = Document(other);
  return *this;
}

Document& Document::operator=(Document&& other) noexcept {
  cols_ = other.cols_;
  rows_ = other.rows_;
  slots_ = other.slots_;
  first_ = other.first_;
  cells_ = std::move(other.cells_);
  // Past both versions, so the number moves on whichever of the two drawings was ahead.
  version_ = std::max(version_, other.version_) + 1;
  changes_ = EveryRow;
  if (this != &other) other.rows_ = other.slots_ = other.first_ = 0;  // no rows left to read
  return *this;
}

// Goes row by row because two equal drawings may have their rings turned differently. Versions and
// recorded changes do not count.
bool operator==(const Document& a, const Document& b) {
  if (a.cols_ != b.cols_ || a.rows_ != b.rows_) return false;
  for (int y = 1; y <= a.rows_; ++y)
    if (!std::equal(a.RowPtr(y), a.RowPtr(y) + a.cols_, b.RowPtr(y))) return false;
  return true;
}

// Rows a to b changed in place. With 25 rows, a change to rows 5 and 6 lowers first to at most 5
// and sameAtEnd to at most 19. It only widens what is already recorded.
void Document::ChangedRows(int a, int b) {
  changes_.first = std::min(changes_.first, a);
  changes_.sameAtEnd = std::min(changes_.sameAtEnd, rows_ - b);
  ++version_;
}

// Rows y to end, numbered as before the splice, gave way to others; hence the old row count.
// Inserting before row 10 of 25 has end = 9, so the last 16 rows still count as the same.
void Document::ChangedSplice(int y, int end, int rowsBefore) {
  changes_.first = std::min(changes_.first, y);
  changes_.sameAtEnd = std::min(changes_.sameAtEnd, rowsBefore - end);
  ++version_;
}

void Document::ChangedFrom(int y) {
  changes_.first = std::min(changes_.first, y);
  changes_.sameAtEnd = 0;
  ++version_;
}

void Document::ChangedWhole() {
  changes_ = EveryRow;
  ++version_;
}

// Drops all content and lays the ring out from slot 0. Callers have already brought both sizes
// into range. Note the order, columns before rows, unlike the constructor's.
void Document::SetRows(int cols, int rows, Cell blank) {
  cols_ = cols;
  rows_ = slots_ = rows;
  first_ = 0;
  cells_.assign(static_cast<std::size_t>(rows) * cols, blank);
  ChangedWhole();
}

// Puts row 1 back in slot 0 before the array changes length: new slots are added at the array's
// end, which in a turned ring would fall between two rows of the drawing.
void Document::Unroll(int slots) {
  if (first_ != 0)
    std::rotate(cells_.begin(), cells_.begin() + static_cast<std::ptrdiff_t>(first_) * cols_, cells_.end());
  first_ = 0;
  // Within the room reserved (or left by a clear) the rows do not move.
  cells_.resize(static_cast<std::size_t>(slots) * cols_);
  slots_ = slots;
}

// Moves columns x1 to x2 of rows from..to by n rows, down when n is positive. Moving down starts
// at the bottom and moving up at the top, so each row is read before it is overwritten. The rows
// left behind keep their old cells, and recording the change is up to the caller.
void Document::MoveRows(int from, int to, int n, int x1, int x2) {
  const int width = x2 - x1 + 1;
  if (n > 0) {
    for (int y = to; y >= from; --y) std::copy_n(RowPtr(y) + x1 - 1, width, RowPtr(y + n) + x1 - 1);
  } else {
    for (int y = from; y <= to; ++y) std::copy_n(RowPtr(y) + x1 - 1, width, RowPtr(y + n) + x1 - 1);
  }
}

Cell Document::At(int x, int y) const { return Contains(x, y) ? RowPtr(y)[x - 1] : Cell{' ', 0x07}; }

void Document::Put(int x, int y, Cell c) {
  if (!Contains(x, y)) return;
  RowPtr(y)[x - 1] = c;
  ChangedRows(y, y);
}

std::span<const Cell> Document::Row(int y) const {
  if (y < 1 || y > rows_) return {};
  return {RowPtr(y), static_cast<std::size_t>(cols_)};
}

// The change is recorded at this call only; writes made later through a span held on to are not
// recorded again.
std::span<Cell> Document::EditRow(int y) {
  if (y < 1 || y > rows_) return {};
  ChangedRows(y, y);  // the caller may write through the span
  return {RowPtr(y), static_cast<std::size_t>(cols_)};
}

void Document::Fill(const Rect& r, Cell c) {
  const Rect in = r.Within(Bounds());
  if (in.Empty()) return;
  for (int y = in.y1; y <= in.y2; ++y) std::fill_n(RowPtr(y) + in.x1 - 1, in.Width(), c);
  ChangedRows(in.y1, in.y2);
}

void Document::PaintAttr(const Rect& r, std::uint8_t attr) { PaintInk(r, Ink{attr}); }

void Document::PaintInk(const Rect& r, const Ink& colors) {
  const Rect in = r.Within(Bounds());
  if (in.Empty()) return;
  for (int y = in.y1; y <= in.y2; ++y)
    for (int x = in.x1; x <= in.x2; ++x) {
      Cell& c = RowPtr(y)[x - 1];
      // The cell is built anew from its character and the ink, so its chrome flag goes back to
      // false.
      c = Inked(c.ch, colors);
    }
  ChangedRows(in.y1, in.y2);
}

// The result is packed to the clipped width: reading 10 columns of which 4 lie on the drawing
// gives rows of 4 cells.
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
    // The source keeps its full width as the step from row to row, even when clipped. With x = -1
    // and width 4, the first two cells of each source row are skipped and the other two land in
    // columns 1 and 2.
    const Cell* from = cells.data() + static_cast<std::size_t>(row - y) * width + (in.x1 - x);
    std::copy_n(from, in.Width(), RowPtr(row) + in.x1 - 1);
  }
  ChangedRows(in.y1, in.y2);
}

bool Document::Resize(int rows, Cell blank) {
  if (rows < MinRows || rows > MaxRows) return false;
  if (rows == rows_) return true;
  const int old = rows_, oldSlots = slots_;
  if (rows > slots_) {
    // Where the rows would move (to new room, or to unroll the ring) the slots double, so that a
    // row at a time costs little; within the room already there (reserved, or a cleared
    // drawing's) they grow as the rows do.
    const bool roomy = first_ == 0 && cells_.capacity() >= static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols_);
    // A full drawing of 25 rows without spare room goes to 50 slots when a 26th is asked for, so
    // the next 24 rows move nothing.
    Unroll(roomy ? rows : std::min(MaxRows, std::max(rows, slots_ * 2)));
  }
  // Has to come before rows_ changes, as it needs the smaller of the old and new counts.
  ChangedFrom(std::min(rows, rows_) + 1);
  rows_ = rows;
  // Slots made just now hold blanks of attribute 7 already.
  const int fillTo = SameOnScreen(blank, Cell{}) ? std::min(rows_, oldSlots) : rows_;
  for (int y = old + 1; y <= fillTo; ++y) std::fill_n(RowPtr(y), cols_, blank);
  return true;
}

// Makes room only: the rows, the version and the recorded changes stay as they are.
void Document::Reserve(int rows) {
  const std::size_t need = static_cast<std::size_t>(std::clamp(rows, MinRows, MaxRows)) * static_cast<std::size_t>(cols_);
  // At least doubled, so that room asked for a row at a time costs little.
  if (need > cells_.capacity())
    cells_.reserve(std::min(std::max(need, 2 * cells_.capacity()), static_cast<std::size_t>(MaxRows) * static_cast<std::size_t>(cols_)));
}

void Document::Clear(int rows, Cell blank) { SetRows(cols_, std::clamp(rows, MinRows, MaxRows), blank); }

// A width out of range is refused with nothing changed, whereas the row count is clamped.
bool Document::Reset(int cols, int rows, Cell blank) {
  if (cols < MinCols || cols > MaxCols) return false;
  SetRows(cols, std::clamp(rows, MinRows, MaxRows), blank);
  return true;
}

bool Document::SetCols(int cols, Cell blank) {
  if (cols < MinCols || cols > MaxCols) return false;
  if (cols == cols_) return true;
  // A new width changes where every row starts, so the rows are copied into a fresh array, in
  // order from slot 0. They must be read before cols_ changes. Going from 80 to 100 columns keeps
  // 80 and adds 20 blanks; going back cuts at the right.
  std::vector<Cell> cells(static_cast<std::size_t>(rows_) * cols, blank);
  const int kept = std::min(cols, cols_);
  for (int y = 1; y <= rows_; ++y) std::copy_n(RowPtr(y), kept, cells.data() + static_cast<std::size_t>(y - 1) * cols);
  cols_ = cols;
  slots_ = rows_;
  first_ = 0;
  cells_ = std::move(cells);
  ChangedWhole();
  return true;
}

bool Document::Replace(int rows, std::span<const Cell> cells) { return Replace(cols_, rows, cells); }

bool Document::Replace(int cols, int rows, std::span<const Cell> cells) {
  if (cols < MinCols || cols > MaxCols || rows < MinRows || rows > MaxRows ||
      cells.size() != static_cast<std::size_t>(rows) * cols)
    return false;
  cols_ = cols;
  rows_ = slots_ = rows;
  first_ = 0;
  cells_.assign(cells.begin(), cells.end());
  ChangedWhole();
  return true;
}

// Replaces count rows from y with the rows in cells, which may be more, fewer or none. A count of
// 0 inserts before y, and y = rows_ + 1 then appends. The cells must not be a view of this
// drawing's own rows, since those may move before they are copied.
bool Document::ReplaceRows(int y, int count, std::span<const Cell> cells) {
  if (y < 1 || count < 0 || y + count - 1 > rows_ || cells.size() % static_cast<std::size_t>(cols_) != 0) return false;
  const int now = static_cast<int>(cells.size() / static_cast<std::size_t>(cols_));
  const int rows = rows_ - count + now, before = rows_;
  if (rows < MinRows || rows > MaxRows) return false;
  // Resize records everything from its end of the drawing as changed; the earlier record is put
  // back afterwards so that the rows below the splice can still count as the same.
  const RowChanges kept = changes_;
  // Growing makes room before the tail moves down; shrinking moves the tail up before the end is
  // cut off, or its last rows would be lost. Five rows for two at row 10 of 25 move rows 12 to 25
  // down to 15 to 28.
  if (now > count) {
    Resize(rows, Cell{});
    MoveRows(y + count, before, now - count, 1, cols_);
  } else if (now < count) {
    MoveRows(y + count, before, now - count, 1, cols_);
    Resize(rows, Cell{});
  }
  for (int k = 0; k < now; ++k) std::copy_n(cells.data() + static_cast<std::size_t>(k) * cols_, cols_, RowPtr(y + k));
  changes_ = kept;
  ChangedSplice(y, y + count - 1, before);
  return true;
}

bool Document::InsertRow(int y, Cell blank) {
  if (y < 1 || y > rows_) return false;
  if (rows_ == MaxRows) {  // the last row is lost: the rows from y on change in place
    ScrollDown(Rect{1, y, cols_, rows_}, 1, blank);
    return true;
  }
  return ReplaceRows(y, 0, std::vector<Cell>(static_cast<std::size_t>(cols_), blank));
}

void Document::ScrollUp(const Rect& r, int n, Cell blank) {
  const Rect in = r.Within(Bounds());
  if (in.Empty()) return;
  // A count of zero or less, or one of the full height and more, blanks the whole rectangle.
  if (n <= 0 || n >= in.Height()) n = in.Height();
  if (in == Bounds()) {  // the whole drawing: the ring turns, no row moves
    first_ = static_cast<int>(Slot(1 + n));
  } else {
    MoveRows(in.y1 + n, in.y2, -n, in.x1, in.x2);
  }
  // Needed after a turn of the ring too, as the slots that now come last still hold old rows.
  for (int y = in.y2 - n + 1; y <= in.y2; ++y) std::fill_n(RowPtr(y) + in.x1 - 1, in.Width(), blank);
  ChangedRows(in.y1, in.y2);
}

void Document::ScrollDown(const Rect& r, int n, Cell blank) {
  const Rect in = r.Within(Bounds());
  if (in.Empty()) return;
  if (n <= 0 || n >= in.Height()) n = in.Height();
  if (in == Bounds()) {  // the whole drawing: the ring turns the other way
    // Adding slots_ keeps the remainder from going negative: from slot 0, one row down in 25 slots
    // gives 24.
    first_ = (first_ - n % slots_ + slots_) % slots_;
  } else {
    MoveRows(in.y1, in.y2 - n, n, in.x1, in.x2);
  }
  for (int y = in.y1; y < in.y1 + n; ++y) std::fill_n(RowPtr(y) + in.x1 - 1, in.Width(), blank);
  ChangedRows(in.y1, in.y2);
}

void Document::InsertCells(int x, int y, int right, int n, Cell blank) {
  right = std::min(right, cols_);
  if (!Contains(x, y) || x > right || n <= 0) return;
  n = std::min(n, right - x + 1);
  Cell* row = RowPtr(y);
  // Source and target overlap to the right, so copying runs from the end. With n = 2 at column 2,
  // ABCDE becomes A, two blanks, B, C; D and E are lost. Cells beyond right stay put.
  std::copy_backward(row + x - 1, row + right - n, row + right);
  std::fill_n(row + x - 1, n, blank);
  ChangedRows(y, y);
}

void Document::DeleteCells(int x, int y, int right, int n, Cell blank) {
  right = std::min(right, cols_);
  if (!Contains(x, y) || x > right || n <= 0) return;
  n = std::min(n, right - x + 1);
  Cell* row = RowPtr(y);
  // Here the target lies to the left, so a forward copy is the right one. With n = 2 at column 2,
  // ABCDE becomes A, D, E and two blanks.
  std::copy(row + x - 1 + n, row + right, row + x - 1);
  std::fill_n(row + right - n, n, blank);
  ChangedRows(y, y);
}
