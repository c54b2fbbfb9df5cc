// A window that shows a document: rows [Top(), Top() + height) and columns [Left(), Left() +
// width) of the document in the window's rows and columns, with the window's cursor standing for
// a cell of the document. The view follows the cursor: whatever puts the cursor on a row or
// column outside the shown ones scrolls the view as little as needed to show it. The document is
// the truth; the window's screen cells only show it. A window cell beyond the document's width or
// last row shows as outside the drawing: OutsideCell.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/base/document.h"
#include "platform/base/rect.h"
#include "platform/toolkit/window.h"

class DocumentView {
 public:
  // How a window cell outside the document looks: a light shade in dark grey on black.
  static constexpr Cell OutsideCell = ChromeCell(0xB0, 0x08);

  explicit DocumentView(Document& doc) : doc_(&doc) {}
  // The window that shows the document; the view starts at the document's first row and column.
  void Attach(Window& window);
  void Detach() { window_ = nullptr; }
  bool Attached() const { return window_ != nullptr; }

  Document& Doc() { return *doc_; }
  const Document& Doc() const { return *doc_; }
  Window& Win() { return *window_; }

  // The document row on the window's first row, and how many rows the window shows.
  int Top() const { return top_; }
  int Height() const { return window_ ? window_->Height() : ViewRows; }
  int Bottom() const { return top_ + Height() - 1; }
  // The document column on the window's first column, and how many columns the window shows.
  int Left() const { return left_; }
  int Width() const { return window_ ? window_->Width() : ScreenCols; }
  int Right() const { return left_ + Width() - 1; }

  // The cursor as a cell of the document.
  int CursorX() const;
  int CursorY() const;
  // Puts the cursor on a cell of the document and scrolls as little as needed to show it; false,
  // and nothing moves, for a cell outside the document.
  bool GotoCell(int x, int y);
  // Shows the rows from top on (kept within the document) with the cursor on cell (x, y); where
  // that cell is not among those rows, the view scrolls as little as needed to show it.
  void ShowFrom(int top, int x, int y);
  // Shows the rows from top on (kept within the document), the cursor staying on its window row.
  void ScrollTo(int top);
  void ScrollBy(int rows) { ScrollTo(top_ + rows); }
  // Moves the shown columns by n (kept within the document), the cursor staying on its window
  // column where the document has one there.
  void ScrollSideways(int n);
  // The document cell shown at a screen position; false outside the window.
  bool CellAt(int screenX, int screenY, int& x, int& y) const;

  // Writes text at the cursor like a teletype, in the attribute: each character is placed and the
  // cursor moves on, wrapping after the last column; 7 rings the bell, 8 moves left (not past
  // column 1), 10 moves down, 13 goes to column 1. Moving down from the last row adds a row
  // blank in the attribute. At the document's limit nothing is added: the bell rings and the
  // cursor stays on the last row (on its last cell after a wrap). False when that happened.
  bool Write(std::string_view text, const Ink& ink);

  // Draws the shown rows into the window again when the document or the view has changed since
  // the last time, beneath any window drawn over the view.
  void Refresh();
  // Makes the next Refresh draw everything (after something else wrote over the window's cells).
  void Invalidate() { drawnVersion_ = ~std::uint64_t{0}; }
  // Shows a rectangle of the document in reversed colours, leaving the document alone (nullptr:
  // none).
  void Highlight(const Rect* r);

 private:
  // Moves down from the cursor's row, adding a row at the bottom; false at the limit.
  bool LineFeed(int& y, const Ink& ink);
  // The top that shows row y with the least scrolling from the current top; the same for the
  // left edge and column x.
  int TopShowing(int y) const;
  int LeftShowing(int x) const;
  int MaxTop() const;
  int MaxLeft() const;

  Document* doc_;
  Window* window_ = nullptr;
  int top_ = 1;
  int left_ = 1;
  std::uint64_t drawnVersion_ = ~std::uint64_t{0};
  int drawnTop_ = 0, drawnLeft_ = 0;
  std::vector<Cell> rowBuffer_;  // a window row as Refresh draws it
  bool highlighted_ = false;
  Rect highlight_;
};
