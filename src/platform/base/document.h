// A drawing: a grid of cells of its own width (1 to MaxCols columns, DefaultDrawingCols for a new
// one) and as tall as it needs to be, never shorter than the original screen's editing window
// (ViewRows) and never taller than MaxDrawingRows. Positions are 1-based, column first;
// a position outside the grid is never read or written (reads give a blank, writes do nothing).
// The cells live on the program's own heap, not in the simulated conventional memory, as a ring of
// rows: each row's cells lie together, and the first row can be dropped at the limit without
// moving the others. The drawing keeps track of the rows its changes touched, so that a history
// need look at those rows alone.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/cell.h"
#include "platform/base/geometry.h"
#include "platform/base/rect.h"

class Document {
 public:
  static constexpr int MinRows = ViewRows;
  static constexpr int MaxRows = MaxDrawingRows;
  static constexpr int MinCols = 1;
  static constexpr int MaxCols = MaxDrawingCols;

  // A drawing of rows rows (at least MinRows, at most MaxRows) of cols blank cells (within MinCols
  // and MaxCols).
  explicit Document(int rows = MinRows, Cell blank = Cell{' ', 0x03}, int cols = DefaultDrawingCols);
  // A copy (or a drawing moved in) counts as a change of every row and of the width.
  Document(const Document& other);
  Document(Document&& other) noexcept;
  Document& operator=(const Document& other);
  Document& operator=(Document&& other) noexcept;

  int Cols() const { return cols_; }
  int Rows() const { return rows_; }
  // Every cell of the drawing as a rectangle.
  Rect Bounds() const { return {1, 1, cols_, rows_}; }
  bool Contains(int x, int y) const { return x >= 1 && x <= cols_ && y >= 1 && y <= rows_; }

  // The cell at (x, y); outside the drawing a blank in attribute 7.
  Cell At(int x, int y) const;
  void Put(int x, int y, Cell c);
  // The cells of row y (1-based), Cols() of them; empty outside the drawing.
  std::span<const Cell> Row(int y) const;
  // Row y to change in place (counted as a change).
  std::span<Cell> EditRow(int y);

  // Every cell of the rectangle, cut at the drawing's edges, becomes c.
  void Fill(const Rect& r, Cell c);
  // Every cell of the rectangle, cut at the drawing's edges, gets the attribute; characters stay.
  void PaintAttr(const Rect& r, std::uint8_t attr);
  // Every cell of the rectangle gets the colours (a palette attribute or exact ones); characters stay.
  void PaintInk(const Rect& r, const Ink& colors);
  // The cells of the rectangle row by row (cut at the drawing's edges).
  std::vector<Cell> Read(const Rect& r) const;
  // Writes width x height cells, row by row, with their upper-left corner at (x, y); cells that
  // fall outside the drawing are dropped.
  void Write(int x, int y, int width, int height, std::span<const Cell> cells);

  // Makes the drawing rows tall (within MinRows and MaxRows): new rows at the bottom are blank,
  // rows past the new height are cut off. False, and nothing changes, when rows is outside them.
  bool Resize(int rows, Cell blank);
  // Room for rows rows (at most MaxRows) at the drawing's width, so that growing to them moves no
  // row; nothing else changes.
  void Reserve(int rows);
  // One blank row more at the bottom; false at the limit.
  bool AddRow(Cell blank) { return Resize(rows_ + 1, blank); }
  // Every row blank, rows tall (within the limits), the width kept.
  void Clear(int rows, Cell blank);
  // Every row blank, cols wide and rows tall; false, and nothing changes, for a width outside the
  // limits (the rows are kept within theirs).
  bool Reset(int cols, int rows, Cell blank);
  // Makes every row cols wide: cells past a narrower width are cut off, a wider row gets blanks at
  // its end. False, and nothing changes, for a width outside the limits.
  bool SetCols(int cols, Cell blank);
  // The drawing becomes rows rows of the given cells, row by row, in its width (or in cols); false,
  // and nothing changes, when the width or rows is outside the limits or the cells are not rows
  // whole rows.
  bool Replace(int rows, std::span<const Cell> cells);
  bool Replace(int cols, int rows, std::span<const Cell> cells);
  // Rows y to y + count - 1 become the given cells, whole rows in the drawing's width, as many as
  // they hold (the rows below move with them); false, and nothing changes, when the rows are not
  // inside the drawing, the cells are not whole rows or the height would leave the limits.
  bool ReplaceRows(int y, int count, std::span<const Cell> cells);

  // Inserts a blank row at y: the rows from y on move down and the drawing grows by one; at the
  // limit the last row is lost instead. False when y is outside the drawing.
  bool InsertRow(int y, Cell blank);
  // Inside the rectangle, the rows move up (ScrollUp) or down (ScrollDown) by n and the rows that
  // come in are blank; n <= 0, or n at least the height, blanks the whole rectangle.
  void ScrollUp(const Rect& r, int n, Cell blank);
  void ScrollDown(const Rect& r, int n, Cell blank);
  // Row y from column x to column right: n blanks come in at x and the cells move right, the
  // last n are lost (InsertCells); n cells at x go and blanks come in at right (DeleteCells).
  void InsertCells(int x, int y, int right, int n, Cell blank);
  void DeleteCells(int x, int y, int right, int n, Cell blank);

  // Counts every change, so that a view can tell whether it must draw the drawing again.
  std::uint64_t Version() const { return version_; }

  // What changed since the changes were last settled: the rows above first kept their cells, and
  // the last sameAtEnd rows are the last rows as they were (moved with any rows added or removed
  // above them); reshaped when the width may have changed or every row was written. Either count
  // may pass the drawing's height: it is a bound, never less than what really changed.
  struct RowChanges {
    int first = NoRow;
    int sameAtEnd = NoRow;
    bool reshaped = false;
    bool Any() const { return reshaped || first != NoRow; }
  };
  static constexpr int NoRow = MaxRows + 1;  // past every row: nothing changed
  const RowChanges& Changes() const { return changes_; }
  // Starts counting changes afresh from the drawing as it stands.
  void SettleChanges() { changes_ = RowChanges{}; }

  // The same width, height and cells (what changed since a settling does not count).
  friend bool operator==(const Document& a, const Document& b);

 private:
  Cell* RowPtr(int y) { return cells_.data() + Slot(y) * cols_; }
  const Cell* RowPtr(int y) const { return cells_.data() + Slot(y) * cols_; }
  // Where row y lies in the ring.
  std::size_t Slot(int y) const {
    int s = first_ + y - 1;
    if (s >= slots_) s -= slots_;
    return static_cast<std::size_t>(s);
  }
  // Rows a to b changed in place.
  void ChangedRows(int a, int b);
  // Rows y to end of the rowsBefore rows there were became other rows; those below only moved.
  void ChangedSplice(int y, int end, int rowsBefore);
  // Every row from y on changed, the drawing's height with them.
  void ChangedFrom(int y);
  // Everything changed, the width perhaps too.
  void ChangedWhole();
  // The rows in order from the first slot of a ring of slots slots.
  void Unroll(int slots);
  // Rows from..to move by n rows (down when n > 0), whole or from column x1 to x2.
  void MoveRows(int from, int to, int n, int x1, int x2);
  // The drawing becomes rows blank rows of cols cells, one slot each.
  void SetRows(int cols, int rows, Cell blank);

  int cols_ = DefaultDrawingCols;
  int rows_ = 0;
  int slots_ = 0;  // the rows lie in a ring of slots_ rows' room, row 1 in slot first_
  int first_ = 0;
  std::vector<Cell> cells_;
  std::uint64_t version_ = 0;
  RowChanges changes_;
};
