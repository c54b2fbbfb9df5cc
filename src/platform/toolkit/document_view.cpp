/*
 * Maps between document cells and window cells through the document row and column at the window's
 * top left corner, both counted from 1. The document cursor is not stored but worked out from that
 * corner and the window's cursor, so moving the corner alone moves the document cursor too.
 * Writing and scrolling change the document or this state; the shown cells follow at the next
 * Refresh, which needs an attached, drawn window.
 */
#include "platform/toolkit/document_view.h"

#include <algorithm>
#include <span>
#include <vector>

#include "platform/base/teletype.h"
#include "platform/pc/console.h"

void DocumentView::Attach(Window& window) {
  window_ = &window;
  top_ = 1;
  left_ = 1;
  Invalidate();
}

int DocumentView::CursorX() const { return left_ + (window_ ? window_->CursorCol() : 1) - 1; }
int DocumentView::CursorY() const { return top_ + (window_ ? window_->CursorRow() : 1) - 1; }

// 100 rows in a window of 25 give 76; a document shorter than the window gives 1, which keeps the
// clamps' range valid.
int DocumentView::MaxTop() const { return std::max(1, doc_->Rows() - Height() + 1); }

int DocumentView::MaxLeft() const { return std::max(1, doc_->Cols() - Width() + 1); }

// A column already shown keeps the current edge, unless that edge lies past MaxLeft and is pulled
// back. With 80 columns shown from 1, x = 85 gives 6, which puts it in the last window column.
int DocumentView::LeftShowing(int x) const {
  if (x < left_) return x;
  if (x > Right()) return x - Width() + 1;
  return std::min(left_, MaxLeft());
}

int DocumentView::TopShowing(int y) const {
  if (y < top_) return y;
  if (y > Bottom()) return y - Height() + 1;
  return std::min(top_, MaxTop());
}

bool DocumentView::GotoCell(int x, int y) {
  if (!doc_->Contains(x, y) || !window_) return false;
  top_ = TopShowing(y);
  left_ = LeftShowing(x);
  window_->SetCursor(x - left_ + 1, y - top_ + 1);
  return true;
}

void DocumentView::ShowFrom(int top, int x, int y) {
  top_ = std::clamp(top, 1, MaxTop());
  GotoCell(x, y);
}

void DocumentView::ScrollTo(int top) {
  if (!window_) return;
  const int row = window_->CursorRow();
  top_ = std::clamp(top, 1, MaxTop());
  window_->SetCursor(window_->CursorCol(), std::min(row, doc_->Rows() - top_ + 1));
}

void DocumentView::ScrollSideways(int n) {
  if (!window_) return;
  const int col = window_->CursorCol();
  left_ = std::clamp(left_ + n, 1, MaxLeft());
  window_->SetCursor(std::min(col, doc_->Cols() - left_ + 1), window_->CursorRow());
}

bool DocumentView::CellAt(int screenX, int screenY, int& x, int& y) const {
  if (!window_) return false;
  const int col = screenX - window_->X1() + 1, row = screenY - window_->Y1() + 1;
  if (col < 1 || col > window_->Width() || row < 1 || row > window_->Height()) return false;
  // Both are set even for a window cell beyond the document, so they may be used only when the
  // result is true.
  x = left_ + col - 1;
  y = top_ + row - 1;
  return doc_->Contains(x, y);
}

bool DocumentView::LineFeed(int& y, const Ink& ink) {
  if (y < doc_->Rows()) {
    ++y;
    return true;
  }
  if (!doc_->AddRow(Inked(' ', ink))) {
    Bell();
    return false;
  }
  ++y;
  return true;
}

bool DocumentView::Write(std::string_view text, const Ink& ink) {
  // The document as a teletype's surface: a new line grows it, and fails at its limit.
  struct Surface {
    DocumentView& view;
    Ink ink;
    int x, y;
    bool fit = true;
    int Left() const { return 1; }
    int Right() const { return view.doc_->Cols(); }
    void Ring() { Bell(); }
    void Put(std::uint8_t c) { view.doc_->Put(x, y, Inked(c, ink)); }
    bool NewLine() {
      if (view.LineFeed(y, ink)) return true;
      fit = false;
      return false;
    }
  } surface{*this, ink, CursorX(), CursorY()};
  // The loop runs on after a failed new line, and fit then stays false; the view scrolls once, at
  // the end.
  for (unsigned char c : text) TeletypeWrite(surface, c);
  GotoCell(surface.x, surface.y);
  return surface.fit;
}

void DocumentView::Highlight(const Rect* r) {
  highlighted_ = r != nullptr;
  if (r) highlight_ = *r;
  // Refresh compares only version and position, which a highlight leaves unchanged.
  Invalidate();
}

void DocumentView::Refresh() {
  if (!window_ || !window_->IsDrawn()) return;
  top_ = std::min(top_, MaxTop());
  left_ = std::min(left_, MaxLeft());
  if (drawnVersion_ == doc_->Version() && drawnTop_ == top_ && drawnLeft_ == left_) return;
  const int width = window_->Width();
  std::vector<Cell>& shown = rowBuffer_;
  shown.resize(static_cast<std::size_t>(width));
  for (int row = 1; row <= window_->Height(); ++row) {
    const int y = top_ + row - 1;
    const std::span<const Cell> cells = doc_->Row(y);
    // Counts the window columns the document fills: 80 cells shown from column 11 in a window of
    // 80 give 70, and the last 10 become OutsideCell. An empty row gives 0.
    const int inside = std::clamp(static_cast<int>(cells.size()) - (left_ - 1), 0, width);
    std::copy_n(cells.begin() + std::min<std::ptrdiff_t>(left_ - 1, static_cast<std::ptrdiff_t>(cells.size())), inside,
                shown.begin());
    std::fill(shown.begin() + inside, shown.end(), OutsideCell);
    // The column range stops at inside, so cells outside the document are not reversed.
    if (highlighted_ && y >= highlight_.y1 && y <= highlight_.y2)
      for (int col = std::max(highlight_.x1 - left_ + 1, 1); col <= std::min(highlight_.x2 - left_ + 1, inside); ++col)
        shown[col - 1] = ReversedCell(shown[col - 1]);
    PutCellsBeneath(*window_, window_->X1(), window_->Y1() + row - 1, shown);
  }
  drawnVersion_ = doc_->Version();
  drawnTop_ = top_;
  drawnLeft_ = left_;
}
