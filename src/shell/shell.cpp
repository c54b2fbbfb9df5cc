#include "shell/shell.h"

#include <utility>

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
  // The drawing's cells are on the heap, not in the image that goes out: they wait here, so that
  // an image that cannot be brought back (the program then ends) does not take the only pointer
  // to them with it.
  Document drawing = std::move(State->Drawing);
  const int failed = SwapExec("", true, {}, ShellSwapFileName);
  State->Drawing = std::move(drawing);
  if (failed != 0) Bell();
  CursorShape(CursorFullBlock);
  screenCopy.Restore();
  ShowPointerIfMouse();
}
