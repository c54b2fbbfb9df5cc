#include "app/editor_main.h"

#include <algorithm>

#include "editor/charsets.h"
#include "editor/dispatch.h"
#include "editor/screen_windows.h"
#include "editor/state.h"
#include "platform/pc/arena.h"
#include "platform/pc/console.h"
#include "platform/dos/dos_path.h"
#include "platform/pc/mouse.h"
#include "platform/base/text.h"
#include "platform/pc/video.h"
#include "popup/bbs_codes.h"
#include "popup/picker.h"
#include "platform/dos/file_helpers.h"
#include "screenfile/load.h"
#include "screenfile/screen_primitives.h"

namespace {

struct Binding {
  KeyWord key;
  CommandCode code;
};

// The editor's key bindings, in the order they are added.
constexpr Binding EditorBindings[] = {
    {0x000D, Cmd::Enter},     {0x001B, Cmd::Menu},       {Key::Up, Cmd::Up},
    {Key::Down, Cmd::Down},   {Key::Left, Cmd::Left},    {Key::Right, Cmd::Right},
    {Key::Home, Cmd::Home},   {Key::End, Cmd::End},      {Key::Del, Cmd::Del},
    {Key::Ins, Cmd::Ins},     {Key::PgUp, Cmd::PgUp},    {Key::PgDn, Cmd::PgDn},
    {0x0008, Cmd::Backspace},
};

// Alt-letter bindings after the function keys.
constexpr Binding AltBindings[] = {
    {Key::Alt('s'), Cmd::Save},        {Key::Alt('x'), Cmd::Exit},      {Key::Alt('a'), Cmd::PickColor},
    {Key::Alt('u'), Cmd::TakeAttr},    {Key::Alt('b'), Cmd::Blink},     {Key::Alt('l'), Cmd::Load},
    {Key::Alt('z'), Cmd::ClearArea},   {Key::Alt('f'), Cmd::FillArea},  {Key::Alt('m'), Cmd::MoveArea},
    {Key::Alt('c'), Cmd::CopyArea},    {Key::Alt('r'), Cmd::Reverse},   {Key::Alt('j'), Cmd::Shell},
    {Key::Alt('p'), Cmd::BbsCode},     {Key::Alt('i'), Cmd::Intensity}, {Key::Alt('g'), Cmd::CharSetMenu},
    {Key::Alt('v'), Cmd::InsertLine},  {Key::Alt('y'), Cmd::DeleteLine}, {Key::Alt('d'), Cmd::DrawMode},
    {Key::Alt('e'), Cmd::FrameArea},   {0x0009, Cmd::Tab},              {Key::ShiftTab, Cmd::ShiftTab},
    {Key::Alt('h'), Cmd::Help},
};

// The keys that move the view over a drawing taller than the window.
constexpr Binding ViewBindings[] = {
    {Key::CtrlPgUp, Cmd::WindowUp}, {Key::CtrlPgDn, Cmd::WindowDown},
    {Key::CtrlHome, Cmd::FirstRow}, {Key::CtrlEnd, Cmd::LastRow},
};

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
  for (const Binding& b : EditorBindings) cp.AddCommand(b.code, b.key);
  for (int n = 1; n <= 10; ++n) cp.AddCommand(static_cast<CommandCode>(Cmd::SetChar1 + n - 1), Key::F(n));
  for (int n = 1; n <= 10; ++n) cp.AddCommand(static_cast<CommandCode>(Cmd::SelectSet1 + n - 1), Key::AltF(n));
  for (int n = 1; n <= 5; ++n) cp.AddCommand(static_cast<CommandCode>(Cmd::SelectSet1 + 10 + n - 1), Key::CtrlF(n));
  for (const Binding& b : AltBindings) cp.AddCommand(b.code, b.key);
  for (const Binding& b : ViewBindings) cp.AddCommand(b.code, b.key);
  if (MousePresent()) {
    cp.AddCommand(Cmd::WheelUp, Key::WheelUp);
    cp.AddCommand(Cmd::WheelDown, Key::WheelDown);
  }
}

void ResolveScreenFileName(const std::vector<std::string>& args) {
  if (args.empty()) State->ScreenFileName.Assign(AddBackslash(CurrentDirectory()) + "*.A*");
  else State->ScreenFileName.Assign(FExpand(args[0]));
}

void Startup(const std::vector<std::string>& args) {
  DetectVideo();
  if (!NewDataSegment()) Halt(15);
  State->StartAttr = OutputAttr();
  State->StartCursor = ClassifyStartCursor(CurrentCursorShape());
  LoadUserCodes();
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
}

void EditorLoop() {
  bool exitFlag = false;
  do {
    ShowPosition();
    SelectEditWindow();
    CommandCode code = State->EditorCommands.GetCommand(State->LastKey);
    Dispatch(code, exitFlag, State->LastKey);
    SelectEditWindow();
  } while (!exitFlag);
}

void Shutdown() {
  State->StatusWindow->Select();
  EraseWindow(State->StatusWindow);
  State->EditorCommands = CommandProcessor(State->EditorKeyTable, 0);
  EraseEditWindow();
  FreeUserCodes();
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
    FreeDataSegment();
    return halt.code;
  }
  FreeDataSegment();
  return 0;
}
