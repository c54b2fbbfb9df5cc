/*
 * Translates between command codes and their written names from one constant table. An entry can
 * stand for a run of consecutive codes, and a code in such a run gets its position, counted from
 * 1, as a suffix. Going from code to text finds the entry and adds the number. Going from text to
 * code builds the names through that same function and compares them, so the two directions share
 * one spelling rule and cannot drift apart.
 */
#include "app/command_names.h"

#include "editor/command_codes.h"

namespace {

// The ranges must not overlap: EntryOf stops at the first entry that holds a code, so a later one
// would be hidden for it. The description of a range marks the place for its number with a capital
// N after a space. The order here is the order CommandNames hands out.
constexpr CommandName Names[] = {
    {Cmd::TypeChar, 1, "type", "type the key's character (what every key without a command does)"},
    {Cmd::Enter, 1, "new-line", "cursor to column 1 of the next row"},
    {Cmd::Menu, 1, "fast-menu", "the fast menu"},
    {Cmd::Click, 1, "click", "cursor to the mouse pointer's cell"},
    {Cmd::Up, 1, "up", "cursor up (with a line mode on, draw)"},
    {Cmd::Down, 1, "down", "cursor down (with a line mode on, draw)"},
    {Cmd::Left, 1, "left", "cursor left (with a line mode on, draw)"},
    {Cmd::Right, 1, "right", "cursor right (with a line mode on, draw)"},
    {Cmd::Home, 1, "line-start", "cursor to column 1"},
    {Cmd::End, 1, "line-end", "cursor to the row's last column, at the drawing's width"},
    {Cmd::PgUp, 1, "screen-top", "cursor to the window's top row"},
    {Cmd::PgDn, 1, "screen-bottom", "cursor to the window's bottom row"},
    {Cmd::Tab, 1, "tab", "next tab stop"},
    {Cmd::ShiftTab, 1, "back-tab", "previous tab stop"},
    {Cmd::Backspace, 1, "backspace", "erase left of the cursor"},
    {Cmd::Del, 1, "delete-char", "delete the character under the cursor"},
    {Cmd::Ins, 1, "insert-mode", "switch between overwrite and insert"},
    {Cmd::SetChar1, 10, "special-char", "type character N of the current character set"},
    {Cmd::SelectSet1, 15, "char-set", "select character set N"},
    {Cmd::CharSetMenu, 1, "char-set-menu", "choose a character set from a list"},
    {Cmd::DrawMode, 1, "draw-mode", "choose the line-drawing mode"},
    {Cmd::PickColor, 1, "pick-color", "choose the drawing colour in the colour grid"},
    {Cmd::TakeAttr, 1, "color-under-cursor", "take the colour under the cursor"},
    {Cmd::Blink, 1, "blink", "blink on or off"},
    {Cmd::Intensity, 1, "intensity", "intensity on or off"},
    {Cmd::Reverse, 1, "reverse-color", "swap the drawing colour's foreground and background"},
    {Cmd::ClearArea, 1, "clear-area", "clear a marked area"},
    {Cmd::FillArea, 1, "fill-area", "recolour a marked area"},
    {Cmd::FrameArea, 1, "frame-area", "enclose a marked area in a frame"},
    {Cmd::CopyArea, 1, "copy-area", "copy a marked area"},
    {Cmd::MoveArea, 1, "move-area", "move a marked area"},
    {Cmd::InsertLine, 1, "insert-line", "insert a blank line"},
    {Cmd::DeleteLine, 1, "delete-line", "delete the cursor's line"},
    {Cmd::Undo, 1, "undo", "undo the last change to the drawing"},
    {Cmd::Redo, 1, "redo", "redo the change undone last"},
    {Cmd::Save, 1, "save", "save a marked area to a screen file"},
    {Cmd::QuickSave, 1, "save-whole", "save the whole drawing to its file"},
    {Cmd::Load, 1, "load", "load a screen file"},
    {Cmd::ScreenRecord, 1, "screen-info", "the drawing's title, SAUCE record, iCE colours and width"},
    {Cmd::BbsCode, 1, "bbs-code", "type a BBS screen code"},
    {Cmd::DrawingTool, 1, "drawing-tool", "choose the mouse's drawing tool"},
    {Cmd::WindowUp, 1, "view-up", "the view one window up"},
    {Cmd::WindowDown, 1, "view-down", "the view one window down"},
    {Cmd::FirstRow, 1, "first-row", "the drawing's first row"},
    {Cmd::LastRow, 1, "last-row", "the drawing's last row"},
    {Cmd::WheelUp, 1, "scroll-up", "the view three rows up"},
    {Cmd::WheelDown, 1, "scroll-down", "the view three rows down"},
    {Cmd::WheelLeft, 1, "scroll-left", "the view eight columns left"},
    {Cmd::WheelRight, 1, "scroll-right", "the view eight columns right"},
    {Cmd::Shell, 1, "shell", "run a shell"},
    {Cmd::Help, 1, "help", "the command keys"},
    {Cmd::Exit, 1, "exit", "leave Velmor (asks first)"},
};

// The entry that names a code, or nullptr.
const CommandName* EntryOf(CommandCode code) {
  for (const CommandName& n : Names)
    if (code >= n.code && code < n.code + n.count) return &n;
  return nullptr;
}

// The number a code of a range carries in its name ("char-set-11").
int NumberOf(const CommandName& n, CommandCode code) { return code - n.code + 1; }

}  // namespace

std::span<const CommandName> CommandNames() { return Names; }

std::string CommandNameOf(CommandCode code) {
  const CommandName* n = EntryOf(code);
  if (!n) return "";
  std::string name(n->name);
  // Only a range gets a suffix. SelectSet1 + 10 lies in the entry with count 15, so its number is
  // 10 + 1 and its name "char-set-11", while Cmd::Undo stays plain "undo".
  if (n->count > 1) name += "-" + std::to_string(NumberOf(*n, code));
  return name;
}

std::string CommandDescriptionOf(CommandCode code) {
  const CommandName* n = EntryOf(code);
  if (!n) return "";
  std::string text(n->description);
  // The search is for a space and an N, so at + 1 is the N itself and the space stays: "select
  // character set N" becomes "select character set 11". The count test keeps the text of a single
  // command as it is, even if one of its words began with N.
  if (std::size_t at = text.find(" N"); n->count > 1 && at != std::string::npos)
    text.replace(at + 1, 1, std::to_string(NumberOf(*n, code)));
  return text;
}

// The match is exact, case included. "char-set" alone gives nullopt, because the codes of a range
// have only numbered names, and so does "char-set-03", since the numbers are written without
// leading zeros.
std::optional<CommandCode> CommandNamed(std::string_view name) {
  for (const CommandName& n : Names)
    for (int k = 0; k < n.count; ++k) {
      const CommandCode code = static_cast<CommandCode>(n.code + k);
      if (CommandNameOf(code) == name) return code;
    }
  return std::nullopt;
}
