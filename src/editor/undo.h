// The undo history of a drawing. After each command the rows the drawing says it changed are
// compared with a copy of how they stood after the last step (never the whole drawing); what
// changed becomes one step: the rows that differ as they were and as they are, what the drawing
// carries besides its cells (its SAUCE record, iCE colours) if that changed, and the cursor before
// and after. A change of the drawing's width is a step of the whole drawing at its old and new
// width. Undo puts the old rows (and width), record and cursor back, redo the new ones.
// Consecutive typing on one row can be joined into a single step.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "screenfile/screen_info.h"
#include "platform/base/document.h"

// A position of the editing cursor in the drawing.
struct CursorAt {
  int x = 1, y = 1;
  friend bool operator==(const CursorAt&, const CursorAt&) = default;
};

class UndoHistory {
 public:
  // The history keeps at most this many steps and this many bytes of rows; the oldest steps go
  // first when either would be passed.
  static constexpr std::size_t MaxSteps = 10000;
  static constexpr std::size_t MaxBytes = 64u << 20;

  explicit UndoHistory(Document& doc, const ScreenInfo& info = {}) { Reset(doc, info); }

  // Forgets every step; the drawing as it stands, with its info, is the start (its changes are
  // settled: from here on the history follows them).
  void Reset(Document& doc, const ScreenInfo& info = {});

  // After a command: records what it changed as one step, the cursor having moved from before to
  // after; nothing when nothing changed. With join, a change of the cells alone that goes on from
  // the last step (its cursor where that step left it) is joined to it. A new step drops
  // everything undone before. True when the drawing changed. Only the rows the drawing counts as
  // changed are read, and its changes are settled.
  bool Record(Document& doc, const ScreenInfo& info, CursorAt before, CursorAt after, bool join);
  // The same for a drawing whose info stays as the history last saw it.
  bool Record(Document& doc, CursorAt before, CursorAt after, bool join) {
    return Record(doc, info_, before, after, join);
  }
  // Ends the joining: the next change is a step of its own.
  void Close() { open_ = false; }

  bool CanUndo() const { return done_ > 0; }
  bool CanRedo() const { return done_ < steps_.size(); }
  // Undoes (redoes) the last step on the drawing and its info; the cursor to put back. False when
  // there is none.
  bool Undo(Document& doc, ScreenInfo& info, CursorAt& cursor);
  bool Redo(Document& doc, ScreenInfo& info, CursorAt& cursor);
  // The same for a drawing whose info the history does not keep.
  bool Undo(Document& doc, CursorAt& cursor) {
    ScreenInfo ignored;
    return Undo(doc, ignored, cursor);
  }
  bool Redo(Document& doc, CursorAt& cursor) {
    ScreenInfo ignored;
    return Redo(doc, ignored, cursor);
  }

  // A mark of the drawing as it stands (for "changed since it was saved"): it equals the mark of
  // another moment exactly when the drawing is the same step of the history.
  std::uint64_t Mark() const { return done_ > 0 ? steps_[done_ - 1].id : baseId_; }

  std::size_t Steps() const { return steps_.size(); }
  std::size_t Bytes() const { return bytes_; }

  // The drawing as the history last saw it (after the last step, undo or redo), row by row. Its
  // storage moves only when the width grows past any width it had: a signal handler may read it
  // between commands (it stays whole then).
  const Cell* StoredCells() const { return copy_.data(); }
  int StoredRows() const { return static_cast<int>(copy_.size() / static_cast<std::size_t>(cols_)); }
  int StoredCols() const { return cols_; }

 private:
  struct InfoChange {
    ScreenInfo before, after;
  };
  // From row `row` on, oldCount rows of the copy became newCount rows (the rows below moved with
  // them).
  struct Span {
    int row = 1, oldCount = 0, newCount = 0;
  };
  // One change: a span, the cells of its rows before and after, and the width before and after
  // (a change of the width is a change of every row).
  struct Step {
    std::uint64_t id;
    Span span;
    int oldCols, newCols;
    std::vector<Cell> oldCells, newCells;
    CursorAt cursorBefore, cursorAfter;
    // The info before and after, when the step changed it (rarely: kept apart, so that a step of
    // cells alone costs no more than its cells).
    std::unique_ptr<const InfoChange> info;
    // A change of the width alone: the cells after are those before, cut at the new width or
    // extended with this blank, made again when the step is redone rather than kept (newCells
    // then stays empty).
    std::optional<Cell> widthFill;
    std::size_t Size() const { return (oldCells.size() + newCells.size()) * sizeof(Cell); }
  };

  int CopyRows() const { return StoredRows(); }
  // What differs between the copy and the drawing, from the rows the drawing counts as changed,
  // cut to the rows that really differ. False when nothing does.
  bool Diff(const Document& doc, Span& span) const;
  // Rows [row, row + count) of the copy or of the drawing, cell by cell.
  std::vector<Cell> CopyRowsOf(int row, int count) const;
  static std::vector<Cell> DocRowsOf(const Document& doc, int row, int count);
  // The blank the drawing's new width added, when the drawing is the copy at that width (cut, or
  // extended with one blank) and nothing else changed; nothing otherwise.
  std::optional<Cell> WidthFillOf(const Document& doc) const;
  // The copy becomes the drawing, at the drawing's width.
  void CopyDrawing(const Document& doc);
  // The copy's span becomes the given rows (in the copy's width), or, in another width, the
  // whole copy becomes them.
  void Splice(const Span& span, int cols, const std::vector<Cell>& rows);
  // The drawing's span becomes the given rows, as the copy did; the whole copy when the drawing
  // is not the copy as the history left it.
  void Apply(Document& doc, const Span& span, int cols, const std::vector<Cell>& rows);
  // A change of the width alone done again: the drawing as the copy holds it, cut or extended
  // with the blank to the width, as the change made it.
  void RedoWidth(Document& doc, int cols, Cell fill);
  // Joins the change of span (from the copy to the drawing) to the last step. False when the
  // two together change nothing: the step is gone.
  bool Join(const Document& doc, const Span& span, CursorAt after);
  // Makes room in the copy for the largest drawing at the copy's width, so that it never moves
  // while the width stays.
  void ReserveCopy();
  void DropOldest();

  ScreenInfo info_;         // the drawing's info as it stood after the last step
  std::vector<Cell> copy_;  // the drawing as it stood after the last step, row by row; room for
                            // the largest drawing is kept from the start, so it never moves
  int cols_ = DefaultDrawingCols;  // the width of the copy
  std::deque<Step> steps_;
  std::size_t done_ = 0;    // steps_[0, done_) are done; the rest were undone
  std::size_t bytes_ = 0;
  bool open_ = false;       // the last step may still be joined
  std::uint64_t nextId_ = 1, baseId_ = 0;
};
