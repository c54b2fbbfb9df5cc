#include "area/area_commands.h"

#include <cstdint>

#include "area/marking.h"
#include "editor/colors.h"
#include "editor/screen_windows.h"
#include "editor/state.h"
#include "platform/pc/console.h"
#include "platform/pc/mouse.h"

namespace {

// Writes a run of one character in an attribute from (x, y) of the drawing.
void PutRun(int x, int y, std::uint8_t ch, int count, std::uint8_t attr) {
  if (count > 0) State->Drawing->Fill(Rect{x, y, x + count - 1, y}, Cell{ch, attr});
}

// The frame characters of a character set: the first six of sets 1 to 4, set 1 for any other.
const ShortString& FrameSet() {
  std::uint16_t s = State->CurrentSet;
  return State->CharSetTable[s >= 1 && s <= 4 ? s : 1];
}

}  // namespace

// Alt-Z: blanks a marked area in CurrentAttr after the user says Yes.
void ClearArea() {
  Rect a;
  if (!MarkArea(a)) return;
  if (State->Hooks.askYesNo("[ Clear Area ]", true) != 1) return;
  HidePointer();
  SelectEditWindow();
  State->Drawing->Fill(a, Cell{' ', CurrentAttr()});
  ShowPointerIfMouse();
}

// Alt-F: gives every cell of a marked area the attribute chosen in the colour grid.
void FillAreaAttr() {
  Rect a;
  if (!MarkArea(a)) return;
  HidePointer();
  SelectEditWindow();
  std::uint8_t fill = PickColor(25, 6, CurrentAttr(), "[ Attribute Fill ]");
  SelectEditWindow();
  State->Drawing->PaintAttr(a, fill);
  ShowPointerIfMouse();
}

// Alt-E: draws a box on the edge cells of a marked area in the style of the current set.
void FrameArea() {
  HidePointer();
  Rect a;
  if (!MarkArea(a)) {
    ShowPointerIfMouse();
    return;
  }
  SelectEditWindow();
  std::uint8_t attr = CurrentAttr();
  const ShortString& set = FrameSet();
  auto frameChar = [&set](int i) { return static_cast<std::uint8_t>(set[i]); };
  PutRun(a.x1, a.y1, frameChar(0), 1, attr);
  PutRun(a.x2, a.y1, frameChar(1), 1, attr);
  PutRun(a.x1, a.y2, frameChar(2), 1, attr);
  PutRun(a.x2, a.y2, frameChar(3), 1, attr);
  PutRun(a.x1 + 1, a.y1, frameChar(4), a.Width() - 2, attr);
  PutRun(a.x1 + 1, a.y2, frameChar(4), a.Width() - 2, attr);
  for (int y = a.y1 + 1; y <= a.y2 - 1; ++y) {
    PutRun(a.x1, y, frameChar(5), 1, attr);
    PutRun(a.x2, y, frameChar(5), 1, attr);
  }
  ShowPointerIfMouse();
}

// Alt-V: pushes the rows from the cursor's down by one and blanks the cursor's row; the drawing
// grows by a row, so nothing is pushed out. At the drawing's limit the bell rings instead.
void InsertLine() {
  SelectEditWindow();
  const std::uint8_t attr = CurrentAttr();
  HidePointer();
  Document& doc = *State->Drawing;
  if (doc.Rows() == Document::MaxRows) {
    Bell();
    return;
  }
  doc.InsertRow(State->View->CursorY(), Cell{' ', attr});
}

// Alt-Y: pulls the rows below the cursor up by one; the last row keeps its colours.
void DeleteLine() {
  SelectEditWindow();
  HidePointer();
  Document& doc = *State->Drawing;
  const int y = State->View->CursorY(), last = doc.Rows();
  std::span<const Cell> lastRow = doc.Row(last);
  const std::vector<Cell> kept(lastRow.begin(), lastRow.end());
  doc.ScrollUp(Rect{1, y, DrawingCols, last}, 1, Cell{});
  std::span<Cell> bottom = doc.EditRow(last);
  for (int x = 0; x < DrawingCols; ++x) bottom[x] = Cell{' ', kept[x].attr};
}
