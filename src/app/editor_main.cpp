#include "app/editor_main.h"

#include <algorithm>

#include "editor/charsets.h"
#include "app/commands.h"
#include "app/edit_history.h"
#include "app/recovery.h"
#include "editor/command_codes.h"
#include "editor/screen_windows.h"
#include "editor/state.h"
#include "platform/pc/arena.h"
#include "platform/pc/console.h"
#include "platform/dos/dos_names.h"
#include "platform/dos/dos_path.h"
#include "platform/pc/mouse.h"
#include "platform/base/text.h"
#include "platform/pc/video.h"
#include "popup/bbs_codes.h"
#include "area/marking.h"
#include "popup/menus.h"
#include "popup/picker.h"
#include "popup/prompts.h"
#include "platform/dos/file_helpers.h"
#include "app/load_command.h"
#include "screenfile/screen_primitives.h"

namespace {

// The class of a cursor shape found at start: a hidden cursor counts as the normal one.
std::uint8_t ClassifyStartCursor(std::uint8_t shape) {
  return shape == CursorHalfBlock || shape == CursorFullBlock ? shape : static_cast<std::uint8_t>(CursorUnderline);
}

}  // namespace

void SetUpEditorCommands() {
  std::fill(std::begin(State->EditorKeyTable), std::end(State->EditorKeyTable), 0);
  State->EditorCommands = CommandProcessor(State->EditorKeyTable, EditorKeyTableRoom);
  CommandProcessor& cp = State->EditorCommands;
  cp.SetControlCharsTyped(true);
  BindMouseButtons(cp, Cmd::Menu, Cmd::Click);
  BindCommandKeys(cp);
}

void ResolveScreenFileName(const std::vector<std::string>& args) {
  if (args.empty()) State->ScreenFileName.Assign(AddBackslash(CurrentDirectory()) + "*.A*");
  // Expanded and in capitals; a name with a twin that differs only in case keeps the spelling
  // that finds the file typed.
  else State->ScreenFileName.Assign(NameInCapitals(FullPath(args[0])));
}

namespace {

// Connects what the parts above the editor core ask of one another.
void ConnectHooks(EditorHooks& hooks) {
  hooks.askYesNo = AskYesNo;
  hooks.askFileName = AskFileName;
  hooks.actionMenu = ActionMenu;
  hooks.pickScreenFile = PickScreenFile;
  hooks.markArea = MarkArea;
  hooks.showNotice = ShowNotice;
}

}  // namespace

void Startup(const std::vector<std::string>& args) {
  DetectVideo();
  if (!NewDataSegment()) Halt(15);
  ConnectHooks(State->Hooks);
  State->StartAttr = OutputAttr();
  State->StartCursor = ClassifyStartCursor(CurrentCursorShape());
  LoadUserCodes();
  StartLoads();
  FillCharSetTable();
  State->CurrentSet = 1;
  State->InsertMode = false;
  State->DrawMode = 5;
  State->LastArea = Rect{1, 1, 1, 1};
  CreateEditWindow();
  SetUpEditorCommands();
  CreateStatusWindow();
  CursorShape(CursorFullBlock);
  ResolveScreenFileName(args);
  if (IsWildcard(State->ScreenFileName.View()))
    State->ScreenFileName.Assign(PickScreenFile(State->ScreenFileName.View()));
  if (FileExists(State->ScreenFileName.View())) LoadScreen(State->ScreenFileName.View());
  ShowColorSample();
  // The drawing is the named file's, whether that exists yet or not.
  const std::string_view name = State->ScreenFileName.View();
  StartEditHistory(IsWildcard(name) || NamesADirectory(name) ? std::string_view() : name);
  StartRecovery();
}

void EditorLoop() {
  bool exitFlag = false;
  do {
    ShowPosition();
    ShowToolPointer();
    SelectEditWindow();
    CommandCode code = State->EditorCommands.GetCommand(State->LastKey);
    Dispatch(code, exitFlag, State->LastKey);
    SelectEditWindow();
  } while (!exitFlag);
}

void Shutdown() {
  EndRecovery();
  StopEditHistory();
  State->StatusWindow->Select();
  EraseWindow(State->StatusWindow);
  State->EditorCommands = CommandProcessor(State->EditorKeyTable, 0);
  EraseEditWindow();
  FreeUserCodes();
  EndLoads();
  HidePointer();
  CursorShape(State->StartCursor);
  SetOutputAttr(State->StartAttr);
}

int RunEditor(const std::vector<std::string>& args) {
  // The screen is a colour one exactly when the console shows colours; every window picks its
  // colour or monochrome attributes by this.
  Video.color = Con().HasColor();
  ResetOutputState();
  try {
    Startup(args);
    EditorLoop();
    Shutdown();
  } catch (const ProgramHalt& halt) {
    KeepDrawingForRecovery();
    FreeDataSegment();
    return halt.code;
  }
  FreeDataSegment();
  return 0;
}
