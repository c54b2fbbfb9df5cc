#include "editor/cursor.h"

#include "editor/command_codes.h"
#include "editor/line_drawing.h"
#include "editor/editor_context.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/mouse.h"

#include <algorithm>

namespace {

// Rows the view moves for one notch of the mouse wheel, and columns with Shift held.
constexpr int WheelRows = 3;
constexpr int WheelCols = 8;

// The line-drawing direction of an arrow command.
bool ArrowDirection(CommandCode code, Direction& d) {
  switch (code) {
    case Cmd::Left: d = Direction::Left; return true;
    case Cmd::Right: d = Direction::Right; return true;
    case Cmd::Up: d = Direction::Up; return true;
    case Cmd::Down: d = Direction::Down; return true;
    default: return false;
  }
}

}  // namespace

int NextTabStop(int x, int cols) { return std::max(1, std::min((x + 8) & ~7, cols - 1)); }

int PreviousTabStop(int x) { return x > 8 ? (x - 1) & ~7 : 1; }

bool StepCursor(EditorContext& ed, CommandCode code, int x, int y) {
  DocumentView& view = *ed.View;
  const int lastRow = view.Doc().Rows(), lastCol = view.Doc().Cols();
  switch (code) {
    case Cmd::Home: view.GotoCell(1, y); break;
    case Cmd::End: view.GotoCell(lastCol, y); break;
    case Cmd::PgUp: view.GotoCell(x, view.Top()); break;
    case Cmd::PgDn: view.GotoCell(x, view.Bottom()); break;
    case Cmd::Left: view.GotoCell(x == 1 ? lastCol : x - 1, y); break;
    case Cmd::Right: view.GotoCell(x >= lastCol ? 1 : x + 1, y); break;
    case Cmd::Up: view.GotoCell(x, y == 1 ? 1 : y - 1); break;
    case Cmd::Down: view.GotoCell(x, y == lastRow ? lastRow : y + 1); break;
    case Cmd::Tab: view.GotoCell(NextTabStop(x, lastCol), y); break;
    case Cmd::ShiftTab: view.GotoCell(PreviousTabStop(x), y); break;
    case Cmd::Click: {
      int cx = 0, cy = 0;
      if (view.CellAt(PointerX(), PointerY(), cx, cy)) view.GotoCell(cx, cy);
      break;
    }
    case Cmd::WheelUp: view.ScrollBy(-WheelRows); break;
    case Cmd::WheelDown: view.ScrollBy(WheelRows); break;
    case Cmd::WheelLeft: view.ScrollSideways(-WheelCols); break;
    case Cmd::WheelRight: view.ScrollSideways(WheelCols); break;
    case Cmd::WindowUp: view.ScrollBy(-view.Height()); break;
    case Cmd::WindowDown: view.ScrollBy(view.Height()); break;
    case Cmd::FirstRow: view.GotoCell(x, 1); break;
    case Cmd::LastRow: view.GotoCell(x, lastRow); break;
    default: return false;
  }
  return true;
}

bool MoveCursor(EditorContext& ed, CommandCode code) {
  DocumentView& view = *ed.View;
  const int x = view.CursorX(), y = view.CursorY();
  if (code == Cmd::Enter) {
    // A line end on the drawing's last row adds a row below it (up to the limit), typed or pasted.
    if (y == view.Doc().Rows()) view.Write("\r\n", CurrentInk(ed));
    else view.GotoCell(1, y + 1);
    return true;
  }
  if (Direction d; ArrowDirection(code, d)) DrawStep(ed, x, y, d);
  // Down from the drawing's last row adds a row below it (up to the limit), as Enter does.
  if (code == Cmd::Down && y == view.Doc().Rows()) {
    view.Write("\n", CurrentInk(ed));
    return true;
  }
  return StepCursor(ed, code, x, y);
}
