#include "app/commands.h"

#include <algorithm>
#include <string>

#include "app/edit_history.h"
#include "area/area_commands.h"
#include "area/copy_move.h"
#include "editor/charsets.h"
#include "editor/colors.h"
#include "editor/command_codes.h"
#include "editor/cursor.h"
#include "editor/edited_drawing.h"
#include "editor/screen_windows.h"
#include "editor/state.h"
#include "editor/typing.h"
#include "paint/drawing_tool.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/mouse.h"
#include "popup/bbs_codes.h"
#include "popup/prompts.h"
#include "popup/screen_info_dialog.h"
#include "app/load_command.h"
#include "app/save_command.h"
#include "shell/shell.h"

namespace {

// ---- What the commands that are more than one call do ----

void Move(const CommandCall& c) { MoveCursor(c.code); }
void Type(const CommandCall& c) {
  if (KeyChar(c.key) == ' ' && PaintPixelCursor()) return;
  TypeText(std::string(1, static_cast<char>(KeyChar(c.key))));
}

// The arrows move the pixel cursor in Half blocks, else the cursor.
void MoveArrow(const CommandCall& c) {
  if (!MovePixelCursor(c.code)) MoveCursor(c.code);
}

// The left button: the drawing tool's, or a click that moves the cursor.
void Click(const CommandCall& c) {
  if (ToolTakesMouse()) UseTool(LastMouseEvent());
  else MoveCursor(c.code);
}

void ChooseDrawingTool(const CommandCall&) { DrawingToolMenu(); }
void TypeSet(const CommandCall& c) { TypeSetChar(c.code - Cmd::SetChar1 + 1); }
void SelectSet(const CommandCall& c) { SelectCharSet(c.code - Cmd::SelectSet1 + 1); }

void OpenFastMenu(const CommandCall& c) {
  // The right button is the drawing tool's; Esc drops a selection first.
  if (c.key == Key::MouseRight && ToolTakesMouse()) return UseTool(LastMouseEvent());
  if (KeyChar(c.key) == 0x1B && DropToolSelection()) return;
  if (CommandCode chosen = FastMenu(FastMenuItems())) Dispatch(chosen, c.exitFlag, c.key);
}

void ToggleInsertMode(const CommandCall&) {
  State->InsertMode = !State->InsertMode;
  ShowInsertMode();
}

// The exit prompt; a drawing with changes not saved gets its own header, and No preselected.
void ExitPrompt(const CommandCall& c) {
  c.exitFlag = DrawingChanged() ? AskYesNo("[ Exit: drawing not saved ]", false) == 1
                                : AskYesNo("[ Exit Velmor ]", true) == 1;
}

void TypeBbsCode(const CommandCall&) {
  std::string code = PickBbsCode();
  if (code.empty()) return;
  HidePointer();
  TypeText(code);
  ShowPointerIfMouse();
}

void ChooseCharSet(const CommandCall&) {
  CharSetMenu();
  ShowCharSet();
}

void ChooseDrawMode(const CommandCall&) {
  DrawModeMenu();
  ShowDrawMode();
}

void Help(const CommandCall&) { ShowHelp(HelpLines()); }

// ---- The table ----

constexpr KeyWord NoKey = 0;
constexpr CommandRow Table[] = {
    // code, count, keys, mouse, run, fast menu, help, changes the drawing
    {Cmd::Enter, 1, {0x000D}, false, Move, 0, {}, {}, true},
    {Cmd::Menu, 1, {0x001B}, false, OpenFastMenu, 0, {}, {}, true},
    {Cmd::Up, 1, {Key::Up}, false, MoveArrow, 0, {}, {13, 2, "Arrow keys", "Move cursor"}, true},
    {Cmd::Down, 1, {Key::Down}, false, MoveArrow, 0, {}, {}, true},
    {Cmd::Left, 1, {Key::Left}, false, MoveArrow, 0, {}, {}, true},
    {Cmd::Right, 1, {Key::Right}, false, MoveArrow, 0, {}, {}, true},
    {Cmd::Home, 1, {Key::Home}, false, Move, 0, {}, {9, 2, "Home", "Beginning of line"}},
    {Cmd::End, 1, {Key::End}, false, Move, 0, {}, {10, 2, "End", "End of line"}},
    {Cmd::Del, 1, {Key::Del}, false, [](const CommandCall&) { DeleteChar(); }, 0, {},
     {15, 2, "Del", "Delete character"}, true},
    {Cmd::Ins, 1, {Key::Ins}, false, ToggleInsertMode, 0, {}, {16, 2, "Ins", "Toggle insert mode"}},
    {Cmd::PgUp, 1, {Key::PgUp}, false, Move, 0, {}, {11, 2, "PgUp", "Top of screen"}},
    {Cmd::PgDn, 1, {Key::PgDn}, false, Move, 0, {}, {12, 2, "PgDn", "Bottom of screen"}},
    {Cmd::Backspace, 1, {0x0008}, false, [](const CommandCall&) { EraseLeft(); }, 0, {}, {}, true},
    {Cmd::SetChar1, 10, {Key::F(1), Key::AltDigit(1)}, false, TypeSet, 0, {}, {3, 2, "F1-F10", "Enter special character"}, true},
    {Cmd::SelectSet1, 10, {Key::AltF(1)}, false, SelectSet, 0, {}, {1, 2, "Alt F1-F10", "Select character sets"}},
    {Cmd::SelectSet1 + 10, 5, {Key::CtrlF(1)}, false, SelectSet, 0, {}, {2, 2, "Ctl F1-F5", "Select character sets"}},
    {Cmd::Save, 1, {Key::Alt('s')}, false, [](const CommandCall&) { SaveScreen(); }, 15, "   Save a screen file",
     {15, 1, "Alt-S", "Save screen area"}},
    {Cmd::Exit, 1, {Key::Alt('x')}, false, ExitPrompt, 18, "   Exit from Velmor", {18, 1, "Alt-X", "Exit"}},
    {Cmd::PickColor, 1, {Key::Alt('a')}, false, [](const CommandCall&) { ChooseColorCommand(); }, 1,
     "   Attribute Selection", {1, 1, "Alt-A", "Color/attribute select"}},
    {Cmd::TakeAttr, 1, {Key::Alt('u')}, false, [](const CommandCall&) { TakeAttrUnderCursor(); }, 0, {},
     {16, 1, "Alt-U", "Color Under cursor"}},
    {Cmd::Blink, 1, {Key::Alt('b')}, false, [](const CommandCall&) { ToggleBlink(); }, 2, "   Toggle Blinking",
     {2, 1, "Alt-B", "Blinking toggle"}},
    {Cmd::Load, 1, {Key::Alt('l')}, false, [](const CommandCall&) { LoadCommand(); }, 14, "   Load a screen file",
     {11, 1, "Alt-L", "Load screen"}, true},
    {Cmd::ClearArea, 1, {Key::Alt('z')}, false, [](const CommandCall&) { ClearArea(); }, 10,
     "   Clear area of the screen", {20, 1, "Alt-Z", "Zap/clear area"}, true},
    {Cmd::FillArea, 1, {Key::Alt('f')}, false, [](const CommandCall&) { FillAreaAttr(); }, 5,
     "   Fill area with attribute", {6, 1, "Alt-F", "Attribute Fill area"}, true},
    {Cmd::MoveArea, 1, {Key::Alt('m')}, false, [](const CommandCall&) { CopyMoveArea(true); }, 7,
     "   Move area of the screen", {12, 1, "Alt-M", "Move area"}, true},
    {Cmd::CopyArea, 1, {Key::Alt('c')}, false, [](const CommandCall&) { CopyMoveArea(false); }, 6,
     "   Copy area of the screen", {3, 1, "Alt-C", "Copy area"}, true},
    {Cmd::Reverse, 1, {Key::Alt('r')}, false, [](const CommandCall&) { ReverseAttr(); }, 4,
     "   Reverse color attribute", {14, 1, "Alt-R", "Reverse attribute"}},
    {Cmd::Shell, 1, {Key::Alt('j')}, false, [](const CommandCall&) { ShellToDos(); }, 17, "   Shell to Dos",
     {10, 1, "Alt-J", "Jump to Dos"}},
    {Cmd::BbsCode, 1, {Key::Alt('p')}, false, TypeBbsCode, 11, "   Pick BBS Screen Code",
     {13, 1, "Alt-P", "Pick Bbs Code"}, true},
    {Cmd::Intensity, 1, {Key::Alt('i')}, false, [](const CommandCall&) { ToggleIntensity(); }, 3,
     "   Toggle Intensity", {9, 1, "Alt-I", "Intensity toggle"}},
    {Cmd::CharSetMenu, 1, {Key::Alt('g')}, false, ChooseCharSet, 12, "   Get extended char set",
     {7, 1, "Alt-G", "Get extended character set"}},
    {Cmd::InsertLine, 1, {Key::Alt('v')}, false, [](const CommandCall&) { InsertLine(); }, 8,
     "   Insert a blank line", {17, 1, "Alt-V", "Insert line"}, true},
    {Cmd::DeleteLine, 1, {Key::Alt('y')}, false, [](const CommandCall&) { DeleteLine(); }, 9,
     "   Delete current line", {19, 1, "Alt-Y", "Delete line"}, true},
    {Cmd::DrawMode, 1, {Key::Alt('d')}, false, ChooseDrawMode, 0, {}, {4, 1, "Alt-D", "Drawing mode"}},
    {Cmd::FrameArea, 1, {Key::Alt('e')}, false, [](const CommandCall&) { FrameArea(); }, 13,
     "   Enclose area in box frame", {5, 1, "Alt-E", "Enclose in frame"}, true},
    {Cmd::Tab, 1, {0x0009}, false, Move},
    {Cmd::ShiftTab, 1, {Key::ShiftTab}, false, Move},
    {Cmd::Help, 1, {Key::Alt('h')}, false, Help, 16, "   Help", {8, 1, "Alt-H", "Help"}},
    // Keys beyond the original set: moving the view over a drawing taller than the window.
    {Cmd::WindowUp, 1, {Key::CtrlPgUp}, false, Move, 0, {}, {4, 2, "Ctl PgUp/Dn", "Scroll by a window"}},
    {Cmd::WindowDown, 1, {Key::CtrlPgDn}, false, Move},
    {Cmd::FirstRow, 1, {Key::CtrlHome}, false, Move, 0, {}, {5, 2, "Ctl Home", "First row of drawing"}},
    {Cmd::LastRow, 1, {Key::CtrlEnd}, false, Move, 0, {}, {6, 2, "Ctl End", "Last row of drawing"}},
    {Cmd::WheelUp, 1, {Key::WheelUp}, true, Move, 0, {}, {7, 2, "Mouse wheel", "Scroll three rows"}},
    {Cmd::WheelDown, 1, {Key::WheelDown}, true, Move},
    // The drawing's SAUCE record and its colour mode.
    {Cmd::ScreenRecord, 1, {Key::Alt('t')}, false, [](const CommandCall&) { ScreenInfoCommand(); }, 0, {},
     {8, 2, "Alt-T", "Title, author, iCE"}},
    // The undo history and the quick save.
    {Cmd::Undo, 1, {Key::AltBackspace}, false, [](const CommandCall&) { UndoCommand(); }, 0, {},
     {17, 2, "Alt-Bksp", "Undo"}, true},
    {Cmd::Redo, 1, {Key::Alt('n')}, false, [](const CommandCall&) { RedoCommand(); }, 0, {}, {18, 2, "Alt-N", "Redo"}, true},
    {Cmd::QuickSave, 1, {Key::Alt('w')}, false, [](const CommandCall&) { QuickSave(); }, 0, {},
     {19, 2, "Alt-W", "Save drawing to its file"}},
    // The mouse's drawing tools.
    {Cmd::DrawingTool, 1, {Key::Alt('o')}, false, ChooseDrawingTool, 19, "   Drawing tool",
     {14, 2, "Alt-O", "Drawing tool"}},
    // A help line for the character-set row's second keys.
    {Cmd::None, 0, {}, false, nullptr, 0, {}, {20, 2, "Alt 1-0", "Same as F1-F10"}},
    // Commands without a key of their own: typed characters and the left mouse button (bound
    // with the right one before the table).
    {Cmd::TypeChar, 1, {NoKey}, false, Type, 0, {}, {}, true},
    {Cmd::Click, 1, {NoKey}, false, Click, 0, {}, {}, true},
};

constexpr int FastMenuCount = 19;
constexpr int HelpLineCount = 20;

// The fast menu's items in their order, from the rows that have one.
constexpr std::array<FastMenuItem, FastMenuCount> MakeFastMenu() {
  std::array<FastMenuItem, FastMenuCount> items{};
  for (const CommandRow& row : Table)
    if (row.menuItem >= 1 && row.menuItem <= FastMenuCount) items[row.menuItem - 1] = {row.menuText, row.code};
  return items;
}
constexpr std::array<FastMenuItem, FastMenuCount> FastMenuTable = MakeFastMenu();

// The help window's key lines, each from the rows that name themselves on it.
constexpr std::array<HelpLine, HelpLineCount> MakeHelpLines() {
  std::array<HelpLine, HelpLineCount> lines{};
  for (const CommandRow& row : Table) {
    const HelpEntry& h = row.help;
    if (h.line < 1 || h.line > HelpLineCount) continue;
    HelpLine& line = lines[h.line - 1];
    if (h.column == 1) line.key = h.key, line.description = h.description;
    else line.secondKey = h.key, line.secondDescription = h.description;
  }
  return lines;
}
constexpr std::array<HelpLine, HelpLineCount> HelpTable = MakeHelpLines();

// Every fast-menu item and help line is given exactly once, and no two rows share a code.
constexpr bool TableIsWhole() {
  for (int i = 1; i <= FastMenuCount; ++i)
    if (std::count_if(std::begin(Table), std::end(Table), [i](const CommandRow& r) { return r.menuItem == i; }) != 1)
      return false;
  for (int i = 1; i <= HelpLineCount; ++i)
    for (int column = 1; column <= 2; ++column)
      if (std::count_if(std::begin(Table), std::end(Table), [=](const CommandRow& r) {
            return r.help.line == i && r.help.column == column;
          }) > 1)
        return false;
  for (const HelpLine& line : HelpTable)
    if (line.key.empty()) return false;
  for (const CommandRow& a : Table)
    for (const CommandRow& b : Table)
      if (&a != &b && a.code < b.code + b.count && b.code < a.code + a.count) return false;
  return true;
}
static_assert(TableIsWhole());

// The row of each command code.
constexpr std::array<std::int8_t, 256> MakeRowIndex() {
  std::array<std::int8_t, 256> index{};
  index.fill(-1);
  for (std::size_t i = 0; i < std::size(Table); ++i)
    for (int k = 0; k < Table[i].count; ++k) index[Table[i].code + k] = static_cast<std::int8_t>(i);
  return index;
}
constexpr std::array<std::int8_t, 256> RowIndex = MakeRowIndex();

}  // namespace

std::span<const CommandRow> Commands() { return Table; }

const CommandRow* CommandRowOf(CommandCode code) {
  const int i = RowIndex[code];
  return i < 0 ? nullptr : &Table[i];
}

void BindCommandKeys(CommandProcessor& cp) {
  for (const CommandRow& row : Table) {
    if (row.mouse && !MousePresent()) continue;
    for (KeyWord first : row.keys) {
      if (first == NoKey) continue;
      for (int k = 0; k < row.count; ++k)
        cp.AddCommand(static_cast<CommandCode>(row.code + k), static_cast<KeyWord>(first + (k << 8)));
    }
  }
}

std::span<const FastMenuItem> FastMenuItems() { return FastMenuTable; }
std::span<const HelpLine> HelpLines() { return HelpTable; }

namespace {
CommandWatch* watching = nullptr;
}

void WatchCommands(CommandWatch* watch) { watching = watch; }

void Dispatch(CommandCode code, bool& exitFlag, KeyWord key) {
  const CommandRow* row = CommandRowOf(code);
  if (!row || !row->run) return;
  const CommandCall call{code, key, exitFlag};
  if (watching) watching->Before(*row, call);
  row->run(call);
  if (watching) watching->After(*row, call);
}
