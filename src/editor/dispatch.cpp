/*
 * Carries out the editor's commands on the drawing in State's view. Dispatch offers a code to
 * MoveCursor first; that handles Enter, calls the line drawing for an arrow and leaves the plain
 * movement to StepCursor. A code they do not take is matched against the two character-set ranges
 * and then the switch. A command picked from the menu goes through Dispatch again, so it follows
 * the same path as one from a key.
 */
#include "editor/dispatch.h"

#include <string>

#include "area/area_commands.h"
#include "area/copy_move.h"
#include "editor/charsets.h"
#include "editor/colors.h"
#include "editor/help.h"
#include "editor/line_drawing.h"
#include "editor/screen_windows.h"
#include "editor/state.h"
#include "editor/typing.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/mouse.h"
#include "popup/bbs_codes.h"
#include "popup/menus.h"
#include "popup/prompts.h"
#include "screenfile/load.h"
#include "screenfile/save.h"
#include "shell/shell.h"

namespace {

constexpr int LastCol = DrawingCols;
// Rows the view moves for one notch of the mouse wheel.
constexpr int WheelRows = 3;

// The line-drawing direction of an arrow command.
bool ArrowDirection(CommandCode code, Direction& d) {
  switch (code) {
    case Cmd::Left: d = Direction::Left; return true;
    case Cmd::Right: d = Direction::Right; return true;
    case Cmd::Up: d = Direction::Up; return true;
    case Cmd::Down: d = Direction::Down; return true;
    // d is not set here, so it may be read only after a true result.
    default: return false;
  }
}

void ToggleInsertMode() {
  State->InsertMode = !State->InsertMode;
  ShowInsertMode();
}

// Overwrites the flag with each answer: only 1, Yes, makes it true.
void ExitPrompt(bool& exitFlag) { exitFlag = AskYesNo("[ Exit Velmor ]", true) == 1; }

void TypeBbsCode() {
  std::string code = PickBbsCode();
  if (code.empty()) return;
  HidePointer();
  TypeText(code);
  ShowPointerIfMouse();
}

}  // namespace

// Adding 8 and clearing the low three bits moves on even from a stop: 1 gives 8, 8 gives 16, 71
// gives 72. At 79 the cursor stays where it is.
int NextTabStop(int x) { return x < 72 ? (x + 8) & ~7 : 79; }

// Taking 1 off first leaves the stop the cursor stands on: 17 gives 16, 16 gives 8.
int PreviousTabStop(int x) { return x > 8 ? (x - 1) & ~7 : 1; }

bool StepCursor(CommandCode code, int x, int y) {
  DocumentView& view = State->View;
  const int lastRow = view.Doc().Rows();
  switch (code) {
    case Cmd::Home: view.GotoCell(1, y); break;
    case Cmd::End: view.GotoCell(LastCol, y); break;
    case Cmd::PgUp: view.GotoCell(x, view.Top()); break;
    case Cmd::PgDn: view.GotoCell(x, view.Bottom()); break;
    // Left and Right wrap round within the same row, while Up and Down stop at the first and last
    // rows.
    case Cmd::Left: view.GotoCell(x == 1 ? LastCol : x - 1, y); break;
    case Cmd::Right: view.GotoCell(x == LastCol ? 1 : x + 1, y); break;
    case Cmd::Up: view.GotoCell(x, y == 1 ? 1 : y - 1); break;
    case Cmd::Down: view.GotoCell(x, y == lastRow ? lastRow : y + 1); break;
    case Cmd::Tab: view.GotoCell(NextTabStop(x), y); break;
    case Cmd::ShiftTab: view.GotoCell(PreviousTabStop(x), y); break;
    case Cmd::Click: {
      int cx = 0, cy = 0;
      // A click outside the drawing leaves the cursor alone but still counts as handled.
      if (view.CellAt(PointerX(), PointerY(), cx, cy)) view.GotoCell(cx, cy);
      break;
    }
    case Cmd::WheelUp: view.ScrollBy(-WheelRows); break;
    case Cmd::WheelDown: view.ScrollBy(WheelRows); break;
    case Cmd::WindowUp: view.ScrollBy(-view.Height()); break;
    case Cmd::WindowDown: view.ScrollBy(view.Height()); break;
    case Cmd::FirstRow: view.GotoCell(x, 1); break;
    case Cmd::LastRow: view.GotoCell(x, lastRow); break;
    default: return false;
  }
  return true;
}

bool MoveCursor(CommandCode code) {
  DocumentView& view = State->View;
  const int x = view.CursorX(), y = view.CursorY();
  if (code == Cmd::Enter) {
    // A line end typed in a paste goes on below the drawing's last row, so no pasted line is
    // written over another; one typed at the keyboard stays on the last row.
    if (y == view.Doc().Rows() && LastKeyPasted()) view.Write("\r\n", CurrentAttr());
    else view.GotoCell(1, y < view.Doc().Rows() ? y + 1 : y);
    return true;
  }
  // DrawStep runs before the move and gets the old cell. StepCursor gets the same x and y, read
  // above, so the move starts from that cell whatever DrawStep does to the cursor.
  if (Direction d; ArrowDirection(code, d)) DrawStep(x, y, d);
  return StepCursor(code, x, y);
}

void Dispatch(CommandCode code, bool& exitFlag, KeyWord key) {
  if (MoveCursor(code)) return;
  // The ranges turn into numbers from 1: 211 to 220 give characters 1 to 10, and 221 to 235 below
  // give sets 1 to 15.
  if (code >= Cmd::SetChar1 && code <= Cmd::SetChar10) return TypeSetChar(code - 210);
  if (code >= Cmd::SelectSet1 && code <= Cmd::SelectSet15) return SelectCharSet(code - 220);
  switch (code) {
    case Cmd::TypeChar: TypeText(std::string(1, static_cast<char>(KeyChar(key)))); break;
    case Cmd::Menu:
      // A choice of 0 (Cmd::None) does nothing. exitFlag is passed on so that an Exit chosen here
      // still reaches the caller.
      if (CommandCode chosen = FastMenu()) Dispatch(chosen, exitFlag, key);
      break;
    case Cmd::Backspace: EraseLeft(); break;
    case Cmd::Del: DeleteChar(); break;
    case Cmd::Ins: ToggleInsertMode(); break;
    case Cmd::Help: ShowHelp(); break;
    case Cmd::Exit: ExitPrompt(exitFlag); break;
    case Cmd::Save: SaveScreen(); break;
    case Cmd::PickColor: ChooseColorCommand(); break;
    case Cmd::TakeAttr: TakeAttrUnderCursor(); break;
    case Cmd::Blink: ToggleBlink(); break;
    case Cmd::Load: LoadCommand(); break;
    case Cmd::ClearArea: ClearArea(); break;
    case Cmd::FillArea: FillAreaAttr(); break;
    case Cmd::MoveArea: CopyMoveArea(true); break;
    case Cmd::CopyArea: CopyMoveArea(false); break;
    case Cmd::Reverse: ReverseAttr(); break;
    case Cmd::Shell: ShellToDos(); break;
    case Cmd::BbsCode: TypeBbsCode(); break;
    case Cmd::Intensity: ToggleIntensity(); break;
    case Cmd::CharSetMenu: ChooseCharSet(); break;
    case Cmd::InsertLine: InsertLine(); break;
    case Cmd::DeleteLine: DeleteLine(); break;
    case Cmd::DrawMode: DrawModeCommand(); break;
    case Cmd::FrameArea: FrameArea(); break;
    default: break;
  }
}
