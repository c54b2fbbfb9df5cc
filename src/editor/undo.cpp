#include "editor/undo.h"

#include <algorithm>

namespace {

bool SameRow(const Cell* a, std::span<const Cell> b) { return std::equal(b.begin(), b.end(), a); }

// The first count cells of a grid, in place.
void DropFront(std::vector<Cell>& cells, std::size_t count) { cells.erase(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(count)); }

}  // namespace

void UndoHistory::ReserveCopy() { copy_.reserve(static_cast<std::size_t>(Document::MaxRows) * cols_); }

void UndoHistory::Reset(Document& doc, const ScreenInfo& info) {
  info_ = info;
  CopyDrawing(doc);
  doc.SettleChanges();
  steps_.clear();
  done_ = 0;
  bytes_ = 0;
  open_ = false;
  baseId_ = nextId_++;
}

bool UndoHistory::Diff(const Document& doc, Span& span) const {
  const int oldRows = CopyRows(), newRows = doc.Rows();
  if (doc.Cols() != cols_) {
    span = {1, oldRows, newRows};
    return true;
  }
  const Document::RowChanges& changes = doc.Changes();
  if (!changes.Any()) return false;
  const int common = std::min(oldRows, newRows);
  const int first = std::min(changes.first, common + 1);
  const int same = std::min(changes.sameAtEnd, common - (first - 1));
  span = {first, oldRows - (first - 1) - same, newRows - (first - 1) - same};
  const auto copyRow = [&](int y) { return copy_.data() + static_cast<std::size_t>(y - 1) * cols_; };
  while (span.oldCount > 0 && span.newCount > 0 && SameRow(copyRow(span.row), doc.Row(span.row))) {
    ++span.row;
    --span.oldCount;
    --span.newCount;
  }
  while (span.oldCount > 0 && span.newCount > 0 &&
         SameRow(copyRow(span.row + span.oldCount - 1), doc.Row(span.row + span.newCount - 1))) {
    --span.oldCount;
    --span.newCount;
  }
  return span.oldCount > 0 || span.newCount > 0;
}

std::vector<Cell> UndoHistory::CopyRowsOf(int row, int count) const {
  const auto from = copy_.begin() + static_cast<std::ptrdiff_t>(row - 1) * cols_;
  return std::vector<Cell>(from, from + static_cast<std::ptrdiff_t>(count) * cols_);
}

std::vector<Cell> UndoHistory::DocRowsOf(const Document& doc, int row, int count) {
  std::vector<Cell> cells;
  cells.reserve(static_cast<std::size_t>(count) * doc.Cols());
  for (int y = row; y < row + count; ++y) cells.insert(cells.end(), doc.Row(y).begin(), doc.Row(y).end());
  return cells;
}

std::optional<Cell> UndoHistory::WidthFillOf(const Document& doc) const {
  if (doc.Cols() == cols_ || doc.Rows() != CopyRows()) return std::nullopt;
  const std::size_t kept = static_cast<std::size_t>(std::min(cols_, doc.Cols()));
  const Cell fill = doc.Cols() > cols_ ? doc.Row(1)[kept] : Cell{};
  for (int y = 1; y <= doc.Rows(); ++y) {
    const std::span<const Cell> row = doc.Row(y);
    const Cell* was = copy_.data() + static_cast<std::size_t>(y - 1) * cols_;
    if (!std::equal(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(kept), was)) return std::nullopt;
    if (!std::all_of(row.begin() + static_cast<std::ptrdiff_t>(kept), row.end(), [&fill](const Cell& c) { return c == fill; }))
      return std::nullopt;
  }
  return fill;
}

void UndoHistory::CopyDrawing(const Document& doc) {
  cols_ = doc.Cols();
  ReserveCopy();
  copy_.clear();
  for (int y = 1; y <= doc.Rows(); ++y) copy_.insert(copy_.end(), doc.Row(y).begin(), doc.Row(y).end());
}

void UndoHistory::Splice(const Span& span, int cols, const std::vector<Cell>& rows) {
  if (cols != cols_) {
    cols_ = cols;
    ReserveCopy();
    copy_.assign(rows.begin(), rows.end());
    return;
  }
  const auto from = copy_.begin() + static_cast<std::ptrdiff_t>(span.row - 1) * cols_;
  if (span.oldCount == span.newCount) {  // as many rows as before: copied over in place
    std::copy(rows.begin(), rows.end(), from);
    return;
  }
  const auto at = copy_.erase(from, from + static_cast<std::ptrdiff_t>(span.oldCount) * cols_);
  copy_.insert(at, rows.begin(), rows.end());
}

void UndoHistory::Apply(Document& doc, const Span& span, int cols, const std::vector<Cell>& rows) {
  const bool asLeft = cols == cols_ && doc.Cols() == cols_ && doc.Rows() == CopyRows() && !doc.Changes().Any();
  Splice(span, cols, rows);
  if (!asLeft || !doc.ReplaceRows(span.row, span.oldCount, rows)) doc.Replace(cols_, CopyRows(), copy_);
  doc.SettleChanges();
}

void UndoHistory::RedoWidth(Document& doc, int cols, Cell fill) {
  if (doc.Cols() != cols_ || doc.Rows() != CopyRows() || doc.Changes().Any()) doc.Replace(cols_, CopyRows(), copy_);
  doc.SetCols(cols, fill);
  CopyDrawing(doc);
  doc.SettleChanges();
}

bool UndoHistory::Join(const Document& doc, const Span& span, CursorAt after) {
  Step& open = steps_.back();
  const Span& was = open.span;
  const int tailOpen = CopyRows() - (was.row - 1) - was.newCount;
  const int tailNew = CopyRows() - (span.row - 1) - span.oldCount;
  const int tail = std::min(tailOpen, tailNew);
  const int head = std::min(was.row, span.row) - 1;
  // The rows before both changes: the copy's where the open step did not reach, its own within.
  std::vector<Cell> old = CopyRowsOf(head + 1, was.row - 1 - head);
  old.insert(old.end(), open.oldCells.begin(), open.oldCells.end());
  const std::vector<Cell> below = CopyRowsOf(was.row + was.newCount, tailOpen - tail);
  old.insert(old.end(), below.begin(), below.end());
  bytes_ -= open.Size();
  const int oldCount = static_cast<int>(old.size() / static_cast<std::size_t>(cols_));
  open.span = {head + 1, oldCount, doc.Rows() - head - tail};
  open.oldCells = std::move(old);
  open.newCells = DocRowsOf(doc, open.span.row, open.span.newCount);
  open.cursorAfter = after;
  Splice(span, cols_, DocRowsOf(doc, span.row, span.newCount));
  // Rows the two changes gave back as they were are no part of the step.
  const std::size_t cols = static_cast<std::size_t>(cols_);
  Span& s = open.span;
  while (s.oldCount > 0 && s.newCount > 0 && std::equal(open.oldCells.begin(), open.oldCells.begin() + cols, open.newCells.begin())) {
    DropFront(open.oldCells, cols);
    DropFront(open.newCells, cols);
    ++s.row;
    --s.oldCount;
    --s.newCount;
  }
  while (s.oldCount > 0 && s.newCount > 0 && std::equal(open.oldCells.end() - cols, open.oldCells.end(), open.newCells.end() - cols)) {
    open.oldCells.resize(open.oldCells.size() - cols);
    open.newCells.resize(open.newCells.size() - cols);
    --s.oldCount;
    --s.newCount;
  }
  if (s.oldCount == 0 && s.newCount == 0 && !open.info) {
    steps_.pop_back();
    --done_;
    return false;
  }
  bytes_ += open.Size();
  return true;
}

void UndoHistory::DropOldest() {
  baseId_ = steps_.front().id;  // the oldest state left is the one after the dropped step
  bytes_ -= steps_.front().Size();
  steps_.pop_front();
  --done_;
}

bool UndoHistory::Record(Document& doc, const ScreenInfo& info, CursorAt before, CursorAt after, bool join) {
  const bool infoChanged = info != info_;
  Span span;
  const bool cellsChanged = Diff(doc, span);
  const bool joining = join && !infoChanged && open_ && done_ > 0 && done_ == steps_.size() &&
                       steps_.back().cursorAfter == before && doc.Cols() == cols_;
  if (!cellsChanged && !infoChanged) {
    doc.SettleChanges();
    if (joining) steps_.back().cursorAfter = after;  // a move inside a joined run goes with it
    else open_ = false;
    return false;
  }
  if (joining) {
    open_ = Join(doc, span, after);
    doc.SettleChanges();
    return open_;
  }
  while (steps_.size() > done_) {
    bytes_ -= steps_.back().Size();
    steps_.pop_back();
  }
  // A change of the width alone keeps the cells before only: those after are made again.
  const std::optional<Cell> widthFill = WidthFillOf(doc);
  Step step{nextId_++, span, cols_, doc.Cols(), CopyRowsOf(span.row, span.oldCount),
            widthFill ? std::vector<Cell>{} : DocRowsOf(doc, span.row, span.newCount), before, after, nullptr, widthFill};
  if (infoChanged) {
    step.info = std::make_unique<const InfoChange>(InfoChange{info_, info});
    info_ = info;
  }
  open_ = join && !infoChanged;
  if (widthFill) CopyDrawing(doc);
  else Splice(span, step.newCols, step.newCells);
  doc.SettleChanges();
  bytes_ += step.Size();
  steps_.push_back(std::move(step));
  ++done_;
  while (steps_.size() > 1 && (steps_.size() > MaxSteps || bytes_ > MaxBytes)) DropOldest();
  return true;
}

bool UndoHistory::Undo(Document& doc, ScreenInfo& info, CursorAt& cursor) {
  open_ = false;
  if (!CanUndo()) return false;
  const Step& step = steps_[done_ - 1];
  Apply(doc, Span{step.span.row, step.span.newCount, step.span.oldCount}, step.oldCols, step.oldCells);
  if (step.info) info_ = step.info->before;
  info = info_;
  cursor = step.cursorBefore;
  --done_;
  return true;
}

bool UndoHistory::Redo(Document& doc, ScreenInfo& info, CursorAt& cursor) {
  open_ = false;
  if (!CanRedo()) return false;
  const Step& step = steps_[done_];
  if (step.widthFill) RedoWidth(doc, step.newCols, *step.widthFill);
  else Apply(doc, step.span, step.newCols, step.newCells);
  if (step.info) info_ = step.info->after;
  info = info_;
  cursor = step.cursorAfter;
  ++done_;
  return true;
}
