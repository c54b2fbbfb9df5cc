#include "app/editor_main.h"

#include <algorithm>

#include "editor/charsets.h"
#include "app/commands.h"
#include "app/edit_history.h"
#include "app/key_map.h"
#include "app/recovery.h"
#include "editor/command_codes.h"
#include "editor/screen_windows.h"
#include "editor/drawing_tools.h"
#include "editor/editor_context.h"
#include "dialog/prompts.h"
#include "platform/pc/arena.h"
#include "platform/pc/console.h"
#include "platform/dos/dos_names.h"
#include "platform/dos/dos_path.h"
#include "platform/pc/mouse.h"
#include "platform/base/text.h"
#include "platform/pc/video.h"
#include "popup/bbs_codes.h"
#include "popup/picker.h"
#include "platform/dos/file_helpers.h"
#include "app/load_command.h"
#include "app/unshown_keys.h"
#include "screenfile/screen_primitives.h"

namespace {

constexpr std::string_view KeyMapHeader = "[ Key map ]";

// The class of a cursor shape found at start: a hidden cursor counts as the normal one.
std::uint8_t ClassifyStartCursor(std::uint8_t shape) {
  return shape == CursorHalfBlock || shape == CursorFullBlock ? shape : static_cast<std::uint8_t>(CursorUnderline);
}

}  // namespace

bool EditorRun::Begin() {
  End();
  drawing_ = std::make_unique<EditedDrawing>();
  session_ = ArenaNew<EditorSession>(*drawing_);
  if (!session_) drawing_.reset();
  return session_ != nullptr;
}

bool EditorRun::SessionInArena() const {
  const auto* at = reinterpret_cast<const std::uint8_t*>(session_);
  return session_ && ArenaBase() && at >= ArenaBase() && at < ArenaBase() + ArenaSize();
}

void EditorRun::End() {
  // The screen's update draws the view of this run's drawing: it goes with it.
  if (drawing_) SetScreenUpdate(nullptr);
  if (SessionInArena()) ArenaDelete(session_);
  session_ = nullptr;
  if (drawing_) ForgetDrawing(*drawing_);
  drawing_.reset();
}

void EditorRun::Abandon() {
  session_ = nullptr;
  End();
}

void SetUpEditorCommands(EditorContext& ed) {
  std::fill(std::begin(ed.EditorKeyTable), std::end(ed.EditorKeyTable), 0);
  ed.EditorCommands = CommandProcessor(ed.EditorKeyTable, EditorKeyTableRoom);
  CommandProcessor& cp = ed.EditorCommands;
  cp.SetControlCharsTyped(true);
  BindMouseButtons(cp, Cmd::Menu, Cmd::Click);
  BindCommandKeys(cp);
}

void ResolveScreenFileName(EditorContext& ed, const std::vector<std::string>& args) {
  if (args.empty()) ed.ScreenFileName.Assign(AddBackslash(CurrentDirectory()) + "*.A*");
  // Expanded, and spelled as typed: an existing file is found without regard to case, the exact
  // spelling winning over a twin that differs only in case; a new file gets the name as typed.
  else ed.ScreenFileName.Assign(FullPath(args[0]));
}

void Startup(EditorRun& run, const std::vector<std::string>& args) {
  DetectVideo();
  if (!run.Begin()) Halt(15);
  EditorSession& session = *run.Session();
  EditorContext& ed = session.editor;
  ed.StartAttr = OutputAttr();
  ed.StartCursor = ClassifyStartCursor(CurrentCursorShape());
  LoadUserCodes(session.userCodes);
  StartLoads(session.loads);
  FillCharSetTable(ed);
  ed.CurrentSet = 1;
  ed.InsertMode = false;
  ed.DrawMode = 5;
  ed.LastArea = Rect{1, 1, 1, 1};
  CreateEditWindow(ed);
  SetUpEditorCommands(ed);
  // The keys marking rebinds while it runs hold their places first, so a full key map never
  // takes their room.
  for (KeyWord typed : {Key::Typed(' '), Key::Typed('l'), Key::Typed('L')})
    ed.EditorCommands.AddCommand(Cmd::TypeChar, typed);
  KeyMap keys = ReadKeyMap(KeyMapPath());
  ApplyKeyMap(keys, ed.EditorCommands);
  CreateStatusWindow(ed);
  CursorShape(CursorFullBlock);
  if (const std::string notice = KeyMapNotice(keys); !notice.empty()) ShowNotice(notice, KeyMapHeader);
  ResolveScreenFileName(ed, args);
  if (IsWildcard(ed.ScreenFileName.View()))
    ed.ScreenFileName.Assign(PickScreenFile(ed.ScreenFileName.View()));
  if (FileExists(ed.ScreenFileName.View()) || StartLoadFails(ed.ScreenFileName.View()))
    LoadScreen(ed, session.loads, ed.ScreenFileName.View());
  ShowColorSample(ed);
  // The drawing is the named file's, whether that exists yet or not, spelled as on the disk.
  const std::string_view name = ed.ScreenFileName.View();
  StartEditHistory(session, IsWildcard(name) || NamesADirectory(name) ? std::string() : SpelledAsFound(name));
  StartRecovery(ed);
}

void EditorLoop(EditorSession& session) {
  EditorContext& ed = session.editor;
  bool exitFlag = false;
  std::size_t unshown = 0;  // characters without a CP437 form since the last notice
  do {
    ShowPosition(ed);
    ShowToolPointer(ed);
    SelectEditWindow(ed);
    CommandCode code = ed.EditorCommands.GetCommand(ed.LastKey);
    Dispatch(session, code, exitFlag, ed.LastKey);
    if (!exitFlag) NoteUnshownKeys(unshown);
    SelectEditWindow(ed);
  } while (!exitFlag);
}

void Shutdown(EditorSession& session) {
  EditorContext& ed = session.editor;
  EndRecovery();
  StopEditHistory(session);
  ed.StatusWindow->Select();
  EraseWindow(ed.StatusWindow);
  ed.EditorCommands = CommandProcessor(ed.EditorKeyTable, 0);
  EraseEditWindow(ed);
  FreeUserCodes(session.userCodes);
  EndLoads(session.loads);
  HidePointer();
  CursorShape(ed.StartCursor);
  SetOutputAttr(ed.StartAttr);
}

int RunEditor(const std::vector<std::string>& args, EditorRun& run) {
  // The screen is a colour one exactly when the console shows colours; every window picks its
  // colour or monochrome attributes by this.
  Video.color = Con().HasColor();
  ResetOutputState();
  try {
    Startup(run, args);
    EditorLoop(*run.Session());
    Shutdown(*run.Session());
  } catch (const ProgramHalt& halt) {
    KeepDrawingForRecovery();
    run.Abandon();
    return halt.code;
  }
  run.End();
  return 0;
}

int RunEditor(const std::vector<std::string>& args) {
  EditorRun run;
  return RunEditor(args, run);
}
