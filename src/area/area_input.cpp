#include "area/area_input.h"

#include "editor/screen_windows.h"
#include "editor/state.h"
#include "platform/pc/mouse.h"
#include "platform/toolkit/window.h"

CommandCode ReadAreaCommand() {
  ShowPosition();
  SelectEditWindow();
  return State->EditorCommands.GetCommand(State->LastKey);
}

int PointerCol() { return PointerX() - State->EditWindow->X1() + 1; }
int PointerRow() { return PointerY() - State->EditWindow->Y1() + 1; }

bool PointerOnCursor() { return PointerCol() == WhereX() && PointerRow() == WhereY(); }

bool PointerInEditWindow() {
  const Window& w = *State->EditWindow;
  return PointerCol() >= 1 && PointerCol() <= w.Width() && PointerRow() >= 1 && PointerRow() <= w.Height();
}
