#include "area/copy_move.h"

#include <algorithm>
#include <cstddef>
#include <span>

#include "area/area_input.h"
#include "area/marking.h"
#include "editor/cursor.h"
#include "editor/command_codes.h"
#include "editor/screen_windows.h"
#include "editor/editor_context.h"
#include "platform/pc/arena.h"
#include "platform/pc/mouse.h"

namespace {

// The two work buffers hold at least a window's worth of cells; a taller block takes more.
constexpr std::size_t WindowCells = static_cast<std::size_t>(ViewRows) * ScreenCols;

// A block of cells in conventional memory for the length of the command, given back on every way
// out.
class CellBuffer {
 public:
  CellBuffer() = default;
  ~CellBuffer() { ArenaFree(cells_); }
  CellBuffer(const CellBuffer&) = delete;
  CellBuffer& operator=(const CellBuffer&) = delete;

  // Makes room for n cells, keeping none of the old ones; false when the arena has no room.
  bool Reserve(std::size_t n) {
    if (cells_ && n <= size_) return true;
    ArenaFree(cells_);
    size_ = 0;
    cells_ = static_cast<Cell*>(ArenaAlloc(n * sizeof(Cell)));
    if (cells_) size_ = n;
    return cells_ != nullptr;
  }
  Cell& operator[](std::size_t i) { return cells_[i]; }

 private:
  Cell* cells_ = nullptr;
  std::size_t size_ = 0;
};

// What the drag works on: the source rectangle, the marked cells (indexed from its upper-left
// corner, row r, position k) and the cells the image covers where it hangs now.
struct Block {
  EditorContext& ed;
  Rect source;
  CellBuffer& area;
  CellBuffer& under;
  int W() const { return source.Width(); }
  int H() const { return source.Height(); }
  Cell& AreaCell(int k, int r) { return area[static_cast<std::size_t>(r) * W() + k]; }
  Cell& UnderCell(int k, int r) { return under[static_cast<std::size_t>(r) * W() + k]; }
};

// Calls f(k, r, column, row) for every cell of the image at (x, y) that lies in the drawing.
template <class F>
void ForEachImageCell(const Block& b, int x, int y, F f) {
  const Document& doc = *b.ed.Drawing;
  for (int r = 0; r < b.H() && y + r <= doc.Rows(); ++r)
    for (int k = 0; k < b.W() && x + k <= doc.Cols(); ++k) f(k, r, x + k, y + r);
}

// Shows the image at (x, y) in reversed colours, keeping what it covers.
void DrawBlockPreview(Block& b, int x, int y) {
  Document& doc = *b.ed.Drawing;
  HiddenPointer hidden;
  ForEachImageCell(b, x, y, [&](int k, int r, int cx, int cy) {
    b.UnderCell(k, r) = doc.At(cx, cy);
    Cell c = b.AreaCell(k, r);
    doc.Put(cx, cy, ReversedCell(c));
  });
}

// Puts back what lies under the image at (x, y); with blankSource, source cells become blanks.
void RestoreUnderBlock(Block& b, int x, int y, bool blankSource) {
  Document& doc = *b.ed.Drawing;
  const Cell blank = Inked(' ', CurrentInk(b.ed));
  HiddenPointer hidden;
  ForEachImageCell(b, x, y, [&](int k, int r, int cx, int cy) {
    if (blankSource && b.source.Contains(cx, cy)) doc.Put(cx, cy, blank);
    else doc.Put(cx, cy, b.UnderCell(k, r));
  });
}

// Lets the image follow the cursor until it is dropped (true) or the command is cancelled (false).
bool DragBlock(Block& b, bool moving) {
  DocumentView& view = *b.ed.View;
  while (true) {
    const int x = view.CursorX(), y = view.CursorY();
    DrawBlockPreview(b, x, y);
    CommandCode code = ReadAreaCommand(b.ed);
    RestoreUnderBlock(b, x, y, moving);
    if (code == Cmd::Enter || (code == Cmd::Click && PointerOnCursor(view))) return true;
    if (code == Cmd::Menu) return false;
    StepCursor(b.ed, code, x, y);
  }
}

// Makes the image at the cursor part of the drawing; LastArea covers exactly the cells written.
void DropBlock(Block& b) {
  const DocumentView& view = *b.ed.View;
  Document& doc = *b.ed.Drawing;
  const int x = view.CursorX(), y = view.CursorY();
  ForEachImageCell(b, x, y, [&](int k, int r, int cx, int cy) { doc.Put(cx, cy, b.AreaCell(k, r)); });
  b.ed.LastArea = Rect{x, y, std::min(x + b.W() - 1, doc.Cols()), std::min(y + b.H() - 1, doc.Rows())};
}

// Puts the cells under the image and the source back as they were before the command.
void CancelBlock(Block& b) {
  const DocumentView& view = *b.ed.View;
  RestoreUnderBlock(b, view.CursorX(), view.CursorY(), false);
  b.ed.Drawing->Write(b.source.x1, b.source.y1, b.W(), b.H(),
                       std::span<const Cell>(&b.AreaCell(0, 0), static_cast<std::size_t>(b.W()) * b.H()));
}

}  // namespace

void CopyMoveArea(EditorContext& ed, bool moving) {
  CellBuffer area, under;
  if (!area.Reserve(WindowCells) || !under.Reserve(WindowCells)) return;
  Rect source;
  if (!MarkArea(ed, source)) return;
  const std::size_t cells = static_cast<std::size_t>(source.Width()) * source.Height();
  if (!area.Reserve(cells) || !under.Reserve(cells)) return;
  Block b{ed, source, area, under};
  {
    HiddenPointer hidden;
    SelectEditWindow(ed);
    const Document& doc = *ed.Drawing;
    for (int r = 0; r < b.H(); ++r)
      for (int k = 0; k < b.W(); ++k) b.AreaCell(k, r) = doc.At(source.x1 + k, source.y1 + r);
    ed.View->GotoCell(source.x1, source.y1);
  }
  if (DragBlock(b, moving)) DropBlock(b);
  else CancelBlock(b);
}
