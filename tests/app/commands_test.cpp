// The command table's one door: every command, the fast menu's choice included, passes through
// Dispatch, which shows it to the watch before and after it runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/commands.h"
#include "editor/command_codes.h"
#include "editor/editor_context.h"
#include "platform/pc/keys.h"
#include "support/editor_fixture.h"

namespace {

// Notes "+code" before and "-code" after each command, and whether the drawing had the typed
// character when the command ended.
class Recorder : public CommandWatch {
 public:
  void Before(const CommandRow& row, const CommandCall& call) override {
    events.push_back("+" + std::to_string(call.code));
    EXPECT_EQ(CommandRowOf(call.code), &row);
  }
  void After(const CommandRow&, const CommandCall& call) override { events.push_back("-" + std::to_string(call.code)); }
  std::vector<std::string> events;
};

class CommandsTest : public EditorFixture {};

TEST_F(CommandsTest, TheWatchSeesEveryCommandAroundItsRunTheFastMenusChoiceInside) {
  Recorder recorder;
  con().Do([&] { Session().watch = &recorder; });
  con().Type("a");
  con().Key(Key::Esc).Key(Key::Down).Key(Key::Enter);  // the fast menu's second item: blinking
  con().Key(Key::F(11));                                // bound to nothing: no command at all
  Run();
  const std::vector<std::string> want = {"+1", "-1", "+4", "+203", "-203", "-4"};
  EXPECT_EQ(recorder.events, want);
  EXPECT_EQ(CurrentAttr(Ed()) & 0x80, 0x80) << "the chosen command ran";
}

TEST_F(CommandsTest, EveryRowsKeysGiveItsCodes) {
  con().Do([] {
    for (const CommandRow& row : Commands())
      for (KeyWord first : row.keys) {
        if (first == 0) continue;
        for (int k = 0; k < row.count; ++k) {
          const KeyWord key = static_cast<KeyWord>(first + (k << 8));
          EXPECT_EQ(Ed().EditorCommands.Translate(key), row.code + k) << std::hex << key;
        }
      }
  });
  Run();
}

}  // namespace
