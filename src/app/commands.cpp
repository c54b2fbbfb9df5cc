/*
 * Binds keys to commands and runs them, both from one constant table. A row ties a command code,
 * or a run of codes, to its keys, its function, its fast-menu item and its help line. The menu,
 * the help lines and an index from code to row are derived from the table at compile time, and a
 * static_assert stops the build when the rows don't fit together. At run time BindTableKeys
 * registers the keys, and Dispatch finds a code's row and calls its function between the session
 * watch's two calls. The fast menu sends its choice back through Dispatch.
 */
#include "app/commands.h"

#include <algorithm>
#include <string>

#include "app/edit_history.h"
#include "app/editor_session.h"
#include "area/area_commands.h"
#include "area/copy_move.h"
#include "editor/charsets.h"
#include "editor/colors.h"
#include "editor/command_codes.h"
#include "editor/cursor.h"
#include "editor/edited_drawing.h"
#include "editor/screen_windows.h"
#include "editor/editor_context.h"
#include "editor/typing.h"
#include "paint/drawing_tool.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/mouse.h"
#include "popup/bbs_codes.h"
#include "dialog/prompts.h"
#include "editor/help.h"
#include "popup/screen_info_dialog.h"
#include "app/load_command.h"
#include "app/save_command.h"
#include "shell/shell.h"

namespace {

// ---- What the commands that are more than one call do ----

void Move(const CommandCall& c) { MoveCursor(c.ed, c.code); }
// A space goes to PaintPixelCursor first and is typed only when that returns false. Other
// characters go straight to TypeText, as a string of one character.
void Type(const CommandCall& c) {
  if (KeyChar(c.key) == ' ' && PaintPixelCursor(c.ed)) return;
  TypeText(c.ed, std::string(1, static_cast<char>(KeyChar(c.key))));
}

// The arrows move the pixel cursor in Half blocks, else the cursor.
void MoveArrow(const CommandCall& c) {
  if (!MovePixelCursor(c.ed, c.code)) MoveCursor(c.ed, c.code);
}

// The left button: the drawing tool's, or a click that moves the cursor.
void Click(const CommandCall& c) {
  // The call carries a key word but no position, so the tool is given the last mouse event
  // instead.
  if (ToolTakesMouse(c.ed)) UseTool(c.ed, LastMouseEvent());
  else MoveCursor(c.ed, c.code);
}

void ChooseDrawingTool(const CommandCall& c) { DrawingToolMenu(c.ed); }
// Turns the code back into a number from 1: SetChar1 + 2 gives 3. This relies on the ten codes
// being consecutive, as the row's count of 10 also assumes.
void TypeSet(const CommandCall& c) { TypeSetChar(c.ed, c.code - Cmd::SetChar1 + 1); }
// Serves two rows of the table. Both subtract SelectSet1, so the second row, which starts at
// SelectSet1 + 10, carries on with set 11 and ends at 15.
void SelectSet(const CommandCall& c) { SelectCharSet(c.ed, c.code - Cmd::SelectSet1 + 1); }

// Tries three things in order, and the first that applies ends the command: the right button for a
// tool that takes the mouse, Esc dropping the tool's selection, then the menu. An Esc that drops a
// selection therefore opens no menu.
void OpenFastMenu(const CommandCall& c) {
  // The right button is the drawing tool's; Esc drops a selection first.
  if (c.key == Key::MouseRight && ToolTakesMouse(c.ed)) return UseTool(c.ed, LastMouseEvent());
  if (KeyChar(c.key) == 0x1B && DropToolSelection(c.ed)) return;
  // A choice of 0 runs nothing. Another code goes through Dispatch, so the session's watch sees
  // the chosen command nested inside Cmd::Menu's own Before and After. The key passed on is the
  // one that opened the menu; the functions that read the key, Type and OpenFastMenu, belong to
  // rows without a menu item. The exit flag is passed through so that Exit works from the menu
  // too.
  if (CommandCode chosen = FastMenu(FastMenuItems())) Dispatch(c.session, chosen, c.exitFlag, c.key);
}

void ToggleInsertMode(const CommandCall& c) {
  c.ed.InsertMode = !c.ed.InsertMode;
  ShowInsertMode(c.ed);
}

// The exit prompt; a drawing with changes not saved gets its own header, and No preselected.
void ExitPrompt(const CommandCall& c) {
  // The flag is written on either answer: only a result of 1 sets it, and anything else clears it.
  c.exitFlag = DrawingChanged(*c.ed.Edited) ? AskYesNo("[ Exit: drawing not saved ]", false) == 1
                                            : AskYesNo("[ Exit Velmor ]", true) == 1;
}

// An empty code means there is nothing to type, and the command ends there. The HiddenPointer is
// made after the pick, so its scope covers the typing but not the list.
void TypeBbsCode(const CommandCall& c) {
  std::string code = PickBbsCode(c.session.userCodes);
  if (code.empty()) return;
  HiddenPointer hidden;
  TypeText(c.ed, code);
}

// What the menu did is not looked at, so the character set is shown again even when it is
// unchanged.
void ChooseCharSet(const CommandCall& c) {
  CharSetMenu(c.ed);
  ShowCharSet(c.ed);
}

void ChooseDrawMode(const CommandCall& c) {
  DrawModeMenu(c.ed);
  ShowDrawMode(c.ed);
}

void Help(const CommandCall& c) { ShowHelp(c.ed, HelpLines()); }

// ---- The table ----

constexpr KeyWord NoKey = 0;
// With a count above 1, a row covers consecutive codes, and its keys are those of the first code;
// BindTableKeys works out the rest. The help entry gives line, column, key and description, and
// lines and menu items are numbered from 1. Row order matters for neither, since both are placed
// by number. A new row needs a code range of its own, and a new menu item must take the next free
// number, or TableIsWhole fails.
constexpr CommandRow Table[] = {
    {.code = Cmd::Enter, .keys = {0x000D}, .run = Move},
    {.code = Cmd::Menu, .keys = {0x001B}, .run = OpenFastMenu, .help = {6, 2, "Esc", "Fast menu (right button)"}},
    {.code = Cmd::Up, .keys = {Key::Up}, .run = MoveArrow, .help = {13, 2, "Arrow keys", "Move cursor"}},
    {.code = Cmd::Down, .keys = {Key::Down}, .run = MoveArrow},
    {.code = Cmd::Left, .keys = {Key::Left}, .run = MoveArrow},
    {.code = Cmd::Right, .keys = {Key::Right}, .run = MoveArrow},
    {.code = Cmd::Home, .keys = {Key::Home}, .run = Move, .help = {9, 2, "Home", "Beginning of line"}},
    {.code = Cmd::End, .keys = {Key::End}, .run = Move, .help = {10, 2, "End", "End of line"}},
    {.code = Cmd::Del, .keys = {Key::Del}, .run = [](const CommandCall& c) { DeleteChar(c.ed); },
     .help = {15, 2, "Del", "Delete character"}},
    {.code = Cmd::Ins, .keys = {Key::Ins}, .run = ToggleInsertMode, .help = {16, 2, "Ins", "Toggle insert mode"}},
    {.code = Cmd::PgUp, .keys = {Key::PgUp}, .run = Move, .help = {11, 2, "PgUp", "Top of screen"}},
    {.code = Cmd::PgDn, .keys = {Key::PgDn}, .run = Move, .help = {12, 2, "PgDn", "Bottom of screen"}},
    {.code = Cmd::Backspace, .keys = {0x0008}, .run = [](const CommandCall& c) { EraseLeft(c.ed); }},
    {.code = Cmd::SetChar1, .count = 10, .keys = {Key::F(1), Key::AltDigit(1)}, .run = TypeSet,
     .help = {3, 2, "F1-F10", "Special char (Alt 1-0)"}},
    {.code = Cmd::SelectSet1, .count = 10, .keys = {Key::AltF(1)}, .run = SelectSet,
     .help = {1, 2, "Alt F1-F10", "Select character sets"}},
    {.code = Cmd::SelectSet1 + 10, .count = 5, .keys = {Key::CtrlF(1)}, .run = SelectSet,
     .help = {2, 2, "Ctl F1-F5", "Select character sets"}},
    {.code = Cmd::Save, .keys = {Key::Alt('s')}, .run = [](const CommandCall& c) { SaveScreen(c.ed); },
     .menuItem = 15, .menuText = "   Save a screen file", .help = {15, 1, "Alt-S", "Save screen area"}},
    {.code = Cmd::Exit, .keys = {Key::Alt('x')}, .run = ExitPrompt,
     .menuItem = 18, .menuText = "   Exit from Velmor", .help = {18, 1, "Alt-X", "Exit"}},
    {.code = Cmd::PickColor, .keys = {Key::Alt('a')}, .run = [](const CommandCall& c) { ChooseColorCommand(c.ed); },
     .menuItem = 1, .menuText = "   Attribute Selection", .help = {1, 1, "Alt-A", "Color/attribute select"}},
    {.code = Cmd::TakeAttr, .keys = {Key::Alt('u')}, .run = [](const CommandCall& c) { TakeAttrUnderCursor(c.ed); },
     .help = {16, 1, "Alt-U", "Color Under cursor"}},
    {.code = Cmd::Blink, .keys = {Key::Alt('b')}, .run = [](const CommandCall& c) { ToggleBlink(c.ed); },
     .menuItem = 2, .menuText = "   Toggle Blinking", .help = {2, 1, "Alt-B", "Blinking toggle"}},
    {.code = Cmd::Load, .keys = {Key::Alt('l')}, .run = [](const CommandCall& c) { LoadCommand(c.ed, c.session.loads); },
     .menuItem = 14, .menuText = "   Load a screen file", .help = {11, 1, "Alt-L", "Load screen"}},
    {.code = Cmd::ClearArea, .keys = {Key::Alt('z')}, .run = [](const CommandCall& c) { ClearArea(c.ed); },
     .menuItem = 10, .menuText = "   Clear area of the screen", .help = {20, 1, "Alt-Z", "Zap/clear area"}},
    {.code = Cmd::FillArea, .keys = {Key::Alt('f')}, .run = [](const CommandCall& c) { FillAreaAttr(c.ed); },
     .menuItem = 5, .menuText = "   Fill area with attribute", .help = {6, 1, "Alt-F", "Attribute Fill area"}},
    {.code = Cmd::MoveArea, .keys = {Key::Alt('m')}, .run = [](const CommandCall& c) { CopyMoveArea(c.ed, true); },
     .menuItem = 7, .menuText = "   Move area of the screen", .help = {12, 1, "Alt-M", "Move area"}},
    {.code = Cmd::CopyArea, .keys = {Key::Alt('c')}, .run = [](const CommandCall& c) { CopyMoveArea(c.ed, false); },
     .menuItem = 6, .menuText = "   Copy area of the screen", .help = {3, 1, "Alt-C", "Copy area"}},
    {.code = Cmd::Reverse, .keys = {Key::Alt('r')}, .run = [](const CommandCall& c) { ReverseAttr(c.ed); },
     .menuItem = 4, .menuText = "   Reverse color attribute", .help = {14, 1, "Alt-R", "Reverse attribute"}},
    {.code = Cmd::Shell, .keys = {Key::Alt('j')}, .run = [](const CommandCall& c) { ShellToDos(c.ed); },
     .menuItem = 17, .menuText = "   Shell to Dos", .help = {10, 1, "Alt-J", "Jump to Dos"}},
    {.code = Cmd::BbsCode, .keys = {Key::Alt('p')}, .run = TypeBbsCode,
     .menuItem = 11, .menuText = "   Pick BBS Screen Code", .help = {13, 1, "Alt-P", "Pick Bbs Code"}},
    {.code = Cmd::Intensity, .keys = {Key::Alt('i')}, .run = [](const CommandCall& c) { ToggleIntensity(c.ed); },
     .menuItem = 3, .menuText = "   Toggle Intensity", .help = {9, 1, "Alt-I", "Intensity toggle"}},
    {.code = Cmd::CharSetMenu, .keys = {Key::Alt('g')}, .run = ChooseCharSet,
     .menuItem = 12, .menuText = "   Get extended char set", .help = {7, 1, "Alt-G", "Get extended character set"}},
    {.code = Cmd::InsertLine, .keys = {Key::Alt('v')}, .run = [](const CommandCall& c) { InsertLine(c.ed); },
     .menuItem = 8, .menuText = "   Insert a blank line", .help = {17, 1, "Alt-V", "Insert line"}},
    {.code = Cmd::DeleteLine, .keys = {Key::Alt('y')}, .run = [](const CommandCall& c) { DeleteLine(c.ed); },
     .menuItem = 9, .menuText = "   Delete current line", .help = {19, 1, "Alt-Y", "Delete line"}},
    {.code = Cmd::DrawMode, .keys = {Key::Alt('d')}, .run = ChooseDrawMode, .help = {4, 1, "Alt-D", "Drawing mode"}},
    {.code = Cmd::FrameArea, .keys = {Key::Alt('e')}, .run = [](const CommandCall& c) { FrameArea(c.ed); },
     .menuItem = 13, .menuText = "   Enclose area in box frame", .help = {5, 1, "Alt-E", "Enclose in frame"}},
    {.code = Cmd::Tab, .keys = {0x0009}, .run = Move, .help = {19, 2, "Tab/Sh-Tab", "Next/previous tab stop"}},
    {.code = Cmd::ShiftTab, .keys = {Key::ShiftTab}, .run = Move},
    {.code = Cmd::Help, .keys = {Key::Alt('h')}, .run = Help,
     .menuItem = 16, .menuText = "   Help", .help = {8, 1, "Alt-H", "Help"}},
    // Keys beyond the original set: moving the view over a drawing taller than the window.
    {.code = Cmd::WindowUp, .keys = {Key::CtrlPgUp}, .run = Move,
     .help = {4, 2, "Ctl PgUp/Dn", "Scroll by a window"}},
    {.code = Cmd::WindowDown, .keys = {Key::CtrlPgDn}, .run = Move},
    {.code = Cmd::FirstRow, .keys = {Key::CtrlHome}, .run = Move, .help = {5, 2, "Ctl Home", "First row; Ctl End: last"}},
    {.code = Cmd::LastRow, .keys = {Key::CtrlEnd}, .run = Move},
    {.code = Cmd::WheelUp, .keys = {Key::WheelUp}, .mouse = true, .run = Move,
     .help = {7, 2, "Mouse", "Left moves, wheel scrolls"}},
    {.code = Cmd::WheelDown, .keys = {Key::WheelDown}, .mouse = true, .run = Move},
    {.code = Cmd::WheelLeft, .keys = {Key::WheelLeft}, .mouse = true, .run = Move},
    {.code = Cmd::WheelRight, .keys = {Key::WheelRight}, .mouse = true, .run = Move},
    // The drawing's SAUCE record and its colour mode.
    {.code = Cmd::ScreenRecord, .keys = {Key::Alt('t')}, .run = [](const CommandCall& c) { ScreenInfoCommand(c.ed); },
     .menuItem = 22, .menuText = "   Title and record", .help = {8, 2, "Alt-T", "Title, author, iCE"}},
    // The undo history and the quick save.
    {.code = Cmd::Undo, .keys = {Key::AltBackspace}, .run = [](const CommandCall& c) { UndoCommand(c.ed); },
     .menuItem = 19, .menuText = "   Undo", .help = {17, 2, "Alt-Bksp/N", "Undo / redo"}},
    {.code = Cmd::Redo, .keys = {Key::Alt('n')}, .run = [](const CommandCall& c) { RedoCommand(c.ed); },
     .menuItem = 20, .menuText = "   Redo"},
    {.code = Cmd::QuickSave, .keys = {Key::Alt('w')}, .run = [](const CommandCall& c) { QuickSave(c.ed); },
     .menuItem = 21, .menuText = "   Save the whole drawing", .help = {18, 2, "Alt-W", "Save drawing to its file"}},
    // The mouse's drawing tools.
    {.code = Cmd::DrawingTool, .keys = {Key::Alt('o')}, .run = ChooseDrawingTool, .menuItem = 23,
     .menuText = "   Drawing tool", .help = {14, 2, "Alt-O", "Drawing tool"}},
    // Help lines for what has no key of its own: how an area is marked.
    {.code = Cmd::None, .count = 0, .help = {20, 2, "Marking", "Enter, move, Enter; Esc"}},
    // Commands without a key of their own: typed characters and the left mouse button (bound
    // with the right one before the table).
    {.code = Cmd::TypeChar, .keys = {NoKey}, .run = Type},
    {.code = Cmd::Click, .keys = {NoKey}, .run = Click},
};

// The fast menu holds as many items as the rows give it: the original's eighteen, then the
// commands added since.
constexpr int MakeFastMenuCount() {
  // The highest item number in the table, 23 from Cmd::DrawingTool, sets the size of the menu, so
  // adding item 24 makes the array grow by itself.
  int count = 0;
  for (const CommandRow& row : Table) count = std::max(count, row.menuItem);
  return count;
}
constexpr int FastMenuCount = MakeFastMenuCount();
constexpr int HelpLineCount = 20;
// A second key and its description fit before the help window's last column (a text that reached
// it would wrap and push the lines down).
constexpr std::size_t SecondKeyWidth = 11, SecondTextWidth = 25;

// The fast menu's items in their order, from the rows that have one.
constexpr std::array<FastMenuItem, FastMenuCount> MakeFastMenu() {
  // An item is stored at its number less one, whatever the order of the rows: Save comes well
  // before PickColor in the table, yet goes to index 14 and PickColor to index 0.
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
    // Rows without a place in the help window are skipped here, which also keeps the index below
    // within the array.
    if (h.line < 1 || h.line > HelpLineCount) continue;
    HelpLine& line = lines[h.line - 1];
    // The comma joins both assignments into one statement, so the if and else each govern a key
    // with its description. Two rows can meet on one line: Alt-S at {15, 1} fills the left half of
    // lines[14] and Del at {15, 2} the right half.
    if (h.column == 1) line.key = h.key, line.description = h.description;
    else line.secondKey = h.key, line.secondDescription = h.description;
  }
  return lines;
}
constexpr std::array<HelpLine, HelpLineCount> HelpTable = MakeHelpLines();

// Every fast-menu item and help line is given exactly once, and no two rows share a code.
constexpr bool TableIsWhole() {
  // A number left out would leave an empty item in the menu, and a number used twice would let the
  // later row overwrite the earlier one.
  for (int i = 1; i <= FastMenuCount; ++i)
    if (std::count_if(std::begin(Table), std::end(Table), [i](const CommandRow& r) { return r.menuItem == i; }) != 1)
      return false;
  for (int i = 1; i <= HelpLineCount; ++i)
    for (int column = 1; column <= 2; ++column)
      if (std::count_if(std::begin(Table), std::end(Table), [=](const CommandRow& r) {
            // Half a line may be claimed at most once, as a second row would overwrite the first.
            // Zero passes here; the empty key test below then makes the left half compulsory,
            // while the right half may stay blank.
            return r.help.line == i && r.help.column == column;
          }) > 1)
        return false;
  // The widths are checked on the right half only, and some texts already fill them: "Ctl PgUp/Dn"
  // has 11 characters and "Left moves, wheel scrolls" has 25.
  for (const HelpLine& line : HelpTable)
    if (line.key.empty() || line.secondKey.size() > SecondKeyWidth || line.secondDescription.size() > SecondTextWidth)
      return false;
  // Two ranges overlap when each starts before the other ends. The end is exclusive, so SelectSet1
  // with count 10 and SelectSet1 + 10 with count 5 touch but pass. An overlap would make one row
  // take over the other's codes in RowIndex.
  for (const CommandRow& a : Table)
    for (const CommandRow& b : Table)
      if (&a != &b && a.code < b.code + b.count && b.code < a.code + a.count) return false;
  return true;
}
static_assert(TableIsWhole());

// The row of each command code.
constexpr std::array<std::int8_t, 256> MakeRowIndex() {
  // The array starts out as zeros, and 0 is the row of Cmd::Enter, so without the fill a code that
  // no row covers would run that command. The entries are std::int8_t, which limits the table to
  // row numbers up to 127. The "Marking" row has count 0 and so enters no code.
  std::array<std::int8_t, 256> index{};
  index.fill(-1);
  for (std::size_t i = 0; i < std::size(Table); ++i)
    for (int k = 0; k < Table[i].count; ++k) index[Table[i].code + k] = static_cast<std::int8_t>(i);
  return index;
}
constexpr std::array<std::int8_t, 256> RowIndex = MakeRowIndex();

}  // namespace

std::span<const CommandRow> Commands() { return Table; }

// The code is used directly as an index and must be below 256. The result is nullptr for a code
// without a row; otherwise it points into the constant table and stays valid for the whole run.
const CommandRow* CommandRowOf(CommandCode code) {
  const int i = RowIndex[code];
  return i < 0 ? nullptr : &Table[i];
}

void BindCommandKeys(CommandProcessor& cp) { BindTableKeys(cp, MousePresent()); }

// Takes the presence of a mouse as an argument, where BindCommandKeys asks for it. Without one,
// only the rows marked .mouse, those of the wheel, are left out.
void BindTableKeys(CommandProcessor& cp, bool mouse) {
  for (const CommandRow& row : Table) {
    if (row.mouse && !mouse) continue;
    for (KeyWord first : row.keys) {
      // TypeChar and Click have NoKey as their key. Binding it would tie key word 0 to them.
      if (first == NoKey) continue;
      // The key word's high byte goes up by one with the code, so a range needs keys whose high
      // bytes are consecutive. For the row of SelectSet1 + 10, k = 4 adds 0x0400 to the word of
      // Ctrl-F1 and binds the result to SelectSet1 + 14, character set 15.
      for (int k = 0; k < row.count; ++k)
        cp.AddCommand(static_cast<CommandCode>(row.code + k), static_cast<KeyWord>(first + (k << 8)));
    }
  }
}

std::span<const FastMenuItem> FastMenuItems() { return FastMenuTable; }
std::span<const HelpLine> HelpLines() { return HelpTable; }

// A code without a row, or a row without a function, returns before the watch hears of it. The
// exit flag is the caller's own variable, which ExitPrompt writes through the call.
void Dispatch(EditorSession& session, CommandCode code, bool& exitFlag, KeyWord key) {
  const CommandRow* row = CommandRowOf(code);
  if (!row || !row->run) return;
  const CommandCall call{session, session.editor, code, key, exitFlag};
  // The pointer is read once, so After goes to the same watch as Before even if the command
  // changes session.watch. That watch must therefore outlive the command.
  CommandWatch* watch = session.watch;
  if (watch) watch->Before(*row, call);
  row->run(call);
  if (watch) watch->After(*row, call);
}
