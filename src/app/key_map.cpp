/*
 * Turns the user's key map, a text of "key command" lines, into changes to the editor's key table,
 * and names keys and commands for the printed list. ReadKeyMap fetches the text, ParseKeyMap
 * splits it into bindings and problems, and ApplyKeyMap puts the bindings over whatever the table
 * already holds, so the editor's own keys must be bound first. Reading and applying both add to
 * the same problem list, which is why KeyMapNotice belongs after ApplyKeyMap. One table of key
 * names serves both directions, from name to key word and back.
 */
#include "app/key_map.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "app/command_names.h"
#include "app/commands.h"
#include "editor/command_codes.h"
#include "editor/editor_context.h"
#include "platform/base/text.h"
#include "platform/host/host_files.h"

namespace {

// A key with a name: its key words plain, with Shift, with Ctrl and with Alt (0: no such key).
struct NamedKey {
  std::string_view name;
  KeyWord plain, shift, ctrl, alt;
};

constexpr std::array<NamedKey, 26> MakeNamedKeys() {
  std::array<NamedKey, 26> keys{{
      {"Esc", Key::Esc, 0, 0, Key::AltEsc},
      {"Enter", Key::Enter, 0, Key::CtrlEnter, Key::AltEnter},
      {"Tab", Key::Tab, Key::ShiftTab, Key::CtrlTab, Key::AltTab},
      {"Backspace", Key::Backspace, 0, Key::CtrlBackspace, Key::AltBackspace},
      {"Ins", Key::Ins, 0, Key::CtrlIns, Key::AltIns},
      {"Del", Key::Del, 0, Key::CtrlDel, Key::AltDel},
      {"Home", Key::Home, 0, Key::CtrlHome, Key::AltHome},
      {"End", Key::End, 0, Key::CtrlEnd, Key::AltEnd},
      {"PgUp", Key::PgUp, 0, Key::CtrlPgUp, Key::AltPgUp},
      {"PgDn", Key::PgDn, 0, Key::CtrlPgDn, Key::AltPgDn},
      {"Up", Key::Up, 0, Key::CtrlUp, Key::AltUp},
      {"Down", Key::Down, 0, Key::CtrlDown, Key::AltDown},
      {"Left", Key::Left, 0, Key::CtrlLeft, Key::AltLeft},
      {"Right", Key::Right, 0, Key::CtrlRight, Key::AltRight},
  }};
  constexpr std::string_view fNames[12] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
  // The rows above fill places 0 to 13, so F1 lands in keys[14] and F12 in keys[25], the last. A
  // key added above moves this offset and the array's size.
  for (int n = 1; n <= 12; ++n) keys[13 + n] = {fNames[n - 1], Key::F(n), Key::ShiftF(n), Key::CtrlF(n), Key::AltF(n)};
  return keys;
}
constexpr auto Keys = MakeNamedKeys();

// Other spellings of the keys' names.
struct Alias {
  std::string_view alias, name;
};
constexpr Alias Aliases[] = {{"Escape", "Esc"},    {"Return", "Enter"},  {"Bksp", "Backspace"},
                             {"Insert", "Ins"},    {"Delete", "Del"},    {"PageUp", "PgUp"},
                             {"PageDown", "PgDn"}, {"PgDown", "PgDn"}};

// The mouse's pseudo keys, named for the command list (the key map does not bind them).
struct MouseName {
  KeyWord key;
  std::string_view name;
};
constexpr MouseName MouseNames[] = {{Key::MouseLeft, "Left button"},
                                    {Key::MouseRight, "Right button"},
                                    {Key::WheelUp, "Wheel up"},
                                    {Key::WheelDown, "Wheel down"},
                                    {Key::WheelLeft, "Shift-wheel up"},
                                    {Key::WheelRight, "Shift-wheel down"}};

// The values index ModifierNames, so the two must keep the same order.
enum Modifier { Plain, Shift, Ctrl, Alt };
constexpr std::string_view ModifierNames[] = {"", "Shift-", "Ctrl-", "Alt-"};

// The key words of the letters and digits with a modifier (0 where the PC has none).
KeyWord CharacterKey(char c, Modifier mod) {
  // Setting bit 0x20 folds a capital onto its small letter ('Q', 0x51, gives 'q', 0x71), and no
  // character but a letter lands between 'a' and 'z'. A letter with no modifier or with Shift
  // gives 0, which is why a key map cannot bind plain typing keys.
  const char lower = static_cast<char>(c | 0x20);
  if (lower >= 'a' && lower <= 'z') return mod == Ctrl ? Key::Ctrl(c) : mod == Alt ? Key::Alt(c) : 0;
  if (c >= '0' && c <= '9') return mod == Alt ? Key::AltDigit(c - '0') : 0;
  return 0;
}

KeyWord WordOf(const NamedKey& k, Modifier mod) {
  switch (mod) {
    case Plain: return k.plain;
    case Shift: return k.shift;
    case Ctrl: return k.ctrl;
    case Alt: return k.alt;
  }
  return 0;
}

bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The cast matters: tolower is undefined for a negative char, which a byte above 127
           // can be.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Every named key word with its name, in a fixed order.
std::vector<std::pair<KeyWord, std::string>> AllNames() {
  // KeyName takes the first entry with the word it looks for, so where a named key and a Ctrl
  // letter share a word, the named key's name wins.
  std::vector<std::pair<KeyWord, std::string>> all;
  for (const NamedKey& k : Keys)
    for (Modifier mod : {Plain, Shift, Ctrl, Alt})
      if (KeyWord w = WordOf(k, mod)) all.emplace_back(w, std::string(ModifierNames[mod]) + std::string(k.name));
  for (Modifier mod : {Ctrl, Alt})
    for (char c = 'A'; c <= 'Z'; ++c) all.emplace_back(CharacterKey(c, mod), std::string(ModifierNames[mod]) + c);
  for (char c = '0'; c <= '9'; ++c) all.emplace_back(CharacterKey(c, Alt), std::string("Alt-") + c);
  return all;
}

// The words of a line up to its comment.
std::vector<std::string_view> Words(std::string_view line) {
  // Without a '#', find gives npos and the whole line stays. The words are views into the caller's
  // text and live no longer than it does. A carriage return counts as white space, so lines ending
  // in CR LF read the same.
  line = line.substr(0, line.find('#'));
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    std::size_t start = i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    // Blanks at the end of the line leave start equal to i, and no empty word is added.
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Reads one line into a binding, or says what is wrong with it.
std::optional<std::string> ReadLine(std::string_view text, KeyMapBinding& b) {
  // The line must hold at least one word, since words[0] is read unchecked below; ParseKeyMap
  // skips blank and comment lines first. When a problem is returned, b may be half filled and must
  // not be used.
  const std::vector<std::string_view> words = Words(text);
  if (words.size() == 1) return Quoted(words[0]) + " needs a command after it";
  if (words.size() > 2) return "one key and one command a line; " + Quoted(words[2]) + " is one word too many";
  const std::optional<KeyWord> key = ParseKeyName(words[0]);
  if (!key) return "no key " + Quoted(words[0]);
  b.key = *key;
  // Matched exactly, unlike key names: "None" is looked up as a command.
  if (words[1] == "none") {
    b.free = true;
    return std::nullopt;
  }
  const std::optional<CommandCode> command = CommandNamed(words[1]);
  if (!command) return "no command " + Quoted(words[1]);
  if (*command == Cmd::TypeChar) return "\"type\" is what a key without a command does; \"none\" frees a key";
  b.command = *command;
  return std::nullopt;
}

// The command a key gives when nothing binds it.
CommandCode UnboundCommand(KeyWord key) {
  // A processor with no room for bindings shows what Translate falls back on. Control characters
  // must be set as typed here just as for the editor's own table, or FreeKey would compare against
  // a different meaning.
  std::uint8_t empty[5] = {};
  CommandProcessor cp(empty, 0);
  cp.SetControlCharsTyped(true);
  return cp.Translate(key);
}

// Takes a key's command away; a key bound by its whole word that its character would still give
// a command to gets the meaning of an unbound key exactly (a freed Ctrl-H types its glyph).
bool FreeKey(CommandProcessor& cp, KeyWord key) {
  if (!BoundExactly(key)) {
    cp.RemoveCommand(key);
    return true;
  }
  cp.RemoveExactCommand(key);
  // Removing the whole-word binding may uncover one on the key's character. Only then is an entry
  // added to hide it, and that alone can fail here, when the table is full.
  const CommandCode unbound = UnboundCommand(key);
  return cp.Translate(key) == unbound || cp.AddExactCommand(unbound, key);
}

// The file's last name, as the problem lines begin.
std::string_view LastName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The message for a file that is too large names this limit as 64 KiB; change them together.
constexpr std::size_t KeyMapMaxBytes = 64 * 1024;
constexpr std::size_t NoticeProblemLines = 6;
// The command list's columns: the name, then the keys.
constexpr std::size_t NameWidth = 20, KeysWidth = 30;

}  // namespace

std::optional<KeyWord> ParseKeyName(std::string_view name) {
  Modifier mod = Plain;
  // One modifier at most is taken off: "Ctrl-Alt-Q" leaves "Alt-Q", which matches no key. The name
  // must be longer than the prefix, so a bare "Ctrl-" is not cut to nothing.
  for (Modifier m : {Shift, Ctrl, Alt}) {
    const std::string_view prefix = ModifierNames[m];
    if (name.size() > prefix.size() && SameLetters(name.substr(0, prefix.size()), prefix)) {
      mod = m;
      name.remove_prefix(prefix.size());
      break;
    }
  }
  // Done after the modifier is gone, so "ctrl-insert" becomes "Ins" with Ctrl and gives
  // Key::CtrlIns.
  for (const Alias& a : Aliases)
    if (SameLetters(name, a.alias)) name = a.name;
  for (const NamedKey& k : Keys)
    if (SameLetters(name, k.name)) {
      // A known key that lacks this combination, such as Shift-Home, is refused just like an
      // unknown name; 0 never gets out as a key word.
      const KeyWord w = WordOf(k, mod);
      return w ? std::optional<KeyWord>(w) : std::nullopt;
    }
  if (name.size() == 1)
    if (KeyWord w = CharacterKey(name[0], mod)) return w;
  return std::nullopt;
}

std::string KeyName(KeyWord key) {
  // The mouse's names are looked up apart because AllNames leaves them out, as ParseKeyName does.
  // A key word with no name gives an empty string.
  for (const MouseName& m : MouseNames)
    if (m.key == key) return std::string(m.name);
  for (const auto& [word, name] : AllNames())
    if (word == key) return name;
  return "";
}

std::vector<KeyWord> NamedKeys() {
  std::vector<KeyWord> keys;
  for (const auto& entry : AllNames()) keys.push_back(entry.first);
  return keys;
}

bool BoundExactly(KeyWord key) {
  // On the PC, Ctrl-H and Backspace carry the same character, 8, and differ in scan code. Binding
  // Ctrl-H by its whole word keeps the two apart, while the four keys named here are bound the
  // ordinary way. ApplyKeyMap and FreeKey must both choose by this test, or a key would be bound
  // one way and freed the other.
  return KeyChar(key) != 0 && key != Key::Esc && key != Key::Enter && key != Key::Tab && key != Key::Backspace;
}

KeyMap ParseKeyMap(std::string_view text) {
  KeyMap map;
  // A file saved by an editor that marks UTF-8 with a byte-order mark.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  int line = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view content = text.substr(start, end - start);
    // After a last line without a newline this is one past the size, which ends the loop.
    start = end + 1;
    // Blank and comment lines count too, so the numbers agree with those a text editor shows.
    ++line;
    if (Words(content).empty()) continue;
    KeyMapBinding b;
    b.line = line;
    std::optional<std::string> problem = ReadLine(content, b);
    if (!problem) {
      auto earlier = std::find_if(map.bindings.begin(), map.bindings.end(),
                                  [&b](const KeyMapBinding& e) { return e.key == b.key; });
      if (earlier != map.bindings.end())
        problem = KeyName(b.key) + " is bound on line " + std::to_string(earlier->line) + " already";
    }
    if (problem) map.problems.push_back({line, *problem});
    else map.bindings.push_back(b);
  }
  return map;
}

std::string KeyMapPath() {
  // An empty path means there is no place for a key map; ReadKeyMap then returns an empty map
  // without a problem.
  const std::string config = UserDirectory("XDG_CONFIG_HOME", ".config");
  return config.empty() ? "" : config + "/velmor/keys";
}

KeyMap ReadKeyMap(const std::string& path) {
  KeyMap map;
  if (!path.empty()) {
    const HostFileRead read = ReadNamedFile(path, NameSpelling::Host, KeyMapMaxBytes);
    using Failure = HostFileRead::Failure;
    switch (read.failed) {
      case Failure::None:
        map = ParseKeyMap(std::string_view(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size()));
        break;
      case Failure::NotFound: break;
      case Failure::IsDirectory: map.problems.push_back({0, "a directory, not a key map"}); break;
      case Failure::NotRegular: map.problems.push_back({0, "a device or a pipe, not a key map"}); break;
      case Failure::TooLarge: map.problems.push_back({0, "larger than a key map can be (64 KiB)"}); break;
      case Failure::Locked: map.problems.push_back({0, "cannot be read: another program holds it locked"}); break;
      case Failure::CannotOpen:
      case Failure::ReadFailed: map.problems.push_back({0, "cannot be read: " + read.detail}); break;
    }
  }
  // Set last, because the assignment from ParseKeyMap replaces the whole map.
  map.path = path;
  return map;
}

void ApplyKeyMap(KeyMap& map, CommandProcessor& cp) {
  // A binding that finds no room is reported and the rest are still tried, since a later line may
  // free a key or need no new entry.
  for (const KeyMapBinding& b : map.bindings) {
    const bool bound = b.free              ? FreeKey(cp, b.key)
                       : BoundExactly(b.key) ? cp.AddExactCommand(b.command, b.key)
                                             : cp.AddCommand(b.command, b.key);
    if (!bound) map.problems.push_back({b.line, "the key table is full: " + KeyName(b.key) + " is not bound"});
  }
  std::stable_sort(map.problems.begin(), map.problems.end(),
                   [](const KeyMapProblem& a, const KeyMapProblem& b) { return a.line < b.line; });
}

std::string ProblemLine(std::string_view file, const KeyMapProblem& problem) {
  std::string line(file);
  if (problem.line > 0) line += ":" + std::to_string(problem.line);
  return line + ": " + problem.text;
}

std::string KeyMapNotice(const KeyMap& map) {
  if (map.problems.empty()) return "";
  if (map.problems.front().line == 0)
    return ProblemLine(map.path, map.problems.front()) + "; the editor's own keys hold";
  std::string text = map.path + ": these lines were left out, the others hold";
  // With nine problems, six are listed and the last line says "and 3 more".
  const std::size_t shown = std::min(map.problems.size(), NoticeProblemLines);
  for (std::size_t i = 0; i < shown; ++i) text += "\n" + ProblemLine(LastName(map.path), map.problems[i]);
  if (map.problems.size() > shown) text += "\nand " + std::to_string(map.problems.size() - shown) + " more";
  return text;
}

std::string CommandList(const KeyMap& map) {
  // A table of its own, filled in the editor's order, defaults first and the key map over them, so
  // the list can be made without a running session. Mouse rows are bound whether or not a mouse is
  // present.
  std::uint8_t table[EditorKeyTableRoom + 1] = {};
  CommandProcessor cp(table, EditorKeyTableRoom);
  cp.SetControlCharsTyped(true);
  cp.AddCommand(Cmd::Menu, Key::MouseRight);
  cp.AddCommand(Cmd::Click, Key::MouseLeft);
  BindTableKeys(cp, true);
  // ApplyKeyMap adds problems to the map it is given, so it works on a copy.
  KeyMap applied = map;
  ApplyKeyMap(applied, cp);
  std::vector<KeyWord> candidates = NamedKeys();
  for (const MouseName& m : MouseNames) candidates.push_back(m.key);
  std::string out;
  for (const CommandName& n : CommandNames())
    for (int k = 0; k < n.count; ++k) {
      const CommandCode code = static_cast<CommandCode>(n.code + k);
      std::string keys;
      // Each key is asked what it gives now, so freed and rebound keys show their final state.
      // Typing is left without keys, or every key that has no command could appear under it.
      for (KeyWord key : candidates)
        if (code != Cmd::TypeChar && cp.Translate(key) == code) keys += (keys.empty() ? "" : ", ") + KeyName(key);
      std::string line = PadRight(CommandNameOf(code) + " ", ' ', NameWidth);
      // This width runs from the start of the line, 20 for the name and 30 for the keys, so
      // descriptions line up at column 50.
      line = PadRight(line + (keys.empty() ? "-" : keys) + " ", ' ', NameWidth + KeysWidth);
      out += line + CommandDescriptionOf(code) + "\n";
    }
  return out;
}
