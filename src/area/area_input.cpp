/*
 * Reads commands for the area loops and tells whether the pointer is on the cursor's cell, where
 * they take a click as Enter.
 */
#include "area/area_input.h"

#include "editor/screen_windows.h"
#include "editor/state.h"
#include "platform/pc/mouse.h"

CommandCode ReadAreaCommand() {
  ShowPosition();
  SelectEditWindow();
  return State->EditorCommands.GetCommand(State->LastKey);
}

bool PointerOnCursor() {
  const DocumentView& view = *State->View;
  int x = 0, y = 0;
  return view.CellAt(PointerX(), PointerY(), x, y) && x == view.CursorX() && y == view.CursorY();
}
