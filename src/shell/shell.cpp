/*
 * Saves the screen, runs the command interpreter through SwapExec and puts the screen back; a
 * nonzero result rings the bell and is then explained in a notice.
 */
#include "shell/shell.h"

#include "dialog/prompts.h"
#include "editor/editor_context.h"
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
  // Tested before the code, since the default message would otherwise name no program.
  if (shell.empty()) return "No shell: SHELL is not set";
  switch (result) {
    case NoSwapStore: return "Cannot make " + std::string(ShellSwapFileName) + " here to set the editor aside";
    case SwapOutFailed: return "Cannot set the editor aside in " + std::string(ShellSwapFileName);
    default: return "Cannot run " + shell + ": " + DosErrorText(result);
  }
}

}  // namespace

void ShellToDos(const EditorContext& ed) {
  SavedRect screenCopy(1, 1, Video.Cols(), Video.Rows());
  // Without a copy the screen could not be put back, so no shell starts.
  if (!screenCopy.ok()) return;
  std::int16_t result = 0;
  {
    HiddenPointer hidden;
    SelectWholeScreen();
    ClrScr();
    CursorShape(ed.StartCursor);
    // The empty line gives the interpreter no arguments; the empty callback is skipped.
    result = SwapExec("", true, {}, ShellSwapFileName);
    if (result != 0) Bell();
    CursorShape(CursorFullBlock);
    screenCopy.Restore();
  }
  // Waits until the screen is restored and hidden has been destroyed.
  if (result != 0) ShowNotice(FailureText(result, CommandInterpreter()), FailureHeader);
}
