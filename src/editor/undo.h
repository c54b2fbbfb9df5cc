// The undo history of a drawing. After each command the drawing is compared with a copy of how it
// stood after the last step; what changed becomes one step: the rows that differ as they were and
// as they are, what the drawing carries besides its cells (its SAUCE record, iCE colours) if that
// changed, and the cursor before and after. A change of the drawing's width is a step of the whole
// drawing at its old and new width. Undo puts the old rows (and width), record and cursor back,
// redo the new ones. Consecutive typing on one row can be joined into a single step.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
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

  explicit UndoHistory(const Document& doc, const ScreenInfo& info = {}) { Reset(doc, info); }

  // Forgets every step; the drawing as it stands, with its info, is the start.
  void Reset(const Document& doc, const ScreenInfo& info = {});

  // After a command: records what it changed as one step, the cursor having moved from before to
  // after; nothing when nothing changed. With join, a change of the cells alone that goes on from
  // the last step (its cursor where that step left it) is joined to it. A new step drops
  // everything undone before. True when the drawing changed.
  bool Record(const Document& doc, const ScreenInfo& info, CursorAt before, CursorAt after, bool join);
  // The same for a drawing whose info stays as the history last saw it.
  bool Record(const Document& doc, CursorAt before, CursorAt after, bool join) {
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
  // One change: from row `row` on, oldRows rows became newRows rows (the rows below moved with
  // them); the cells of those rows before and after, and the drawing's height before and after.
  // A change of width takes every row, at the old width and at the new one.
  struct Step {
    std::uint64_t id;
    int row;
    int oldCount, newCount;
    int oldCols, newCols;
    std::vector<Cell> oldCells, newCells;
    CursorAt cursorBefore, cursorAfter;
    // The info before and after, when the step changed it (rarely: kept apart, so that a step of
    // cells alone costs no more than its cells).
    std::unique_ptr<const InfoChange> info;
    std::size_t Size() const { return (oldCells.size() + newCells.size()) * sizeof(Cell); }
  };

  // What differs between the copy and the drawing: the first row that differs, and how many rows
  // of each differ when the rows that agree at the bottom are left out. False when they are the same.
  bool Diff(const Document& doc, int& row, int& oldCount, int& newCount) const;
  // Rows [row, row + count) of the copy, cell by cell.
  std::vector<Cell> RowsOf(int row, int count) const;
  // Replaces count rows from row of the copy with the given rows.
  void Splice(int row, int count, const std::vector<Cell>& rows);
  // Puts one side of a step into the copy: its rows, or the whole drawing at its width.
  void Put(const Step& step, bool after);
  // Makes room in the copy for the largest drawing at the copy's width, so that it never moves
  // while the width stays.
  void ReserveCopy();
  // Makes the drawing equal the copy.
  void Apply(Document& doc) const;
  void DropOldest();

  ScreenInfo info_;         // the drawing's info as it stood after the last step
  int cols_ = DefaultDrawingCols;  // the width of the copy
  std::vector<Cell> copy_;  // the drawing as it stood after the last step, row by row; room for
                            // the largest drawing is kept from the start, so it never moves
  std::deque<Step> steps_;
  std::size_t done_ = 0;    // steps_[0, done_) are done; the rest were undone
  std::size_t bytes_ = 0;
  bool open_ = false;       // the last step may still be joined
  std::uint64_t nextId_ = 1, baseId_ = 0;
  // For a step being joined: the copy as it stood before that step.
  std::vector<Cell> openBase_;
};
