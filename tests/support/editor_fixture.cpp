#include "support/editor_fixture.h"

#include "app/editor_main.h"
#include "editor/screen_windows.h"
#include "editor/state.h"
#include "platform/pc/console.h"
#include "platform/toolkit/window.h"

namespace {

// Destroys the data segment a run left behind (a script that ran out ends the editor without its
// shutdown), so that what it holds outside the arena, the drawing's cells, is given back. A
// segment in an arena that is gone already is only forgotten.
void DropDataSegment() {
  const auto* at = reinterpret_cast<const std::uint8_t*>(State);
  if (State && ArenaBase() && at >= ArenaBase() && at < ArenaBase() + ArenaSize()) FreeDataSegment();
  State = nullptr;
}

}  // namespace

void EditorFixture::SetUp() { UseConsole(true, true); }

void EditorFixture::TearDown() {
  taken_.clear();
  DropDataSegment();
  SetConsole(nullptr);
  ArenaRelease();
}

void EditorFixture::UseConsole(bool color, bool mouse, int cols, int rows) {
  console_ = std::make_unique<HeadlessConsole>(color, mouse, cols, rows);
  SetConsole(console_.get());
  Video.Reset();
  Video.color = color;
}

void EditorFixture::TakeAllMemory() {
  while (std::size_t n = MaxAvail()) {
    void* p = ArenaAlloc(n);
    if (!p) break;
    taken_.push_back(p);
  }
}

void EditorFixture::GiveBackMemory() {
  for (void* p : taken_) ArenaFree(p);
  taken_.clear();
}

int EditorFixture::Run(std::vector<std::string> args) {
  DropDataSegment();  // a run left by an exhausted script keeps its data segment in the old arena
  ArenaInit(arenaSize_);
  try {
    return RunEditor(args);
  } catch (const ScriptExhausted&) {
    UpdateScreen();  // the screen as the next frame would show it
    return -1;
  }
}

std::string EditorFixture::ScreenText(int row, int from, int to) {
  std::string s;
  for (int x = from; x <= to; ++x) s += static_cast<char>(Video.At(x, row).ch);
  return s;
}

std::vector<Cell> EditorFixture::ScreenCells() {
  std::vector<Cell> cells;
  for (int y = 1; y <= ScreenRows; ++y)
    for (int x = 1; x <= ScreenCols; ++x) cells.push_back(Video.At(x, y));
  return cells;
}

void EditorFixture::StartAt(int x, int y) {
  con().Do([x, y] { State->View->GotoCell(x, y); });
}

void EditorFixture::PutDrawing(int x, int y, const std::string& text, std::uint8_t attr) {
  for (std::size_t i = 0; i < text.size() && x + static_cast<int>(i) <= DrawingCols; ++i)
    State->Drawing->Put(x + static_cast<int>(i), y, Cell{static_cast<std::uint8_t>(text[i]), attr});
  DrawingIsTheStart();
}

void EditorFixture::DrawingIsTheStart() {
  EditedDrawing& e = *State->Edited;
  e.history.Reset(e.doc);
  e.savedMark = e.history.Mark();
  ShowFileName();
  SelectEditWindow();
  State->View->Refresh();
}
