/*
 * Runs the real editor against a headless console that plays a script. UseConsole installs the
 * console and resets Video, then Run makes a fresh arena and hands over to RunEditor, giving its
 * exit code, or -1 when the script runs out. Steps queued with Do run inside that call, which is
 * when Ed() is looked up.
 */
#include "support/editor_fixture.h"

#include "app/editor_main.h"
#include "editor/screen_windows.h"
#include "editor/editor_context.h"
#include "editor/edited_drawing.h"
#include "platform/pc/console.h"
#include "platform/toolkit/window.h"

void EditorFixture::SetUp() {
  run_ = &ownRun_;
  UseConsole(true, true);
}

void EditorFixture::TearDown() {
  // The pointers are forgotten, not freed one by one. The session ends while its arena still
  // exists, so ArenaRelease comes last.
  taken_.clear();
  ownRun_.End();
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
  // Asks for the largest free block each time, so smaller fragments are used up too.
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
  ownRun_.End();  // a run left by an exhausted script keeps its session in the old arena
  ArenaInit(arenaSize_);
  try {
    return RunEditor(args, ownRun_);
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
  con().Do([x, y] { Ed().View->GotoCell(x, y); });
}

void EditorFixture::PutDrawing(int x, int y, const std::string& text, std::uint8_t attr) {
  // Text beyond the right edge is cut: from x = 78 in 80 columns, three characters land.
  for (std::size_t i = 0; i < text.size() && x + static_cast<int>(i) <= Ed().Drawing->Cols(); ++i)
    Ed().Drawing->Put(x + static_cast<int>(i), y, Cell{static_cast<std::uint8_t>(text[i]), attr});
  DrawingIsTheStart();
}

void EditorFixture::DrawingIsTheStart() {
  EditedDrawing& e = *Ed().Edited;
  e.history.Reset(e.doc);
  // Read after the reset, so that it marks the new start of the history.
  e.savedMark = e.history.Mark();
  ShowFileName(Ed());
  SelectEditWindow(Ed());
  Ed().View->Refresh();
}
