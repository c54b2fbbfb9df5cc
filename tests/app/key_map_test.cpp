// The key map: key names, the file's lines, reading it from the disk, its bindings in a key
// table, and on the real editor loop the keys it binds, in every form a terminal sends them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/command_names.h"
#include "app/commands.h"
#include "app/key_map.h"
#include "editor/command_codes.h"
#include "editor/edited_drawing.h"
#include "editor/editor_context.h"
#include "platform/pc/keys.h"
#include "platform/terminal/term_input.h"
#include "support/child_tools.h"
#include "support/editor_fixture.h"
#include "support/temp_dir.h"

namespace {

// Reading is looser than writing: letter case and second names such as PageDown, Bksp, Escape,
// Delete and Insert are accepted, but KeyName gives each key word back in one spelling. So
// "ctrl-s" parses to Key::Ctrl('s') and comes back as "Ctrl-S".
TEST(KeyNames, NamesGiveTheirKeyWordsAndBack) {
  struct Case {
    const char* name;
    KeyWord key;
    const char* canonical;  // the name the key word is given back as
  };
  const Case cases[] = {
      {"Ctrl-S", Key::Ctrl('s'), "Ctrl-S"},
      {"ctrl-s", Key::Ctrl('s'), "Ctrl-S"},
      {"CTRL-z", Key::Ctrl('z'), "Ctrl-Z"},
      {"Alt-A", Key::Alt('a'), "Alt-A"},
      {"Alt-1", Key::AltDigit(1), "Alt-1"},
      {"Alt-0", Key::AltDigit(0), "Alt-0"},
      {"F10", Key::F(10), "F10"},
      {"F12", Key::F(12), "F12"},
      {"Alt-F1", Key::AltF(1), "Alt-F1"},
      {"Shift-F5", Key::ShiftF(5), "Shift-F5"},
      {"Ctrl-F6", Key::CtrlF(6), "Ctrl-F6"},
      {"Ctrl-PgDn", Key::CtrlPgDn, "Ctrl-PgDn"},
      {"Ctrl-PageDown", Key::CtrlPgDn, "Ctrl-PgDn"},
      {"PgUp", Key::PgUp, "PgUp"},
      {"Alt-Backspace", Key::AltBackspace, "Alt-Backspace"},
      {"Alt-Bksp", Key::AltBackspace, "Alt-Backspace"},
      {"Ctrl-Backspace", Key::CtrlBackspace, "Ctrl-Backspace"},
      {"Shift-Tab", Key::ShiftTab, "Shift-Tab"},
      {"Tab", Key::Tab, "Tab"},
      {"Enter", Key::Enter, "Enter"},
      {"Ctrl-Enter", Key::CtrlEnter, "Ctrl-Enter"},
      {"Escape", Key::Esc, "Esc"},
      {"Alt-Esc", Key::AltEsc, "Alt-Esc"},
      {"Delete", Key::Del, "Del"},
      {"Ctrl-Insert", Key::CtrlIns, "Ctrl-Ins"},
      {"Alt-Up", Key::AltUp, "Alt-Up"},
      {"Ctrl-Left", Key::CtrlLeft, "Ctrl-Left"},
      {"Ctrl-Home", Key::CtrlHome, "Ctrl-Home"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<KeyWord> key = ParseKeyName(c.name);
    // Stops the test here, since the next line dereferences the optional and an empty one has no
    // key to give.
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(*key, c.key);
    EXPECT_EQ(KeyName(c.key), c.canonical);
  }
}

// The near misses matter most: F0 and F13 lie just outside F1 to F12, "Ctrl-" and "Alt-" have
// nothing after the prefix, "Ctrl-SS" has a letter too many, and the last name ends in a letter of
// two UTF-8 bytes. Plain characters are refused too, with or without Shift.
TEST(KeyNames, NamesOfNoKeyAreRefused) {
  for (const char* name : {"", "a", "S", "Space", "Shift-A", "Ctrl-1", "Shift-Up", "Ctrl-Esc", "Shift-Enter",
                           "Ctrl-Alt-S", "Alt-Shift-F1", "F13", "F0", "Ctrl-", "Alt-", "Hyper-S", "Ctrl-SS",
                           "Ctrl S", "Alt-\xC3\xA9"})
    EXPECT_FALSE(ParseKeyName(name).has_value()) << '"' << name << '"';
}

TEST(KeyNames, EveryNamedKeyHasOneNameThatReadsBack) {
  const std::vector<KeyWord> keys = NamedKeys();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::string name = KeyName(keys[i]);
    // The optional itself is compared, so a name that does not parse fails here without being
    // dereferenced.
    EXPECT_EQ(ParseKeyName(name), keys[i]) << name;
    // Comparing with the earlier keys alone still covers each pair once; a key listed twice would
    // fail at its second place.
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(keys[i], keys[j]) << name;
  }
}

TEST(CommandNames, EveryCommandOfTheTableHasOneNameInTheirForm) {
  std::vector<std::string> seen;
  for (const CommandRow& row : Commands())
    for (int k = 0; k < row.count; ++k) {
      // A row stands for row.count codes in sequence from row.code, so each of them must have a
      // name of its own, not just the row's first.
      const CommandCode code = static_cast<CommandCode>(row.code + k);
      const std::string name = CommandNameOf(code);
      SCOPED_TRACE(static_cast<int>(code));
      // Has to be an assertion that stops the test: front() and back() below are undefined on an
      // empty string.
      ASSERT_FALSE(name.empty());
      EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-"), std::string::npos) << name;
      EXPECT_NE(name.front(), '-');
      EXPECT_NE(name.back(), '-');
      EXPECT_EQ(CommandNamed(name), code) << name;
      EXPECT_FALSE(CommandDescriptionOf(code).empty());
      // The name joins the list only after this check, otherwise it would be compared with itself
      // and fail.
      for (const std::string& other : seen) EXPECT_NE(name, other);
      seen.push_back(name);
    }
  // Numbered names count from 1 while codes count from the first of their group, so "char-set-12"
  // is SelectSet1 + 11 and "special-char-10" is SetChar1 + 9.
  const std::pair<const char*, CommandCode> wanted[] = {
      {"undo", Cmd::Undo},          {"redo", Cmd::Redo},     {"save", Cmd::Save},
      {"save-whole", Cmd::QuickSave}, {"load", Cmd::Load},     {"exit", Cmd::Exit},
      {"screen-info", Cmd::ScreenRecord}, {"help", Cmd::Help}, {"char-set-12", Cmd::SelectSet1 + 11},
      {"special-char-10", Cmd::SetChar1 + 9},
  };
  for (const auto& [name, code] : wanted) EXPECT_EQ(CommandNamed(name), code) << name;
  EXPECT_FALSE(CommandNamed("char-set-16").has_value());
  // Command names are matched by exact case, unlike key names, where "ctrl-s" will do.
  EXPECT_FALSE(CommandNamed("Undo").has_value());
}

// What a map's text gives: its bindings (line, key, command or freed) and its problems.
TEST(KeyMapLines, GoodLinesBindAndEachKindOfBadLineIsNamedAlone) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<KeyMapBinding> bindings;
    std::vector<std::pair<int, std::string>> problems;
  };
  const Case cases[] = {
      {"two bindings", "Ctrl-S save-whole\nCtrl-Z undo\n",
       {{1, Key::Ctrl('s'), Cmd::QuickSave, false}, {2, Key::Ctrl('z'), Cmd::Undo, false}}, {}},
      {"comments, blanks, tabs, CR LF and no last line end", "# my keys\n\n  \t\nAlt-W\tnone # frees it\r\nF11 help",
       {{4, Key::Alt('w'), 0, true}, {5, Key::F(11), Cmd::Help, false}}, {}},
      {"an unknown command on line 2", "Ctrl-S save-whole\nCtrl-Q no-such-command\nCtrl-Z undo",
       {{1, Key::Ctrl('s'), Cmd::QuickSave, false}, {3, Key::Ctrl('z'), Cmd::Undo, false}},
       {{2, "no command \"no-such-command\""}}},
      {"an unknown key", "Hyper-S save\n", {}, {{1, "no key \"Hyper-S\""}}},
      {"a byte-order mark before the first line", "\xEF\xBB\xBF" "Ctrl-S save\n", {{1, Key::Ctrl('s'), Cmd::Save, false}}, {}},
      {"a key bound twice keeps the first", "Ctrl-S save\nctrl-s undo\n", {{1, Key::Ctrl('s'), Cmd::Save, false}},
       {{2, "Ctrl-S is bound on line 1 already"}}},
      {"a key freed after a binding", "Alt-W undo\nAlt-W none\n", {{1, Key::Alt('w'), Cmd::Undo, false}},
       {{2, "Alt-W is bound on line 1 already"}}},
      {"a key without a command", "Ctrl-S\n", {}, {{1, "\"Ctrl-S\" needs a command after it"}}},
      {"a word too many", "Ctrl-S save now\n", {}, {{1, "one key and one command a line; \"now\" is one word too many"}}},
      {"typing is no command of a key", "Alt-Q type\n", {},
       {{1, "\"type\" is what a key without a command does; \"none\" frees a key"}}},
      {"command names are lower case", "Alt-Q Undo\n", {}, {{1, "no command \"Undo\""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const KeyMap map = ParseKeyMap(c.text);
    // A wrong count ends the test before the loop, which indexes both lists by the expected size
    // and could run past the end of the shorter one. The problems below are guarded the same way.
    ASSERT_EQ(map.bindings.size(), c.bindings.size());
    for (std::size_t i = 0; i < c.bindings.size(); ++i) {
      EXPECT_EQ(map.bindings[i].line, c.bindings[i].line);
      EXPECT_EQ(map.bindings[i].key, c.bindings[i].key);
      EXPECT_EQ(map.bindings[i].command, c.bindings[i].command);
      EXPECT_EQ(map.bindings[i].free, c.bindings[i].free);
    }
    ASSERT_EQ(map.problems.size(), c.problems.size());
    for (std::size_t i = 0; i < c.problems.size(); ++i) {
      EXPECT_EQ(map.problems[i].line, c.problems[i].first);
      EXPECT_EQ(map.problems[i].text, c.problems[i].second);
    }
  }
}

// XDG_CONFIG_HOME comes first, then .config under HOME, and with neither there is no path at all.
// The inner block limits the first setting to its own check, ahead of those that must fall back to
// HOME.
TEST(KeyMapFile, WhereItLives) {
  {
    ScopedEnv config("XDG_CONFIG_HOME", "/cfg");
    EXPECT_EQ(KeyMapPath(), "/cfg/velmor/keys");
  }
  ScopedEnv home("HOME", "/home/ann");
  // Unset, empty and relative values all count as no setting, so a relative path is never joined
  // to whatever directory the editor was started in.
  for (std::optional<std::string> config : {std::optional<std::string>(), std::optional<std::string>(""),
                                            std::optional<std::string>("relative")}) {
    ScopedEnv unset("XDG_CONFIG_HOME", config);
    EXPECT_EQ(KeyMapPath(), "/home/ann/.config/velmor/keys") << config.value_or("(unset)");
  }
  ScopedEnv noHome("HOME", std::nullopt);
  ScopedEnv noConfig("XDG_CONFIG_HOME", std::nullopt);
  EXPECT_EQ(KeyMapPath(), "");
}

// A map that is not an ordinary readable file is one problem of the whole file; none at all is none.
TEST(KeyMapFile, WhatCannotBeReadIsNamedAndNothingIsBound) {
  TempDir dir;
  dir.Write("keys", "Ctrl-S save-whole\n");
  dir.MakeDir("a-directory");
  ASSERT_EQ(symlink("/dev/null", dir.File("device-link").c_str()), 0);
  // A link that points at itself makes the lookup fail with ELOOP, which gives a read failure that
  // does not depend on the user's permissions.
  ASSERT_EQ(symlink(dir.File("loop").c_str(), dir.File("loop").c_str()), 0);
  // Opening a pipe for reading normally waits for a writer, and there is none here, so a reader
  // that simply opened it would hang the test.
  ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
  // 65 * 1024 is 66560 bytes, 1 KiB over the limit of 65536. The text is one long comment, so
  // nothing but its size can be the problem.
  dir.Write("huge", std::string(65 * 1024, '#'));
  struct Case {
    const char* name;
    std::string path;
    std::string problem;  // "" for none
  };
  const Case cases[] = {
      {"the map", dir.File("keys"), ""},
      {"nothing there", dir.File("absent"), ""},
      {"a directory", dir.File("a-directory"), "a directory, not a key map"},
      {"a link to a device", dir.File("device-link"), "a device or a pipe, not a key map"},
      {"a pipe, never waited for", dir.File("fifo"), "a device or a pipe, not a key map"},
      {"a link to itself", dir.File("loop"), "cannot be read: Too many levels of symbolic links"},
      {"too large", dir.File("huge"), "larger than a key map can be (64 KiB)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const KeyMap map = ReadKeyMap(c.path);
    EXPECT_EQ(map.path, c.path);
    if (c.problem.empty()) {
      EXPECT_TRUE(map.problems.empty());
      continue;
    }
    ASSERT_EQ(map.problems.size(), 1u);
    EXPECT_EQ(map.problems[0].line, 0);
    EXPECT_EQ(map.problems[0].text, c.problem);
    EXPECT_TRUE(map.bindings.empty());
    EXPECT_EQ(KeyMapNotice(map), c.path + ": " + c.problem + "; the editor's own keys hold");
  }
  // The loop only showed that this map has no problems, which is just as true of an absent file;
  // the one binding proves that it was read.
  EXPECT_EQ(ReadKeyMap(dir.File("keys")).bindings.size(), 1u);
  if (geteuid() != 0) {  // the superuser reads every file
    dir.Write("locked", "Ctrl-S save\n");
    chmod(dir.File("locked").c_str(), 0);
    // at(0) throws when there is no problem, so a locked file that was read after all fails the
    // test instead of indexing an empty list.
    EXPECT_EQ(ReadKeyMap(dir.File("locked")).problems.at(0).text, "cannot be read: Permission denied");
  }
}

TEST(KeyMapNotice, NamesTheFileAndEachLineLeftOut) {
  KeyMap map = ParseKeyMap("Ctrl-S save\nCtrl-Q no-such-command\nHyper-X undo\n");
  // Parsing works on text alone and knows no file, so the path is set by hand. The notice gives it
  // in full once, then starts each problem with the last part of the path, "keys", and the line
  // number.
  map.path = "/home/ann/.config/velmor/keys";
  EXPECT_EQ(KeyMapNotice(map),
            "/home/ann/.config/velmor/keys: these lines were left out, the others hold\n"
            "keys:2: no command \"no-such-command\"\n"
            "keys:3: no key \"Hyper-X\"");
  // Nine problems ending in "and 3 more" means that six are listed and the rest only counted.
  map.problems.assign(9, {4, "no key \"x\""});
  const std::string many = KeyMapNotice(map);
  EXPECT_EQ(many.substr(many.rfind('\n') + 1), "and 3 more") << "the notice keeps to its window";
  EXPECT_EQ(KeyMapNotice(ParseKeyMap("Ctrl-S save\n")), "");
}

// The bindings in a key table of its own: a binding adds the key, none frees it, a Ctrl-letter
// is bound apart from its character, and a full table refuses the rest by name.
TEST(KeyMapTable, BindingsAddFreeAndFillTheTable) {
  std::uint8_t table[EditorKeyTableRoom + 1] = {};
  CommandProcessor cp(table, EditorKeyTableRoom);
  cp.SetControlCharsTyped(true);
  // Puts in the editor's own keys first, so that the map is applied over them. Alt-Backspace and
  // Alt-H, checked below, are in neither map and can come only from here.
  BindTableKeys(cp, true);
  KeyMap map = ParseKeyMap("Ctrl-S save-whole\nAlt-W none\nCtrl-H none\nF11 undo\nEnter none\nAlt-X load\n");
  ApplyKeyMap(map, cp);
  EXPECT_TRUE(map.problems.empty());
  EXPECT_EQ(cp.Translate(Key::Ctrl('s')), Cmd::QuickSave);
  // S is the 19th letter, so Ctrl-S and the character 0x13 share a number but are different key
  // words. Binding the one must leave the other to type; Ctrl-H and Backspace, which share 8, are
  // kept apart in the same way.
  EXPECT_EQ(cp.Translate(MakeKey(0, 0x13)), Cmd::TypeChar) << "a pasted or typed \u203C still types";
  EXPECT_EQ(cp.Translate(Key::Alt('w')), Cmd::None) << "freed";
  EXPECT_EQ(cp.Translate(Key::Ctrl('h')), Cmd::TypeChar) << "a freed Ctrl-H types its glyph";
  EXPECT_EQ(cp.Translate(Key::Backspace), Cmd::Backspace) << "Backspace keeps its command";
  EXPECT_EQ(cp.Translate(Key::F(11)), Cmd::Undo);
  EXPECT_EQ(cp.Translate(Key::AltBackspace), Cmd::Undo) << "the command's own key still works";
  EXPECT_EQ(cp.Translate(Key::Enter), Cmd::TypeChar) << "a freed Enter is character 13";
  EXPECT_EQ(cp.Translate(Key::Alt('x')), Cmd::Load) << "rebinding replaces";

  // Room for as many new keys as the table has left, then a problem for each one more.
  std::string many;
  // The three loops make 36, 20 and 26 lines, 82 in all. Order matters: Shift-F1 comes first and
  // must still find room, while Ctrl-Z comes last and must be the one named by the last problem.
  for (int n = 1; n <= 12; ++n)
    for (const char* mod : {"Shift-F", "Ctrl-F", "Alt-F"}) many += mod + std::to_string(n) + " help\n";
  for (const char* key : {"Up", "Down", "Left", "Right", "Home", "End", "PgUp", "PgDn", "Ins", "Del"})
    for (const char* mod : {"Ctrl-", "Alt-"}) many += mod + std::string(key) + " help\n";
  for (char c = 'A'; c <= 'Z'; ++c) many += std::string("Ctrl-") + c + " help\n";
  KeyMap full = ParseKeyMap(many);
  // With no problems from parsing, those found after ApplyKeyMap can only be its own, which it
  // adds to the same list.
  ASSERT_TRUE(full.problems.empty());
  ApplyKeyMap(full, cp);
  ASSERT_FALSE(full.problems.empty());
  EXPECT_EQ(full.problems.back().text, "the key table is full: Ctrl-Z is not bound");
  EXPECT_EQ(cp.Translate(Key::Ctrl('z')), Cmd::TypeChar);
  EXPECT_EQ(cp.Translate(Key::Alt('h')), Cmd::Help) << "what was bound before stays";
  EXPECT_EQ(cp.Translate(Key::ShiftF(1)), Cmd::Help);
}

// The key word a terminal's bytes decode to, as the terminal console hands it on.
KeyWord Decoded(std::string_view bytes) {
  // A new decoder for each call, so no half-read sequence carries over. Only the first input is
  // taken, and 0 is returned if the bytes give none or one that is not a key event.
  TermDecoder d;
  d.Feed(bytes);
  std::optional<TermInput> in = d.Next();
  return in && in->kind == TermInput::Event ? in->event.key : 0;
}

class KeyMapLoopTest : public EditorFixture {
 protected:
  // Call it before Run, as the map is read when the editor starts. Any earlier map is replaced,
  // and the temporary stream closes at the end of its statement, so the text is on the disk by the
  // time this returns.
  void WriteMap(const std::string& text) {
    std::filesystem::create_directories(ConfigHome() + "/velmor");
    std::ofstream(ConfigHome() + "/velmor/keys", std::ios::trunc) << text;
  }
  TempDir dir;
};

// With Ctrl-S and Ctrl-Z in the map, on the real editor loop: Ctrl-Z undoes and Ctrl-S saves,
// from their control bytes and in the modifyOtherKeys and kitty forms; the glyphs still type.
TEST_F(KeyMapLoopTest, MappedCtrlLettersUndoAndSaveInEveryForm) {
  struct Form {
    const char* name;
    std::string ctrlS, ctrlZ;
  };
  // Control bytes are the letter's place in the alphabet: 19 for S, 26 for Z. The other two forms
  // carry the character code, 115 for s and 122 for z, and a modifier of 5, which is 1 plus 4 for
  // Ctrl.
  const Form forms[] = {
      {"control bytes", "\x13", "\x1a"},
      {"modifyOtherKeys", "\x1b[27;5;115~", "\x1b[27;5;122~"},
      {"kitty", "\x1b[115;5u", "\x1b[122;5u"},
  };
  for (const Form& f : forms) {
    SCOPED_TRACE(f.name);
    UseConsole(true, true);
    WriteMap("Ctrl-S save-whole\nCtrl-Z undo\n");
    // The form's first letter names the file, c.ans, m.ans or k.ans, so no form opens a drawing
    // that an earlier one saved.
    const std::string file = dir.path() + "/" + f.name[0] + ".ans";
    const std::string savedAs = std::string(1, f.name[0]) + ".ans";  // the name as typed
    ASSERT_EQ(Decoded(f.ctrlS), Key::Ctrl('s'));
    ASSERT_EQ(Decoded(f.ctrlZ), Key::Ctrl('z'));
    Cell afterUndo;
    // One Ctrl-Z must blank the cell of the "a" although "b" was typed after it, so the two
    // letters are undone as one step. The cursor goes back as well: "cd" then starts at column 1
    // and the glyph lands in column 3.
    con().Type("ab").Key(Decoded(f.ctrlZ)).Do([&] { afterUndo = EditCell(1, 1); });
    con().Type("cd").Key(Decoded("\u203C")).Key(Decoded(f.ctrlS));
    Run({file});
    EXPECT_EQ(afterUndo, (Cell{' ', 0x03})) << "Ctrl-Z undid the typing";
    EXPECT_EQ(EditCell(3, 1).ch, 0x13) << "\u203C from the terminal types its glyph";
    EXPECT_FALSE(DrawingChanged(*Ed().Edited)) << "Ctrl-S saved";
    const std::string saved = dir.Read(savedAs);
    EXPECT_NE(saved.find("cd\x13"), std::string::npos) << saved;
  }
}

TEST_F(KeyMapLoopTest, AltAInTheCsiUFormOpensTheColourGrid) {
  std::string header;
  // 97 is "a" and the modifier 3 is 1 plus 2 for Alt. The heading is copied before Esc closes the
  // grid; columns 34 to 47 are exactly its 14 characters.
  con().Key(Decoded("\x1b[97;3u")).Do([&] { header = ScreenText(5, 34, 47); }).Key(Key::Esc);
  Run();
  EXPECT_EQ(header, "[ Pick Color ]");
}

// A bad line 2: a notice at start names the file and the line; the other lines hold.
TEST_F(KeyMapLoopTest, ABadLineIsNamedAtStartAndTheOthersHold) {
  // The bad line stands between two good ones, so the checks below cover a line before it and a
  // line after it.
  WriteMap("Ctrl-Z undo\nCtrl-Q no-such-command\nAlt-W none\n");
  std::vector<std::string> notice;
  // Runs inside the loop while the notice is still up; once Run returns, the screen no longer
  // shows it.
  con().Do([&] {
    for (int row = 1; row <= 25; ++row) notice.push_back(ScreenText(row));
  });
  con().Key(Key::Enter);  // closes the notice, and is used up
  Cell typed, undone;
  con().Type("x").Do([&] { typed = EditCell(1, 1); }).Key(Key::Ctrl('z')).Do([&] { undone = EditCell(1, 1); });
  CommandCode altW = 255;
  // Asks the running editor's own table, because pressing a freed key would leave nothing to see.
  con().Do([&] { altW = Ed().EditorCommands.Translate(Key::Alt('w')); });
  Run();
  const std::string path = ConfigHome() + "/velmor/keys";
  // Searches row by row, so a text that is broken across two rows is not found.
  auto shown = [&notice](const std::string& text) {
    for (const std::string& row : notice)
      if (row.find(text) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(shown("[ Key map ]"));
  EXPECT_TRUE(shown("keys:2: no command \"no-such-command\""));
  // Only the end of the path is looked for, as the whole of it may not fit on one row.
  // "/velmor/keys" is 12 characters, so ConfigHome() must supply at least 8 more or substr throws.
  EXPECT_TRUE(shown(path.substr(path.size() - 20)));
  EXPECT_EQ(typed.ch, 'x') << "the closing key was not typed";
  EXPECT_EQ(undone.ch, ' ') << "line 1 holds";
  EXPECT_EQ(altW, Cmd::None) << "line 3 holds: Alt-W is free";
}

}  // namespace
