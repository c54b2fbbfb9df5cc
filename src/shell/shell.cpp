#include "shell/shell.h"

#include "editor/state.h"
#include "platform/dos/dos_files.h"
#include "platform/pc/console.h"
#include "platform/pc/mouse.h"
#include "platform/pc/video.h"
#include "platform/toolkit/window.h"
#include "shell/swap_engine.h"

namespace {

constexpr std::string_view FailureHeader = "[ Shell Failed ]";

// What a failed shell run says: why no shell ran, in words.
std::string FailureText(std::int16_t result, const std::string& shell) {
  if (shell.empty()) return "No shell: SHELL is not set";
  switch (result) {
    case NoSwapStore: return "Cannot make " + std::string(ShellSwapFileName) + " here to set the editor aside";
    case SwapOutFailed: return "Cannot set the editor aside in " + std::string(ShellSwapFileName);
    default: return "Cannot run " + shell + ": " + DosErrorText(result);
  }
}

}  // namespace

void ShellToDos() {
  SavedRect screenCopy(1, 1, Video.Cols(), Video.Rows());
  if (!screenCopy.ok()) return;
  HidePointer();
  SelectWholeScreen();
  ClrScr();
  CursorShape(State->StartCursor);
  const std::int16_t result = SwapExec("", true, {}, ShellSwapFileName);
  if (result != 0) Bell();
  CursorShape(CursorFullBlock);
  screenCopy.Restore();
  ShowPointerIfMouse();
  if (result != 0) State->Hooks.showNotice(FailureText(result, CommandInterpreter()), FailureHeader);
}
