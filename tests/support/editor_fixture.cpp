#include "support/editor_fixture.h"

#include "app/editor_main.h"
#include "editor/state.h"
#include "platform/console.h"
#include "platform/window.h"

void EditorFixture::SetUp() { UseConsole(true, true); }

void EditorFixture::TearDown() {
  SetConsole(nullptr);
  ArenaRelease();
}

void EditorFixture::UseConsole(bool color, bool mouse) {
  console_ = std::make_unique<HeadlessConsole>(color, mouse);
  SetConsole(console_.get());
  Video.Reset();
  Video.color = color;
}

int EditorFixture::Run(std::vector<std::string> args) {
  State = nullptr;  // a run left by an exhausted script keeps its data segment in the old arena
  ArenaInit(arenaSize_);
  try {
    return RunEditor(args);
  } catch (const ScriptExhausted&) {
    return -1;
  }
}

std::string EditorFixture::ScreenText(int row, int from, int to) {
  std::string s;
  for (int x = from; x <= to; ++x) s += static_cast<char>(Video.At(x, row).ch);
  return s;
}

void EditorFixture::PutDrawing(int x, int y, const std::string& text, std::uint8_t attr) {
  for (std::size_t i = 0; i < text.size() && x + static_cast<int>(i) <= ScreenCols; ++i)
    Video.At(x + static_cast<int>(i), y + 2) = Cell{static_cast<std::uint8_t>(text[i]), attr};
}
