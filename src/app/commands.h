// The editor's commands, one row each: the command code, the keys bound to it, what it does, its
// item in the fast menu and its line in the help window. The key bindings, the fast menu and the
// help window are all read from this one table, and every command runs through Dispatch.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "editor/help.h"
#include "platform/pc/keys.h"
#include "platform/toolkit/command_processor.h"
#include "popup/menus.h"

struct EditorContext;
struct EditorSession;

// A command as it is carried out: the session it runs in (and its editor context), its code, the
// key that gave it, and the editor loop's exit flag.
struct CommandCall {
  EditorSession& session;
  EditorContext& ed;
  CommandCode code;
  KeyWord key;
  bool& exitFlag;
};
using CommandHandler = void (*)(const CommandCall& call);

// Where the help window names a command: line 1 to 20, in its first or second column.
struct HelpEntry {
  int line = 0;
  int column = 0;
  std::string_view key, description;
};

struct CommandRow {
  CommandCode code;
  // The row covers the codes code to code + count - 1; each key range binds one key per code,
  // starting from the given key and counting up its scan code (F1 to F10 give 211 to 220).
  int count = 1;
  std::array<KeyWord, 2> keys{};
  // The keys are mouse buttons, bound only when a mouse is present.
  bool mouse = false;
  CommandHandler run = nullptr;
  // Its place and text in the fast menu (1 to 18 the original's items); 0 when it has none.
  int menuItem = 0;
  std::string_view menuText{};
  HelpEntry help{};
};

// The table, in the order its keys are bound.
std::span<const CommandRow> Commands();
// The row a code belongs to, or nullptr for a code that does nothing.
const CommandRow* CommandRowOf(CommandCode code);

// Binds every key of the table in the editor's key table (mouse buttons only with a mouse).
void BindCommandKeys(CommandProcessor& cp);
// Binds every key of the table in a key table, the mouse's rows only when mouse is true.
void BindTableKeys(CommandProcessor& cp, bool mouse);
// The fast menu's items and the help window's lines, as the table gives them.
std::span<const FastMenuItem> FastMenuItems();
std::span<const HelpLine> HelpLines();

// What sees every command before and after it runs (the undo history hangs here).
class CommandWatch {
 public:
  virtual ~CommandWatch() = default;
  virtual void Before(const CommandRow& row, const CommandCall& call) = 0;
  virtual void After(const CommandRow& row, const CommandCall& call) = 0;
};
// Carries out one command in the session; only the exit prompt answered Yes sets exitFlag. Every command the
// user gives passes through here, the fast menu's choices included, and the session's watch
// sees it.
void Dispatch(EditorSession& session, CommandCode code, bool& exitFlag, KeyWord key);
