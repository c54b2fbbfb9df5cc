/*
 * Lays numbered items out column by column in a framed window and lets keys and mouse move a
 * highlight over them. Create builds the window and the layout, Draw puts them on screen, and
 * Process then reads commands until one ends the list. The movement methods work out a target item
 * and hand it to MoveTo, which scrolls and redraws. Items count from 1, and 0 stands for no item,
 * so an empty list has a current item of 0 and takes no movement.
 */
#include "platform/toolkit/pick_list.h"

#include <algorithm>

#include "platform/pc/arena.h"
#include "platform/pc/keys.h"
#include "platform/pc/mouse.h"
#include "platform/base/text.h"
#include "platform/pc/video.h"

namespace {

// The keys of every pick list, with their WordStar-style control-key aliases.
constexpr KeyBinding ListKeys[] = {
    {Key::Up, PickCmd::Up},          {Key::Ctrl('e'), PickCmd::Up},    {Key::Ctrl('w'), PickCmd::Up},
    {Key::Down, PickCmd::Down},      {Key::Ctrl('x'), PickCmd::Down},  {Key::Ctrl('z'), PickCmd::Down},
    {Key::Left, PickCmd::Left},      {Key::Ctrl('s'), PickCmd::Left},
    {Key::Right, PickCmd::Right},    {Key::Ctrl('d'), PickCmd::Right},
    {Key::PgUp, PickCmd::PgUp},      {Key::Ctrl('r'), PickCmd::PgUp},
    {Key::PgDn, PickCmd::PgDn},      {Key::Ctrl('c'), PickCmd::PgDn},
    {Key::Home, PickCmd::Home},      {Key::End, PickCmd::End},
    {Key::Ctrl('q'), PickCmd::QuickPrefix},
    {Key::Enter, PickCmd::Select},   {Key::Esc, PickCmd::Exit},
    {Key::MouseLeft, PickCmd::Click}, {Key::MouseRight, PickCmd::Exit},
};

// The second keys after Ctrl-Q: R for the first item, C for the last, as control key or letter.
constexpr KeyBinding QuickKeys[] = {
    {Key::Ctrl('r'), PickCmd::Home}, {'R', PickCmd::Home}, {'r', PickCmd::Home},
    {Key::Ctrl('c'), PickCmd::End},  {'C', PickCmd::End},  {'c', PickCmd::End},
};

constexpr std::uint8_t ArrowUpChar = 24, ArrowDownChar = 25, TrackChar = 176, SliderChar = 178;

}  // namespace

PickList* PickList::Create(int x1, int y1, int x2, int y2, const ColorSet& colors, unsigned options,
                           std::string_view header, std::uint16_t itemCount, int itemWidth, ItemProvider items) {
  PickList* list = ArenaNew<PickList>();
  if (!list) return nullptr;
  list->colors_ = colors;
  list->options_ = options;
  list->count_ = itemCount;
  list->itemWidth_ = std::max(1, itemWidth);
  list->items_ = std::move(items);
  // Only whole columns count: an interior 40 wide with items of 12 gives 3 and leaves 4 screen
  // columns unused.
  list->columns_ = std::max(1, (x2 - x1 + 1) / list->itemWidth_);
  list->createdRows_ = y2 - y1 + 1;
  // The window is made at the full height, so that its save area lets it grow back there.
  unsigned windowOptions = WinFramed | WinClear | WinHideCursor | (options & PickShadow ? unsigned{WinShadow} : 0u);
  list->window_ = Window::Create(x1, y1, x2, y2, colors.Window(), windowOptions, DoubleFrame, header);
  if (!list->window_) {
    ArenaDelete(list);
    return nullptr;
  }
  // Needs the window, which it resizes, and columns_ and createdRows_, from which it works out the
  // rows.
  list->SetItemCount(itemCount);
  list->BindKeys();
  return list;
}

void PickList::SetItemCount(std::uint16_t count) {
  count_ = count;
  // Rounds up: 10 items in 3 columns need 4 rows, holding 4, 4 and 2 items. At least 1 even for no
  // items, because ColumnOf and RowOf divide by it.
  rows_ = std::max(1, (count + columns_ - 1) / columns_);
  visibleRows_ = (options_ & PickFitHeight) ? std::min(rows_, createdRows_) : createdRows_;
  window_->Resize(window_->X2(), window_->Y1() + visibleRows_ - 1);
  current_ = count ? 1 : 0;
  topRow_ = 1;
}

void PickList::SetHeader(std::string_view header, ColorPair attr) {
  window_->SetHeader(header, attr);
  if (!window_->IsDrawn()) return;
  HidePointer();
  window_->DrawFrame();
  // The bar stands on the right frame line, so drawing the frame wipes it out.
  if (options_ & PickScrollBar) DrawScrollBar();
  if (mouseButtons_) ShowPointerIfMouse();
}

void PickList::Dispose(PickList* list) {
  if (!list) return;
  // The window goes first, as the pointer to it lives in the list.
  Window::Dispose(list->window_);
  ArenaDelete(list);
}

// Two tables are needed because a key can mean two things: Ctrl-R is a page up by itself but the
// first item after Ctrl-Q.
void PickList::BindKeys() {
  keys_.AddCommands(ListKeys);
  quickKeys_.AddCommands(QuickKeys);
}

// A code below 200 is refused before the table is touched, since Process ends only on codes from
// 200 up, Exit and Select.
bool PickList::AddExitKey(KeyWord key, CommandCode cmd) { return cmd >= 200 && keys_.AddCommand(cmd, key); }

void PickList::SetMouseButtons(bool on) {
  mouseButtons_ = on;
  keys_.SetMouseButtons(on);
  quickKeys_.SetMouseButtons(on);
  if (on) ShowPointerIfMouse();
}

std::uint16_t PickList::ItemAt(int column, int row) const {
  if (column < 1 || column > columns_ || row < 1 || row > rows_) return 0;
  // The inverse of ColumnOf and RowOf. With 10 items in 4 rows, column 3 row 2 is 2 * 4 + 2 = 10,
  // while row 3 would be 11 and gives 0.
  int item = (column - 1) * rows_ + row;
  return item <= count_ ? static_cast<std::uint16_t>(item) : 0;
}

// Lower rows can have fewer columns, so the search runs from the right: with 10 items in 3
// columns, row 2 ends in column 3 and row 3 in column 2.
int PickList::LastColumnOn(int row) const {
  for (int c = columns_; c >= 1; --c)
    if (ItemAt(c, row)) return c;
  return 0;
}

void PickList::Draw(std::uint16_t first) {
  current_ = count_ ? std::clamp<std::uint16_t>(first, 1, count_) : 0;
  topRow_ = 1;
  lastCommand_ = 0;
  // Starting from top row 1, a far item lands on the last visible row: row 25 with 10 rows shown
  // makes the top row 16.
  if (current_) KeepCurrentVisible();
  window_->Draw();
  Redraw();
}

void PickList::Erase() { window_->Erase(); }

void PickList::Process() {
  lastCommand_ = 0;
  while (true) {
    KeyWord key = 0;
    CommandCode cmd = keys_.GetCommand(key);
    // The second key replaces the prefix and is handled like a first one; if it is not bound,
    // nothing moves.
    if (cmd == PickCmd::QuickPrefix) cmd = quickKeys_.GetCommand(key);
    if (cmd >= 200 || cmd == PickCmd::Exit || (cmd == PickCmd::Select && current_)) {
      lastCommand_ = cmd;
      return;
    }
    if (cmd == PickCmd::Click && Click()) {
      lastCommand_ = PickCmd::Select;
      return;
    }
    // The test is required: on an empty list MoveDown would divide by a count of 0.
    if (current_) Act(cmd);
  }
}

// Carries out a movement command; other codes do nothing.
void PickList::Act(CommandCode cmd) {
  switch (cmd) {
    case PickCmd::Up: MoveUp(); break;
    case PickCmd::Down: MoveDown(); break;
    case PickCmd::Left: MoveLeft(); break;
    case PickCmd::Right: MoveRight(); break;
    case PickCmd::PgUp: PageUp(); break;
    case PickCmd::PgDn: PageDown(); break;
    case PickCmd::Home: MoveTo(1); break;
    case PickCmd::End: MoveTo(count_); break;
    default: break;
  }
}

void PickList::MoveTo(std::uint16_t item) {
  // Lets callers pass on what ItemAt returns without testing it.
  if (!item) return;
  current_ = item;
  KeepCurrentVisible();
  Redraw();
}

void PickList::MoveUp() {
  // When all rows fit, the move follows item order, from the top of a column to the bottom of the
  // one before and from item 1 to the last. Otherwise it stays in its column and stops at row 1.
  if (AllRowsFit()) MoveTo(current_ == 1 ? count_ : current_ - 1);
  else if (RowOf(current_) > 1) MoveTo(current_ - 1);
}

void PickList::MoveDown() {
  // With 10 items, 9 goes to 10 and 10 to 1. In a scrolling list ItemAt gives 0 below the column's
  // last item, and the highlight stays.
  if (AllRowsFit()) MoveTo(current_ % count_ + 1);
  else MoveTo(ItemAt(ColumnOf(current_), RowOf(current_) + 1));
}

// Moves in reading order, so column 1 leads to the last item of the row above. From item 1 of 10
// items in 3 columns, all rows shown, it wraps to item 8, the last one on row 4.
void PickList::MoveLeft() {
  int column = ColumnOf(current_), row = RowOf(current_);
  if (column > 1) MoveTo(ItemAt(column - 1, row));
  else if (row > 1) MoveTo(ItemAt(LastColumnOn(row - 1), row - 1));
  else if (AllRowsFit()) MoveTo(ItemAt(LastColumnOn(rows_), rows_));
}

void PickList::MoveRight() {
  int column = ColumnOf(current_), row = RowOf(current_);
  if (column < LastColumnOn(row)) MoveTo(ItemAt(column + 1, row));
  else if (row < rows_) MoveTo(ItemAt(1, row + 1));
  else if (AllRowsFit()) MoveTo(1);
}

void PickList::PageUp() {
  int row = RowOf(current_);
  if (topRow_ > 1) {
    // Top row and highlight move by the same amount, which keeps the highlight on its screen row
    // unless one of them reaches the limit.
    topRow_ = std::max(1, topRow_ - visibleRows_);
    row = std::max(1, row - visibleRows_);
  } else {
    row = 1;
  }
  MoveTo(ItemAt(ColumnOf(current_), row));
}

// Pages like PageUp, but the target row may lie below the end of a short column; the loop then
// climbs to the column's last item, and MoveTo scrolls back if that item is above the new top row.
void PickList::PageDown() {
  int column = ColumnOf(current_), row = RowOf(current_);
  if (topRow_ < LastTopRow()) {
    topRow_ = std::min(topRow_ + visibleRows_, LastTopRow());
    row = std::min(row + visibleRows_, rows_);
  } else {
    row = std::min(topRow_ + visibleRows_ - 1, rows_);
  }
  while (row > 1 && !ItemAt(column, row)) --row;
  MoveTo(ItemAt(column, row));
}

bool PickList::Click() {
  const Window& w = *window_;
  int x = PointerX(), y = PointerY();
  if (x >= w.X1() && x <= w.X2() && y >= w.Y1() && y <= w.Y2()) {
    // With items 12 wide, a click 25 cells from the left edge falls in column 3. A click on the
    // unused strip or an empty cell gives 0, which MoveTo ignores.
    std::uint16_t item = ItemAt((x - w.X1()) / itemWidth_ + 1, topRow_ + y - w.Y1());
    // The first click on an item highlights it; only a click on the highlighted one chooses it.
    if (item && item == current_) return true;
    MoveTo(item);
  } else if ((options_ & PickScrollBar) && x == w.X2() + 1 && y >= w.Y1() && y <= w.Y2() && current_) {
    ClickScrollBar(y);
  }
  return false;
}

// The arrows move one row; the track above or below the slider moves a page.
void PickList::ClickScrollBar(int y) {
  // The same limit as in DrawScrollBar, which draws no bar below two rows.
  if (visibleRows_ < 2) return;
  if (y == window_->Y1()) return MoveUp();
  if (y == window_->Y2()) return MoveDown();
  int slider = SliderRow();
  if (y < slider) PageUp();
  else if (y > slider) PageDown();
}

void PickList::KeepCurrentVisible() {
  int row = RowOf(current_);
  if (row < topRow_) topRow_ = row;
  if (row > topRow_ + visibleRows_ - 1) topRow_ = row - visibleRows_ + 1;
}

void PickList::Redraw() {
  // The pointer is off while the cells beneath it change.
  HidePointer();
  for (int wr = 1; wr <= visibleRows_; ++wr)
    for (int c = 1; c <= columns_; ++c) DrawItem(c, wr);
  if (options_ & PickScrollBar) DrawScrollBar();
  if (mouseButtons_) ShowPointerIfMouse();
}

void PickList::DrawItem(int column, int windowRow) {
  std::uint16_t item = ItemAt(column, topRow_ + windowRow - 1);
  std::string text = item ? PadRight(items_(item), ' ', itemWidth_) : std::string(itemWidth_, ' ');
  bool alternate = item && isAlternate_ && isAlternate_(item);
  // Without the test for 0, the blank cells of an empty list would match current_ and show as
  // highlighted.
  bool highlighted = item && item == current_;
  const ColorPair& attr = highlighted ? (alternate ? colors_.altSelected : colors_.selected)
                                      : (alternate ? colors_.altText : colors_.text);
  PutText(*window_, text, windowRow, (column - 1) * itemWidth_ + 1, attr.Value());
}

// The slider's screen row: the highlighted row's place in the list, spread over the track.
int PickList::SliderRow() const {
  int track = visibleRows_ - 2;
  if (track < 1 || rows_ <= 1 || !current_) return window_->Y1() + 1;
  // Scales with rounding so that the first row meets the top of the track and the last row its
  // bottom. With 30 rows, 12 visible and a track of 10, row 15 gives (14 * 9 + 14) / 29 = 4, the
  // fifth track cell.
  return window_->Y1() + 1 + ((RowOf(current_) - 1) * (track - 1) + (rows_ - 1) / 2) / (rows_ - 1);
}

void PickList::DrawScrollBar() {
  const Window& w = *window_;
  int x = w.X2() + 1;
  // The arrows need a row each, and the frame column may lie off the screen.
  if (visibleRows_ < 2 || !OnScreen(x, w.Y1())) return;
  Video.At(x, w.Y1()) = ChromeCell(ArrowUpChar, colors_.scrollArrows.Value());
  Video.At(x, w.Y2()) = ChromeCell(ArrowDownChar, colors_.scrollArrows.Value());
  int slider = SliderRow();
  for (int y = w.Y1() + 1; y < w.Y2(); ++y)
    Video.At(x, y) = y == slider ? ChromeCell(SliderChar, colors_.scrollSlider.Value())
                                 : ChromeCell(TrackChar, colors_.scrollTrack.Value());
}
