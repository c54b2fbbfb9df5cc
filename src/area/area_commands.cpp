#include "area/area_commands.h"

#include <cstdint>
#include <string>

#include "area/marking.h"
#include "editor/colors.h"
#include "editor/screen_windows.h"
#include "editor/state.h"
#include "platform/pc/mouse.h"
#include "platform/toolkit/window.h"
#include "popup/prompts.h"

namespace {

constexpr int LastCol = 80, LastRow = 23;

// A rectangle handed out by MarkArea.
struct Area {
  std::uint8_t x1, y1, x2, y2;
  int Width() const { return x2 - x1 + 1; }
};

// Asks for a rectangle; false when the marking was cancelled.
bool MarkedArea(Area& a) { return MarkArea(a.x1, a.y1, a.x2, a.y2); }

// Writes a run of one character in an attribute from (x, y) of the drawing.
void PutRun(int x, int y, std::uint8_t ch, int count, std::uint8_t attr) {
  if (count > 0) PutText(*State->EditWindow, std::string(count, static_cast<char>(ch)), y, x, attr);
}

// Copies the 80 cells of one row of the drawing onto another, characters before attributes.
void CopyRow(int from, int to) {
  const Window& w = *State->EditWindow;
  std::string attrs = GetAttrs(w, LastCol, from, 1);
  std::string chars = GetChars(w, LastCol, from, 1);
  PutChars(w, chars, to, 1);
  PutAttrs(w, attrs, to, 1);
}

// The frame characters of a character set: the first six of sets 1 to 4, set 1 for any other.
const ShortString& FrameSet() {
  std::uint16_t s = State->CurrentSet;
  return State->CharSetTable[s >= 1 && s <= 4 ? s : 1];
}

}  // namespace

// Alt-Z: blanks a marked area in CurrentAttr after the user says Yes.
void ClearArea() {
  Area a;
  if (!MarkedArea(a)) return;
  if (AskYesNo("[ Clear Area ]", true) != 1) return;
  HidePointer();
  SelectEditWindow();
  std::uint8_t attr = CurrentAttr();
  for (int y = a.y1; y <= a.y2; ++y) PutRun(a.x1, y, ' ', a.Width(), attr);
  ShowPointerIfMouse();
}

// Alt-F: gives every cell of a marked area the attribute chosen in the colour grid.
void FillAreaAttr() {
  Area a;
  if (!MarkedArea(a)) return;
  HidePointer();
  SelectEditWindow();
  std::uint8_t fill = PickColor(25, 6, CurrentAttr(), "[ Attribute Fill ]");
  SelectEditWindow();
  for (int y = a.y1; y <= a.y2; ++y) PaintAttrs(*State->EditWindow, a.Width(), y, a.x1, fill);
  ShowPointerIfMouse();
}

// Alt-E: draws a box on the edge cells of a marked area in the style of the current set.
void FrameArea() {
  HidePointer();
  Area a;
  if (!MarkedArea(a)) {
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

// Alt-V: pushes the rows from the cursor's down by one and blanks the cursor's row.
void InsertLine() {
  SelectEditWindow();
  std::uint8_t attr = CurrentAttr();
  HidePointer();
  int y = WhereY();
  for (int r = LastRow; r >= y + 1; --r) CopyRow(r - 1, r);
  PutRun(1, y, ' ', LastCol, attr);
}

// Alt-Y: pulls the rows below the cursor up by one; the bottom row keeps its colours.
void DeleteLine() {
  SelectEditWindow();
  HidePointer();
  int y = WhereY();
  for (int r = y; r <= LastRow - 1; ++r) CopyRow(r + 1, r);
  PutChars(*State->EditWindow, std::string(LastCol, ' '), LastRow, 1);
}
