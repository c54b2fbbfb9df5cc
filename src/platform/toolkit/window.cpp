/*
 * Keeps overlapping text windows on a cell-based screen and routes cursor-style output to one of
 * them. Draw copies the cells a window will cover into its own save area, paints it and calls
 * Select, which points the shared output state (current window, attribute, cursor) at its
 * interior. Erase puts the cells and the earlier state back. Because a save area holds the screen
 * as it was at drawing time, overlapping windows must be erased in the reverse order of their
 * drawing. GotoXY, ClrScr and CursorWrite follow the current window, while PutText and its
 * relatives name their window and leave the cursor alone.
 */
#include "platform/toolkit/window.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/base/teletype.h"
#include "platform/pc/arena.h"
#include "platform/pc/console.h"
#include "platform/pc/mouse.h"

namespace {

Window* current = nullptr;
std::uint8_t outputAttr = 0x07;
// Whether the output attribute names the screen's own colours (false: the drawing's palette).
bool outputChrome = true;
unsigned long drawCount = 0;  // windows drawn so far, for their order
// The cursor shape last set; windows that hide the cursor override it while they are current.
std::uint8_t userShape = CursorUnderline;

// Windows alive now, so that a window erased after its predecessor was disposed never hands
// back a dangling current window.
constexpr int MaxWindows = 64;
Window* live[MaxWindows] = {};

void Register(Window* w) {
  for (auto& slot : live)
    if (!slot) {
      // Takes the first free slot, so a window's place in the table says nothing about its age;
      // drawOrder_ tells that.
      slot = w;
      return;
    }
}
void Unregister(Window* w) {
  for (auto& slot : live)
    if (slot == w) slot = nullptr;
}
// Compares pointer values without following them, so it can be asked about a window that has been
// disposed of. Null is turned away first because free slots are null and would match.
bool IsLive(Window* w) {
  if (!w) return false;
  return std::find(std::begin(live), std::end(live), w) != std::end(live);
}

// The output region: the current window's interior, or the whole screen.
struct Region {
  int x1, y1, x2, y2;
};
Region OutputRegion() {
  if (current) return {current->X1(), current->Y1(), current->X2(), current->Y2()};
  return {1, 1, Video.Cols(), Video.Rows()};
}

// A cell written through the output state: the screen's own, or in the drawing's colours.
Cell OutputCell(std::uint8_t ch, std::uint8_t attr) { return outputChrome ? ChromeCell(ch, attr) : Cell{ch, attr}; }

// Scrolls a region's rows up by one; the new bottom row is blank in the attribute.
void ScrollUp(const Region& r, std::uint8_t attr) {
  // Rows go from top to bottom, so each is copied before it is overwritten. In a region of one row
  // nothing is copied and the row is only blanked.
  for (int y = r.y1; y < r.y2; ++y)
    for (int x = r.x1; x <= r.x2; ++x) Video.At(x, y) = Video.At(x, y + 1);
  for (int x = r.x1; x <= r.x2; ++x) Video.At(x, r.y2) = OutputCell(' ', attr);
}

void PutCell(int x, int y, Cell c) {
  if (OnScreen(x, y)) Video.At(x, y) = c;
}
// Changes the attribute and keeps the character, so text under a shadow stays readable.
void PaintCell(int x, int y, std::uint8_t attr) {
  if (OnScreen(x, y)) Video.At(x, y) = ChromeCell(Video.At(x, y).ch, attr);
}

// Draws a frame with the given corners; the interior is filled when fill is set.
void DrawBox(int x1, int y1, int x2, int y2, const FrameChars& f, std::uint8_t frameAttr, bool fill,
             std::uint8_t fillAttr) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) {
      bool top = y == y1, bottom = y == y2, left = x == x1, right = x == x2;
      std::uint8_t ch = 0;
      // Corners are tested before edges because a corner cell lies on two edges. An interior cell
      // leaves ch at 0, which sends it to the fill branch or leaves it untouched.
      if (top && left) ch = f.upperLeft;
      else if (top && right) ch = f.upperRight;
      else if (bottom && left) ch = f.lowerLeft;
      else if (bottom && right) ch = f.lowerRight;
      else if (top || bottom) ch = f.horizontal;
      else if (left || right) ch = f.vertical;
      if (ch) PutCell(x, y, ChromeCell(ch, frameAttr));
      else if (fill) PutCell(x, y, ChromeCell(' ', fillAttr));
    }
}

// A cell operation's span: the first column and the count inside the window, or count 0.
struct Span {
  int x, y, n;
};
// Turns window coordinates into screen ones. With an interior of columns 10 to 19, five cells from
// column 8 start at screen column 17 and are cut to min(5, 10 - 8 + 1) = 3. A start outside the
// window gives count 0, so the callers' loops do nothing.
Span Clip(const Window& w, int count, int row, int col) {
  if (row < 1 || row > w.Height() || col < 1 || col > w.Width() || count <= 0) return {0, 0, 0};
  return {w.X1() + col - 1, w.Y1() + row - 1, std::min(count, w.Width() - col + 1)};
}

}  // namespace

// The choice is made at each call, so a stored pair follows a later change of Video.color.
std::uint8_t ColorPair::Value() const { return Video.color ? color : mono; }

Window* Window::Create(int x1, int y1, int x2, int y2, const WindowColors& colors, unsigned options,
                       const FrameChars& frame, std::string_view header) {
  Window* w = ArenaNew<Window>();
  if (!w) return nullptr;
  w->x1_ = x1;
  w->y1_ = y1;
  w->x2_ = x2;
  w->y2_ = y2;
  w->colors_ = colors;
  w->options_ = options;
  w->frame_ = frame;
  w->headerLen_ = static_cast<std::uint8_t>(std::min<std::size_t>(header.size(), 80));
  // The length was cut to 80 above, which fits the 81 bytes of header_. The text is copied, so the
  // caller's string need not outlive the call.
  if (w->headerLen_) std::memcpy(w->header_, header.data(), w->headerLen_);
  w->savedCells_ = w->OuterCells();
  w->saved_ = static_cast<Cell*>(ArenaAlloc(w->savedCells_ * sizeof(Cell)));
  if (!w->saved_) {
    // The window is not registered yet and owns no save area, so deleting the object undoes
    // everything.
    ArenaDelete(w);
    return nullptr;
  }
  Register(w);
  return w;
}

void Window::Dispose(Window* w) {
  if (!w) return;
  // Erase needs the save area and moves the output state back to the predecessor, so it must run
  // before anything is freed.
  if (w->drawn_) w->Erase();
  // Erase has already replaced current for a drawn window; this catches one that was selected
  // without being drawn.
  if (current == w) current = nullptr;
  Unregister(w);
  ArenaFree(w->saved_);
  ArenaDelete(w);
}

int Window::OuterX1() const { return std::max(1, x1_ - (options_ & WinFramed ? 1 : 0)); }
int Window::OuterY1() const { return std::max(1, y1_ - (options_ & WinFramed ? 1 : 0)); }
int Window::OuterX2() const {
  // A framed window with a shadow reaches three columns past its interior: x2_ = 40 gives 43,
  // while 79 gives 82 and is cut to 80 on a screen of 80 columns.
  int x = x2_ + (options_ & WinFramed ? 1 : 0) + (options_ & WinShadow ? 2 : 0);
  return std::min(Video.Cols(), x);
}
int Window::OuterY2() const {
  int y = y2_ + (options_ & WinFramed ? 1 : 0) + (options_ & WinShadow ? 1 : 0);
  return std::min(Video.Rows(), y);
}

std::size_t Window::OuterCells() const {
  return static_cast<std::size_t>(OuterX2() - OuterX1() + 1) * (OuterY2() - OuterY1() + 1);
}

bool Window::IsCurrent() const { return current == this; }

Rect Window::OuterRect() const { return {OuterX1(), OuterY1(), OuterX2(), OuterY2()}; }

void Window::SaveCovered() {
  covering_ = true;
  // The rectangle is kept with the cells because OuterRect depends on the present screen size,
  // which may differ when they are put back.
  savedRect_ = OuterRect();
  Cell* p = saved_;
  for (int y = savedRect_.y1; y <= savedRect_.y2; ++y)
    for (int x = savedRect_.x1; x <= savedRect_.x2; ++x) *p++ = Video.At(x, y);
}

// Puts the saved cells back where they were taken, those still on the screen.
void Window::RestoreCovered() {
  const Cell* p = saved_;
  // The pointer advances for off-screen cells too; otherwise the following cells would land in the
  // wrong places.
  for (int y = savedRect_.y1; y <= savedRect_.y2; ++y)
    for (int x = savedRect_.x1; x <= savedRect_.x2; ++x, ++p)
      if (OnScreen(x, y)) Video.At(x, y) = *p;
}

Cell& Window::SavedCell(int x, int y) {
  // Row offset times row width plus column offset: in a saved rectangle 20 wide starting at (10,
  // 5), position (12, 6) is cell 1 * 20 + 2 = 22. The position must lie inside savedRect_, as
  // nothing here checks it.
  return saved_[static_cast<std::size_t>(y - savedRect_.y1) * static_cast<std::size_t>(savedRect_.Width()) +
                static_cast<std::size_t>(x - savedRect_.x1)];
}

bool Window::Relayout(int x2, int y2, Cell fill) {
  // Without frame and shadow the outer rectangle equals the interior, so one rectangle can serve
  // below as both the new interior and the new saved area.
  if (!drawn_ || (options_ & (WinFramed | WinShadow)) || x2 < x1_ || y2 < y1_) return false;
  const Rect old = savedRect_, oldInterior{x1_, y1_, x2_, y2_};
  const Rect next = Rect{x1_, y1_, x2, y2}.Within(Rect{1, 1, Video.Cols(), Video.Rows()});
  if (next.Empty()) return false;
  const std::size_t cells = static_cast<std::size_t>(next.Width()) * static_cast<std::size_t>(next.Height());
  // The new area is obtained before any member changes, so a failure leaves the window as it was.
  auto* area = static_cast<Cell*>(ArenaAlloc(cells * sizeof(Cell)));
  if (!area) return false;
  // What lay beneath the window where it reaches now: the cells it kept, a bare screen elsewhere.
  Cell* p = area;
  for (int y = next.y1; y <= next.y2; ++y)
    for (int x = next.x1; x <= next.x2; ++x) *p++ = old.Contains(x, y) ? SavedCell(x, y) : ChromeCell(' ', 0x07);
  // The old area can go only now, since SavedCell was reading it through saved_ and savedRect_ in
  // the loop above.
  ArenaFree(saved_);
  saved_ = area;
  savedCells_ = cells;
  savedRect_ = next;
  x2_ = next.x2;
  y2_ = next.y2;
  // The cells it covers anew show the fill, beneath any window drawn after it.
  for (int y = y1_; y <= y2_; ++y) {
    // A row the window already had is filled only right of its old edge, a new row from the left
    // edge. Growing from 80 by 25 to 100 by 30 at (1, 1) fills row 10 from column 81 and row 26
    // from column 1.
    const int from = oldInterior.Contains(x1_, y) ? oldInterior.x2 + 1 : x1_;
    if (from > x2_ || !(options_ & WinClear)) continue;
    const std::vector<Cell> row(static_cast<std::size_t>(x2_ - from + 1), fill);
    PutCellsBeneath(*this, from, y, row);
  }
  curX_ = std::min(curX_, Width());
  curY_ = std::min(curY_, Height());
  if (current == this) {
    // The upper-left corner has not moved, so the cursor can only have fallen out on the right or
    // at the bottom.
    Video.cursorX = std::min(Video.cursorX, x2_);
    Video.cursorY = std::min(Video.cursorY, y2_);
  }
  return true;
}

void Window::DrawFrame() {
  if (!(options_ & WinFramed)) return;
  // The box is drawn unfilled, which leaves the interior's contents alone. The header has to
  // follow it because it overwrites part of the top line.
  DrawBox(x1_ - 1, y1_ - 1, x2_ + 1, y2_ + 1, frame_, colors_.frame.Value(), false, 0);
  SetHeader(std::string_view(header_, headerLen_), colors_.header);
}

void Window::SetHeader(std::string_view header, ColorPair attr) {
  headerLen_ = static_cast<std::uint8_t>(std::min<std::size_t>(header.size(), 80));
  // DrawFrame passes header_ itself, which needs no copying; memmove also copes with a view into
  // another part of that buffer.
  if (headerLen_ && header.data() != header_) std::memmove(header_, header.data(), headerLen_);
  colors_.header = attr;
  // The text and colour are stored even when nothing can be shown yet; Paint brings them out later
  // through DrawFrame.
  if (!(options_ & WinFramed) || headerLen_ == 0 || !drawn_) return;
  int width = x2_ - x1_ + 3;
  int len = std::min<int>(headerLen_, width);
  // Centres over the whole frame line, corners included. For an interior of columns 10 to 29 the
  // width is 22, so a header of 6 starts at 9 + (22 - 6) / 2 = 17.
  int x = x1_ - 1 + (width - len) / 2;
  for (int i = 0; i < len; ++i) PutCell(x + i, y1_ - 1, ChromeCell(static_cast<std::uint8_t>(header_[i]), attr.Value()));
}

// Clears the interior (when asked), draws frame, header and shadow.
void Window::Paint() {
  if (options_ & WinClear)
    for (int y = y1_; y <= y2_; ++y)
      for (int x = x1_; x <= x2_; ++x) PutCell(x, y, ChromeCell(' ', colors_.text.Value()));
  // Must be set before DrawFrame, because SetHeader writes nothing for a window that is not drawn.
  drawn_ = true;
  DrawFrame();
  if (options_ & WinShadow) {
    int fx1 = x1_ - 1, fy1 = y1_ - 1, fx2 = x2_ + 1, fy2 = y2_ + 1;
    if (!(options_ & WinFramed)) fx1 = x1_, fy1 = y1_, fx2 = x2_, fy2 = y2_;
    std::uint8_t a = colors_.shadow.Value();
    // The shadow is an L set off from the box. For a box (10, 5)-(30, 10) this loop darkens
    // columns 31 and 32 in rows 6 to 11, and the next one columns 12 to 30 in row 11, so the
    // corner is not painted twice.
    for (int y = fy1 + 1; y <= fy2 + 1; ++y)
      for (int x = fx2 + 1; x <= fx2 + 2; ++x) PaintCell(x, y, a);
    for (int x = fx1 + 2; x <= fx2; ++x) PaintCell(x, fy2 + 1, a);
  }
}

// The frame grows from the centre (or shrinks back), with a pause of 3 ms after each step.
void Window::Explode(bool opening) {
  int fx1 = x1_ - 1, fy1 = y1_ - 1, fx2 = x2_ + 1, fy2 = y2_ + 1;
  int cx = (fx1 + fx2) / 2, cy = (fy1 + fy2) / 2;
  // Half the longer side sets the number of steps, and both half-sizes scale by k / steps. With a
  // frame spanning columns 10 to 31 and rows 5 to 14 there are 10 steps; at k = 9 the box spans
  // columns 11 to 30, and the full size is left to Paint.
  int steps = std::max((fx2 - fx1) / 2, (fy2 - fy1) / 2);
  if (steps < 2) return;
  for (int i = 1; i < steps; ++i) {
    int k = opening ? i : steps - i;
    int hx = (fx2 - fx1) * k / (2 * steps), hy = (fy2 - fy1) * k / (2 * steps);
    // A shrinking box leaves the rim of the larger one before it, so the background is put back
    // first. A growing box covers its predecessor.
    if (!opening) RestoreCovered();
    // An odd span has no middle cell, so the right and bottom sides take one cell more.
    DrawBox(cx - hx, cy - hy, cx + hx + ((fx2 - fx1) % 2 ? 1 : 0), cy + hy + ((fy2 - fy1) % 2 ? 1 : 0), frame_,
            colors_.frame.Value(), true, colors_.text.Value());
    ShowFrame();
    Delay(3);
  }
}

void Window::RememberCursor() {
  // The hardware cursor may stand outside the interior, so it is clamped to a position that Select
  // can return to.
  curX_ = std::clamp(Video.cursorX - x1_ + 1, 1, Width());
  curY_ = std::clamp(Video.cursorY - y1_ + 1, 1, Height());
}

void Window::Draw() {
  if (drawn_) {
    Select();
    return;
  }
  // The output state is noted before anything below changes it, since Erase gives back exactly
  // these values.
  prevWindow_ = current;
  prevAttr_ = outputAttr;
  prevCursorX_ = Video.cursorX;
  prevCursorY_ = Video.cursorY;
  prevShape_ = userShape;
  if (current) current->RememberCursor();
  HidePointer();
  drawOrder_ = ++drawCount;
  // The covered cells must be copied before Explode and Paint write over them, and with the mouse
  // pointer already hidden.
  SaveCovered();
  if ((options_ & WinExplode) && (options_ & WinFramed)) Explode(true);
  Paint();
  curX_ = curY_ = 1;
  // Keeps Select from calling RememberCursor: the predecessor has done so above, and a window that
  // was current before its drawing would lose the home position just set.
  current = nullptr;
  Select();
}

// Only redirects output; the window is not raised or repainted, and drawOrder_ stays as it is. The
// window losing its place notes its cursor first, before the hardware cursor moves.
void Window::Select() {
  if (current && current->drawn_) current->RememberCursor();
  current = this;
  outputAttr = colors_.text.Value();
  outputChrome = true;
  Video.cursorX = x1_ + curX_ - 1;
  Video.cursorY = y1_ + curY_ - 1;
  Video.cursorShape = (options_ & WinHideCursor) ? static_cast<std::uint8_t>(CursorHidden) : userShape;
}

void Window::Erase() {
  if (!drawn_) return;
  HidePointer();
  if ((options_ & WinExplode) && (options_ & WinFramed)) Explode(false);
  RestoreCovered();
  drawn_ = false;
  covering_ = false;
  // IsLive comes first so that the predecessor's drawn_ is read only while that window exists. If
  // it is gone or erased, output falls back to the whole screen.
  current = IsLive(prevWindow_) && prevWindow_->drawn_ ? prevWindow_ : nullptr;
  // The saved values are used instead of calling Select on the predecessor, which would replace an
  // attribute set with SetOutputAttr by the window's text attribute.
  outputAttr = prevAttr_;
  outputChrome = true;
  Video.cursorX = prevCursorX_;
  Video.cursorY = prevCursorY_;
  userShape = prevShape_;
  Video.cursorShape = current && current->HidesCursor() ? static_cast<std::uint8_t>(CursorHidden) : userShape;
}

void Window::MoveTo(int x1, int y1) {
  bool wasCurrent = current == this;
  bool wasDrawn = drawn_;
  Window* prev = prevWindow_;
  std::uint8_t pa = prevAttr_, ps = prevShape_;
  int pcx = prevCursorX_, pcy = prevCursorY_;
  unsigned explode = options_ & WinExplode;
  options_ &= ~WinExplode;
  if (wasDrawn) {
    HidePointer();
    // The background goes back before the new place is saved; otherwise an overlapping move would
    // save the window's own picture as background. Text written in the interior is not carried
    // along, so the caller has to write it again.
    RestoreCovered();
  }
  // The far corner shifts by the same distance, so this must precede the change of x1_: an
  // interior of columns 10 to 29 moved to 15 ends at 29 + 5 = 34.
  x2_ += x1 - x1_;
  y2_ += y1 - y1_;
  x1_ = x1;
  y1_ = y1;
  if (wasDrawn) {
    SaveCovered();
    Paint();
  }
  options_ |= explode;
  prevWindow_ = prev;
  prevAttr_ = pa;
  prevShape_ = ps;
  prevCursorX_ = pcx;
  prevCursorY_ = pcy;
  if (wasCurrent) Select();
}

bool Window::Resize(int x2, int y2) {
  if (x2 < x1_ || y2 < y1_) return false;
  int oldX2 = x2_, oldY2 = y2_;
  // OuterCells works from the members, so the new corner is put in for the measurement and taken
  // out again before the verdict.
  x2_ = x2;
  y2_ = y2;
  // Room is counted in cells, not sides: a plain window created 20 by 10 has 200 cells and may
  // also become 40 by 5.
  bool fits = OuterCells() <= savedCells_;
  x2_ = oldX2;
  y2_ = oldY2;
  if (!fits) return false;
  if (drawn_) {
    HidePointer();
    // Must run before SaveCovered reuses the save area for the new size.
    RestoreCovered();
  }
  x2_ = x2;
  y2_ = y2;
  if (drawn_) {
    SaveCovered();
    Paint();
    if (current == this) Select();
  }
  return true;
}

void Window::SetTextAttr(std::uint8_t color, std::uint8_t mono) {
  // Cells already written keep their attribute; the new one applies to later output and painting.
  colors_.text = {color, mono};
  if (current == this) outputAttr = colors_.text.Value(), outputChrome = true;
}

Window* CurrentWindow() { return current; }
std::uint8_t OutputAttr() { return outputAttr; }
void SetOutputAttr(std::uint8_t attr) {
  outputAttr = attr;
  outputChrome = true;
}
void SetDrawingOutputAttr(std::uint8_t attr) {
  outputAttr = attr;
  outputChrome = false;
}

void GotoXY(int col, int row) {
  Region r = OutputRegion();
  if (col < 1 || row < 1 || col > r.x2 - r.x1 + 1 || row > r.y2 - r.y1 + 1) return;
  Video.cursorX = r.x1 + col - 1;
  Video.cursorY = r.y1 + row - 1;
}

int WhereX() { return Video.cursorX - OutputRegion().x1 + 1; }
int WhereY() { return Video.cursorY - OutputRegion().y1 + 1; }

std::uint8_t AttrUnderCursor() {
  return OnScreen(Video.cursorX, Video.cursorY) ? Video.At(Video.cursorX, Video.cursorY).attr : outputAttr;
}

void ClrScr() {
  Region r = OutputRegion();
  HidePointer();
  for (int y = r.y1; y <= r.y2; ++y)
    for (int x = r.x1; x <= r.x2; ++x) Video.At(x, y) = OutputCell(' ', outputAttr);
  Video.cursorX = r.x1;
  Video.cursorY = r.y1;
}

void CursorWrite(std::string_view text) {
  // The output region as a teletype's surface: a new line scrolls at the bottom.
  struct Surface {
    Region r;
    std::uint8_t attr;
    // Bound to the hardware cursor itself, so each move made while writing is at once the real
    // position and needs no copying back.
    int& x = Video.cursorX;
    int& y = Video.cursorY;
    int Left() const { return r.x1; }
    int Right() const { return r.x2; }
    void Ring() { Bell(); }
    void Put(std::uint8_t c) { Video.At(x, y) = OutputCell(c, attr); }
    // On the last row the cursor stays and the text moves up instead. There is always a next line,
    // hence the constant result.
    bool NewLine() {
      if (y < r.y2) ++y;
      else ScrollUp(r, attr);
      return true;
    }
  } surface{OutputRegion(), outputAttr};
  HidePointer();
  for (unsigned char c : text) TeletypeWrite(surface, c);
}

void CursorShape(std::uint8_t shape) {
  // The choice is kept even while a window hides the cursor, and shows once a window that does not
  // hide it is selected. A value above 3 becomes the underline.
  userShape = shape <= CursorHidden ? shape : static_cast<std::uint8_t>(CursorUnderline);
  Video.cursorShape = current && current->HidesCursor() ? static_cast<std::uint8_t>(CursorHidden) : userShape;
}
std::uint8_t CurrentCursorShape() { return Video.cursorShape; }

void SelectWholeScreen() {
  if (current && current->drawn_) current->RememberCursor();
  current = nullptr;
  Video.cursorShape = userShape;
}

void ResetOutputState() {
  current = nullptr;
  outputAttr = 0x07;
  outputChrome = true;
  userShape = Video.cursorShape;
  // The windows are neither erased nor freed, only struck from the table, so IsLive denies them
  // from now on. drawCount runs on, which keeps later orders higher than earlier ones.
  std::fill(std::begin(live), std::end(live), nullptr);
}

std::string GetChars(const Window& w, int count, int row, int col) {
  Span s = Clip(w, count, row, col);
  // The result has the clipped length, which may be shorter than count, and is empty when the
  // start lies outside the window.
  std::string out(s.n, ' ');
  for (int i = 0; i < s.n; ++i) out[i] = static_cast<char>(Video.At(s.x + i, s.y).ch);
  return out;
}

std::string GetAttrs(const Window& w, int count, int row, int col) {
  Span s = Clip(w, count, row, col);
  std::string out(s.n, ' ');
  for (int i = 0; i < s.n; ++i) out[i] = static_cast<char>(Video.At(s.x + i, s.y).attr);
  return out;
}

void PutChars(const Window& w, std::string_view text, int row, int col) {
  Span s = Clip(w, static_cast<int>(text.size()), row, col);
  for (int i = 0; i < s.n; ++i) Video.At(s.x + i, s.y).ch = static_cast<std::uint8_t>(text[i]);
}

void PutAttrs(const Window& w, std::string_view attrs, int row, int col) {
  Span s = Clip(w, static_cast<int>(attrs.size()), row, col);
  for (int i = 0; i < s.n; ++i) {
    Cell& c = Video.At(s.x + i, s.y);
    c = ChromeCell(c.ch, static_cast<std::uint8_t>(attrs[i]));
  }
}

void PutText(const Window& w, std::string_view text, int row, int col, std::uint8_t attr) {
  Span s = Clip(w, static_cast<int>(text.size()), row, col);
  for (int i = 0; i < s.n; ++i) Video.At(s.x + i, s.y) = ChromeCell(static_cast<std::uint8_t>(text[i]), attr);
}

void PaintAttrs(const Window& w, int count, int row, int col, std::uint8_t attr) {
  Span s = Clip(w, count, row, col);
  for (int i = 0; i < s.n; ++i) Video.At(s.x + i, s.y) = ChromeCell(Video.At(s.x + i, s.y).ch, attr);
}

// While the window is current, output moves the hardware cursor without updating curX_, so the
// remembered value may be out of date.
int Window::CursorCol() const { return current == this ? Video.cursorX - x1_ + 1 : curX_; }
int Window::CursorRow() const { return current == this ? Video.cursorY - y1_ + 1 : curY_; }

void Window::SetCursor(int col, int row) {
  if (col < 1 || row < 1 || col > Width() || row > Height()) return;
  curX_ = col;
  curY_ = row;
  if (current != this) return;
  Video.cursorX = x1_ + col - 1;
  Video.cursorY = y1_ + row - 1;
}

void PutCellsBeneath(const Window& base, int x, int y, std::span<const Cell> cells) {
  if (y < 1 || y > Video.Rows()) return;
  // The windows drawn after the base that cover part of this row, earliest first.
  Window* over[MaxWindows];
  // Cannot overrun over, since the loop visits each of the MaxWindows slots once.
  int count = 0;
  for (Window* w : live)
    if (w && w != &base && w->covering_ && w->drawOrder_ > base.drawOrder_ && y >= w->savedRect_.y1 &&
        y <= w->savedRect_.y2)
      over[count++] = w;
  if (count == 0) {  // nothing covers the row: the cells go straight to the screen
    // Cuts the run at the screen's edges: with x = -1 the copy starts at column 1 and takes cells
    // from index 2 on.
    const int from = std::max(x, 1), to = std::min(x + static_cast<int>(cells.size()) - 1, Video.Cols());
    if (from <= to) std::copy(cells.begin() + (from - x), cells.begin() + (to - x + 1), &Video.At(from, y));
    return;
  }
  // The earliest covering window holds the base's cell, and later ones hold pictures of windows
  // above it. If B and then C cover a cell of A, the new cell goes into B's save area; erasing C
  // shows B, and erasing B shows the new cell.
  std::sort(over, over + count, [](const Window* a, const Window* b) { return a->drawOrder_ < b->drawOrder_; });
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const int cx = x + static_cast<int>(i);
    if (cx < 1 || cx > Video.Cols()) continue;
    Window* under = nullptr;
    for (int k = 0; k < count && !under; ++k)
      if (cx >= over[k]->savedRect_.x1 && cx <= over[k]->savedRect_.x2) under = over[k];
    if (under) under->SavedCell(cx, y) = cells[i];
    else Video.At(cx, y) = cells[i];
  }
}

SavedRect::SavedRect(int x1, int y1, int x2, int y2)
    : x1_(std::max(1, x1)), y1_(std::max(1, y1)), x2_(std::min(Video.Cols(), x2)), y2_(std::min(Video.Rows(), y2)) {
  // An empty rectangle still asks for one cell, so a false ok() speaks of memory alone; the loops
  // then copy nothing.
  std::size_t n = x2_ >= x1_ && y2_ >= y1_ ? static_cast<std::size_t>(x2_ - x1_ + 1) * (y2_ - y1_ + 1) : 1;
  cells_ = static_cast<Cell*>(ArenaAlloc(n * sizeof(Cell)));
  if (!cells_) return;
  Cell* p = cells_;
  for (int y = y1_; y <= y2_; ++y)
    for (int x = x1_; x <= x2_; ++x) *p++ = Video.At(x, y);
}

// Frees the copy without touching the screen; the cells return only through Restore, which may be
// called more than once.
SavedRect::~SavedRect() { ArenaFree(cells_); }

void SavedRect::Restore() const {
  if (!cells_) return;
  const Cell* p = cells_;
  for (int y = y1_; y <= y2_; ++y)
    for (int x = x1_; x <= x2_; ++x, ++p)
      if (OnScreen(x, y)) Video.At(x, y) = *p;
}
