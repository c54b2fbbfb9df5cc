/*
 * Gives the marking and dragging loops their next command and their test for a click that accepts.
 */
#include "area/area_input.h"

#include "editor/screen_windows.h"
#include "editor/editor_context.h"
#include "platform/pc/mouse.h"

CommandCode ReadAreaCommand(EditorContext& ed) {
  ShowPosition(ed);
  SelectEditWindow(ed);
  return ed.EditorCommands.GetCommand(ed.LastKey);
}

bool PointerOnCursor(const DocumentView& view) {
  int x = 0, y = 0;
  // A pointer that CellAt maps to no cell gives false before x and y are compared.
  return view.CellAt(PointerX(), PointerY(), x, y) && x == view.CursorX() && y == view.CursorY();
}
