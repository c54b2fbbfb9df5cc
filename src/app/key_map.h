// The user's key map: key names as the README writes them ("Ctrl-S", "Alt-F1", "Shift-F5",
// "Ctrl-PgDn", "F10", "Alt-Backspace"), the file $XDG_CONFIG_HOME/velmor/keys of `KEY COMMAND`
// lines, and its bindings put into the editor's key table. Reading the names and the file are
// pure functions; only ReadKeyMap touches the disk.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/keys.h"
#include "platform/toolkit/command_processor.h"

// The key word a key name stands for (letter case and the spellings "PageDown", "Delete",
// "Escape" and the like do not matter), or nothing for a name of no key the PC keyboard has.
std::optional<KeyWord> ParseKeyName(std::string_view name);
// A key word's name as the README writes it; "" for a key word without one.
std::string KeyName(KeyWord key);
// Every key word that has a name, each once.
std::vector<KeyWord> NamedKeys();
// True for the keys bound by their whole key word rather than their character alone (Ctrl-S is
// not the pasted character 13h; Enter, Tab, Backspace and Esc keep their characters' meaning).
bool BoundExactly(KeyWord key);

// One binding of the map: a key and its command, or the key freed.
struct KeyMapBinding {
  int line = 0;
  KeyWord key = 0;
  CommandCode command = 0;
  bool free = false;  // "none": the key has no command (a Ctrl-letter types its glyph again)
};

// A line of the map that was left out (line 0: the file as a whole), in the user's words.
struct KeyMapProblem {
  int line = 0;
  std::string text;
};

struct KeyMap {
  std::string path;  // where it was read from ("" for a map given as text)
  std::vector<KeyMapBinding> bindings;
  std::vector<KeyMapProblem> problems;
};

// Reads the lines of a key map: `KEY COMMAND`, blank lines, and "#" to the end of a line as a
// comment. A line with an unknown key or command, a key bound on an earlier line, too few or too
// many words is a problem and left out; the other lines hold.
KeyMap ParseKeyMap(std::string_view text);

// Where the key map lives: $XDG_CONFIG_HOME/velmor/keys, else ~/.config/velmor/keys; "" when
// neither can be named.
std::string KeyMapPath();
// Reads the key map at path: none at all when nothing is there; a directory, a device, a pipe, a
// file too large or one that cannot be read is a problem of the whole file.
KeyMap ReadKeyMap(const std::string& path);

// Puts the map's bindings into a key table after the command table's own. A binding adds the key
// to its command (it replaces whatever the key had); a freed key gets no command. A binding the
// table has no room for becomes a problem.
void ApplyKeyMap(KeyMap& map, CommandProcessor& cp);

// The notice for a map's problems, each as "keys:2: no command ..." after a line naming the
// file; "" when there are none.
std::string KeyMapNotice(const KeyMap& map);
// A problem as one line: "keys:2: no command "x"" (the file as given, the line, the text).
std::string ProblemLine(std::string_view file, const KeyMapProblem& problem);

// `velmor --list-commands`: each command's name, its keys with the map applied, and what it
// does, one a line.
std::string CommandList(const KeyMap& map);
