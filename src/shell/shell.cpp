#include "shell/shell.h"

#include "editor/state.h"
#include "platform/pc/console.h"
#include "platform/pc/mouse.h"
#include "platform/pc/video.h"
#include "platform/toolkit/window.h"
#include "shell/swap_engine.h"

void ShellToDos() {
  SavedRect screenCopy(1, 1, ScreenCols, ScreenRows);
  if (!screenCopy.ok()) return;
  HidePointer();
  SelectWholeScreen();
  ClrScr();
  CursorShape(State->StartCursor);
  if (SwapExec("", true, {}, ShellSwapFileName) != 0) Bell();
  CursorShape(CursorFullBlock);
  screenCopy.Restore();
  ShowPointerIfMouse();
}
