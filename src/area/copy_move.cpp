#include "area/copy_move.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "area/area_input.h"
#include "area/marking.h"
#include "editor/dispatch.h"
#include "editor/screen_windows.h"
#include "editor/state.h"
#include "platform/pc/arena.h"
#include "platform/pc/mouse.h"
#include "platform/toolkit/window.h"

namespace {

constexpr int Rows = 23, Cols = 80;

// Every cell of the drawing as it was before the command: the truth outside the dragged image.
struct WindowSnapshot {
  std::uint8_t chars[Rows][Cols];
  std::uint8_t attrs[Rows][Cols];
};

// The marked rectangle's cells, indexed from its upper-left corner (row r, position k).
struct AreaBuffer {
  std::uint8_t chars[Rows][Cols];
  std::uint8_t attrs[Rows][Cols];
};

// A buffer in conventional memory, given back when it goes out of scope.
template <class T>
struct ArenaDeleter {
  void operator()(T* p) const { ArenaDelete(p); }
};
template <class T>
using ArenaPtr = std::unique_ptr<T, ArenaDeleter<T>>;

// What the drag works on: the source rectangle, its size, and the two buffers.
struct Block {
  int x1, y1, x2, y2;
  int w, h;
  const WindowSnapshot& snapshot;
  const AreaBuffer& area;
  bool InSource(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

// Writes one cell of the drawing.
void PutCell(int x, int y, std::uint8_t ch, std::uint8_t attr) {
  PutText(*State->EditWindow, std::string(1, static_cast<char>(ch)), y, x, attr);
}

// Calls f(k, r, column, row) for every cell of the image at (x, y) that lies on screen.
template <class F>
void ForEachImageCell(const Block& b, int x, int y, F f) {
  for (int r = 0; r < b.h && y + r <= Rows; ++r)
    for (int k = 0; k < b.w && x + k <= Cols; ++k) f(k, r, x + k, y + r);
}

// Shows the image at (x, y) in reversed colours.
void DrawBlockPreview(const Block& b, int x, int y) {
  HidePointer();
  ForEachImageCell(b, x, y, [&b](int k, int r, int cx, int cy) {
    PutCell(cx, cy, b.area.chars[r][k], ReversedAttr(b.area.attrs[r][k]));
  });
  ShowPointerIfMouse();
}

// Puts back what lies under the image at (x, y); with blankSource, source cells become blanks.
void RestoreUnderBlock(const Block& b, int x, int y, bool blankSource) {
  HidePointer();
  ForEachImageCell(b, x, y, [&b, blankSource](int, int, int cx, int cy) {
    if (blankSource && b.InSource(cx, cy)) PutCell(cx, cy, ' ', CurrentAttr());
    else PutCell(cx, cy, b.snapshot.chars[cy - 1][cx - 1], b.snapshot.attrs[cy - 1][cx - 1]);
  });
  ShowPointerIfMouse();
}

// Reads the whole drawing into the snapshot and the marked rectangle into the area buffer.
void FillBuffers(const Block& b, WindowSnapshot& snapshot, AreaBuffer& area) {
  const Window& w = *State->EditWindow;
  for (int y = 1; y <= Rows; ++y) {
    std::copy_n(GetChars(w, Cols, y, 1).begin(), Cols, snapshot.chars[y - 1]);
    std::copy_n(GetAttrs(w, Cols, y, 1).begin(), Cols, snapshot.attrs[y - 1]);
  }
  for (int r = 0; r < b.h; ++r) {
    std::copy_n(GetChars(w, b.w, b.y1 + r, b.x1).begin(), b.w, area.chars[r]);
    std::copy_n(GetAttrs(w, b.w, b.y1 + r, b.x1).begin(), b.w, area.attrs[r]);
  }
}

// Lets the image follow the cursor until it is dropped (true) or the command is cancelled (false).
bool DragBlock(const Block& b, bool moving) {
  while (true) {
    int x = WhereX(), y = WhereY();
    DrawBlockPreview(b, x, y);
    CommandCode code = ReadAreaCommand();
    RestoreUnderBlock(b, x, y, moving);
    if (code == Cmd::Enter || (code == Cmd::Click && PointerOnCursor())) return true;
    if (code == Cmd::Menu) return false;
    StepCursor(code, x, y);
  }
}

// Makes the image at the cursor part of the drawing; LastArea covers exactly the cells written.
void DropBlock(const Block& b) {
  int x = WhereX(), y = WhereY();
  int x2 = std::min(x + b.w - 1, Cols), y2 = std::min(y + b.h - 1, Rows);
  DrawBlockPreview(b, x, y);
  ReverseArea(x, y, x2, y2);
  State->LastArea = ScreenRect{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                               static_cast<std::uint8_t>(x2), static_cast<std::uint8_t>(y2)};
}

// Puts the cells under the image and the source back as they were before the command.
void CancelBlock(const Block& b) {
  RestoreUnderBlock(b, WhereX(), WhereY(), false);
  RestoreUnderBlock(b, b.x1, b.y1, false);
}

}  // namespace

void CopyMoveArea(bool moving) {
  ArenaPtr<WindowSnapshot> snapshot(ArenaNew<WindowSnapshot>());
  if (!snapshot) return;
  ArenaPtr<AreaBuffer> area(ArenaNew<AreaBuffer>());
  if (!area) return;
  std::uint8_t x1, y1, x2, y2;
  if (!MarkArea(x1, y1, x2, y2)) return;
  HidePointer();
  SelectEditWindow();
  Block b{x1, y1, x2, y2, x2 - x1 + 1, y2 - y1 + 1, *snapshot, *area};
  FillBuffers(b, *snapshot, *area);
  GotoXY(x1, y1);
  ShowPointerIfMouse();
  if (DragBlock(b, moving)) DropBlock(b);
  else CancelBlock(b);
}
