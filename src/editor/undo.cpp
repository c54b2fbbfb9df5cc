#include "editor/undo.h"

#include <algorithm>

namespace {

bool SameRow(const Cell* a, std::span<const Cell> b) { return std::equal(b.begin(), b.end(), a); }

}  // namespace

void UndoHistory::ReserveCopy() { copy_.reserve(static_cast<std::size_t>(Document::MaxRows) * cols_); }

void UndoHistory::Reset(const Document& doc, const ScreenInfo& info) {
  info_ = info;
  cols_ = doc.Cols();
  ReserveCopy();
  const std::vector<Cell> now = doc.Read(doc.Bounds());
  copy_.assign(now.begin(), now.end());
  steps_.clear();
  done_ = 0;
  bytes_ = 0;
  open_ = false;
  openBase_.clear();
  baseId_ = nextId_++;
}

bool UndoHistory::Diff(const Document& doc, int& row, int& oldCount, int& newCount) const {
  const int oldRows = StoredRows(), newRows = doc.Rows();
  if (doc.Cols() != cols_) {  // a new width: every row changed
    row = 1;
    oldCount = oldRows;
    newCount = newRows;
    return true;
  }
  const std::size_t w = static_cast<std::size_t>(cols_);
  const auto RowAt = [&](int y) { return copy_.data() + static_cast<std::size_t>(y - 1) * w; };
  const int common = std::min(oldRows, newRows);
  int first = 1;
  while (first <= common && SameRow(RowAt(first), doc.Row(first))) ++first;
  if (first > common && oldRows == newRows) return false;
  int same = 0;  // rows that agree at the bottom, below the first difference
  while (same < oldRows - first + 1 && same < newRows - first + 1 &&
         SameRow(RowAt(oldRows - same), doc.Row(newRows - same)))
    ++same;
  row = first;
  oldCount = oldRows - (first - 1) - same;
  newCount = newRows - (first - 1) - same;
  return true;
}

std::vector<Cell> UndoHistory::RowsOf(int row, int count) const {
  const std::size_t w = static_cast<std::size_t>(cols_);
  const auto from = copy_.begin() + static_cast<std::ptrdiff_t>((row - 1) * w);
  return std::vector<Cell>(from, from + static_cast<std::ptrdiff_t>(count * w));
}

void UndoHistory::Splice(int row, int count, const std::vector<Cell>& rows) {
  const std::size_t w = static_cast<std::size_t>(cols_);
  const auto from = copy_.begin() + static_cast<std::ptrdiff_t>((row - 1) * w);
  if (rows.size() == count * w) {  // as many rows as before: copied over in place
    std::copy(rows.begin(), rows.end(), from);
    return;
  }
  copy_.erase(from, from + static_cast<std::ptrdiff_t>(count * w));
  copy_.insert(copy_.begin() + static_cast<std::ptrdiff_t>((row - 1) * w), rows.begin(), rows.end());
}

void UndoHistory::Put(const Step& step, bool after) {
  const int cols = after ? step.newCols : step.oldCols;
  const std::vector<Cell>& rows = after ? step.newCells : step.oldCells;
  if (step.oldCols == step.newCols) {
    Splice(step.row, after ? step.oldCount : step.newCount, rows);
    return;
  }
  cols_ = cols;
  ReserveCopy();
  copy_.assign(rows.begin(), rows.end());
}

void UndoHistory::Apply(Document& doc) const { doc.Replace(cols_, StoredRows(), copy_); }

void UndoHistory::DropOldest() {
  baseId_ = steps_.front().id;  // the oldest state left is the one after the dropped step
  bytes_ -= steps_.front().Size();
  steps_.pop_front();
  --done_;
}

bool UndoHistory::Record(const Document& doc, const ScreenInfo& info, CursorAt before, CursorAt after, bool join) {
  const bool infoChanged = info != info_;
  const bool joining = join && !infoChanged && doc.Cols() == cols_ && open_ && done_ > 0 && done_ == steps_.size() &&
                       steps_.back().cursorAfter == before;
  if (joining) {
    // The step being joined is taken back into the copy, and made again from there to now.
    Step open = std::move(steps_.back());
    steps_.pop_back();
    --done_;
    bytes_ -= open.Size();
    copy_.assign(openBase_.begin(), openBase_.end());
    before = open.cursorBefore;
  }
  open_ = false;
  int row = 1, oldCount = 0, newCount = 0;
  if (!Diff(doc, row, oldCount, newCount) && !infoChanged) return false;
  while (steps_.size() > done_) {
    bytes_ -= steps_.back().Size();
    steps_.pop_back();
  }
  Step step{nextId_++, row, oldCount, newCount, cols_, doc.Cols(), RowsOf(row, oldCount),
            doc.Read(Rect{1, row, doc.Cols(), row + newCount - 1}), before, after, nullptr};
  if (infoChanged) {
    step.info = std::make_unique<const InfoChange>(InfoChange{info_, info});
    info_ = info;
  }
  if (join && !infoChanged) {
    openBase_ = copy_;
    open_ = true;
  }
  Put(step, true);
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
  Put(step, false);
  Apply(doc);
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
  Put(step, true);
  Apply(doc);
  if (step.info) info_ = step.info->after;
  info = info_;
  cursor = step.cursorAfter;
  ++done_;
  return true;
}
