// The editor's key bindings and the matching rules of its command processor.
#include <gtest/gtest.h>

#include "editor/cursor.h"
#include "editor/command_codes.h"
#include "editor/editor_context.h"
#include "platform/pc/keys.h"
#include "support/editor_fixture.h"

namespace {

// Checks which command code each key word gives, and how bindings are added, replaced and removed.
// The tests put their checks into scripted console actions, and Run then plays the script through
// the editor, so expectations inside a Do lambda are evaluated during Run and those after it see
// the final screen. Both ways of asking are used: Translate is called directly for the codes, and
// a key is sent through the loop to see its effect.
class KeyTableTest : public EditorFixture {};

TEST_F(KeyTableTest, KeysTranslateToTheirCommands) {
  struct Case {
    const char* name;
    KeyWord key;
    CommandCode code;
  };
  // A key word holds the scan code in its high byte and the character in its low byte: 0x1E61 is
  // scan 0x1E with 'a' (0x61). Code 0 means that nothing is bound, while 1 is what character keys
  // without a command of their own give, Ctrl-A and 128 included. Function keys run in sequence:
  // F1 to F10 from 211, Alt from 221, Ctrl from 231, ending at Ctrl-F5 with 235.
  const Case cases[] = {
      {"Enter", Key::Enter, 3},        {"keypad Enter", 0xE00D, 3},       {"Ctrl-M", Key::Ctrl('m'), 3},
      {"Esc", Key::Esc, 4},            {"Ctrl-[", 0x1A1B, 4},             {"Ctrl-H", Key::Ctrl('h'), 24},
      {"Backspace", Key::Backspace, 24}, {"Ctrl-I", Key::Ctrl('i'), 32},  {"Tab", Key::Tab, 32},
      {"Shift-Tab", Key::ShiftTab, 33}, {"Up", Key::Up, 12},              {"Down", Key::Down, 13},
      {"Left", Key::Left, 10},         {"Right", Key::Right, 11},         {"Home", Key::Home, 8},
      {"End", Key::End, 9},            {"Del", Key::Del, 25},             {"Ins", Key::Ins, 30},
      {"PgUp", Key::PgUp, 18},         {"PgDn", Key::PgDn, 19},           {"F1", Key::F(1), 211},
      {"F10", Key::F(10), 220},        {"Alt-F1", Key::AltF(1), 221},     {"Alt-F7", Key::AltF(7), 227},
      {"Alt-F10", Key::AltF(10), 230}, {"Ctrl-F1", Key::CtrlF(1), 231},   {"Ctrl-F2", Key::CtrlF(2), 232},
      {"Ctrl-F5", Key::CtrlF(5), 235}, {"Ctrl-F6", Key::CtrlF(6), 0},     {"Shift-F1", Key::ShiftF(1), 0},
      {"Alt-S", Key::Alt('s'), 113},   {"Alt-X", Key::Alt('x'), 47},      {"Alt-A", Key::Alt('a'), 201},
      {"Alt-U", Key::Alt('u'), 202},   {"Alt-B", Key::Alt('b'), 203},     {"Alt-L", Key::Alt('l'), 204},
      {"Alt-Z", Key::Alt('z'), 205},   {"Alt-F", Key::Alt('f'), 206},     {"Alt-M", Key::Alt('m'), 207},
      {"Alt-C", Key::Alt('c'), 208},   {"Alt-R", Key::Alt('r'), 209},     {"Alt-J", Key::Alt('j'), 210},
      {"Alt-P", Key::Alt('p'), 240},   {"Alt-I", Key::Alt('i'), 241},     {"Alt-G", Key::Alt('g'), 242},
      {"Alt-V", Key::Alt('v'), 243},   {"Alt-Y", Key::Alt('y'), 244},     {"Alt-D", Key::Alt('d'), 245},
      {"Alt-E", Key::Alt('e'), 246},   {"Alt-H", Key::Alt('h'), 31},      {"Alt-Q", Key::Alt('q'), 0},
      {"letter a", 0x1E61, 1},         {"character 128", 0x0080, 1},      {"character 255", 0x00FF, 1},
      {"Ctrl-A", Key::Ctrl('a'), 1},   {"Ctrl-G", Key::Ctrl('g'), 1},     {"Ctrl-Backspace", Key::CtrlBackspace, 0},
      {"left button", Key::MouseLeft, 6}, {"right button", Key::MouseRight, 4}, {"both buttons", Key::MouseBoth, 0},
      {"Ctrl-PgUp", Key::CtrlPgUp, 62},  {"Ctrl-PgDn", Key::CtrlPgDn, 63},   {"Ctrl-Home", Key::CtrlHome, 64},
      {"Ctrl-End", Key::CtrlEnd, 65},    {"wheel up", Key::WheelUp, 60},     {"wheel down", Key::WheelDown, 61},
  };
  con().Do([&] {
    for (const Case& c : cases) EXPECT_EQ(Ed().EditorCommands.Translate(c.key), c.code) << c.name;
  });
  Run();
}

TEST_F(KeyTableTest, WithoutAMouseTheButtonsAreNotBound) {
  UseConsole(true, false);
  con().Do([] {
    EXPECT_EQ(Ed().EditorCommands.Translate(Key::MouseLeft), 0);
    EXPECT_EQ(Ed().EditorCommands.Translate(Key::MouseRight), 0);
    EXPECT_FALSE(Ed().EditorCommands.MouseButtons());
  });
  // A bound left click would have moved the cursor to column 20, row 8, and 'k' would have landed
  // there instead of at (1,1).
  con().Click(Key::MouseLeft, 20, 10).Type("k");
  Run();
  EXPECT_EQ(EditCell(1, 1).ch, 'k') << "the click was not read as a command";
}

TEST_F(KeyTableTest, RebindingReplacesAndTheTableHasRoom) {
  con().Do([] {
    CommandProcessor& cp = Ed().EditorCommands;
    EXPECT_TRUE(cp.AddCommand(250, 0x266C));  // l
    EXPECT_EQ(cp.Translate(0x266C), 250);
    EXPECT_TRUE(cp.AddCommand(3, 0x3920));    // Space as Enter
    EXPECT_EQ(cp.Translate(0x3920), 3);
    cp.RemoveCommand(0x266C);
    cp.RemoveCommand(0x3920);
    EXPECT_EQ(cp.Translate(0x266C), 1);
    EXPECT_EQ(cp.Translate(Key::Alt('h')), 31) << "removing keeps the other bindings";
    int added = 0;
    // AddCommand runs in the loop condition, so the loop ends at the first refusal and added
    // counts successes only. The range offers 77 keys; a count below 77 therefore proves a
    // refusal.
    for (int scan = 0xA0; scan <= 0xEC && cp.AddCommand(99, MakeKey(static_cast<std::uint8_t>(scan), 0)); ++scan)
      ++added;
    // At least one success also means that 0xA0 is bound, which the rebinding check below depends
    // on.
    EXPECT_GT(added, 0);
    EXPECT_LT(added, 0xEC - 0xA0 + 1) << "a full table refuses new bindings";
    EXPECT_TRUE(cp.AddCommand(98, MakeKey(0xA0, 0))) << "rebinding a bound key needs no room";
    EXPECT_EQ(cp.Translate(MakeKey(0xA0, 0)), 98);
  });
  Run();
}

}  // namespace
