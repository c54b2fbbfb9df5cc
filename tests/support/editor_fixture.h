// Drives the real editor on the headless console and reads video memory back.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "app/editor_main.h"
#include "platform/pc/arena.h"
#include "support/child_tools.h"
#include "support/temp_dir.h"
#include "platform/pc/headless_console.h"
#include "platform/pc/video.h"

// Shows a cell in failure messages as its character and attribute in hexadecimal.
inline void PrintTo(const Cell& c, std::ostream* os) {
  *os << "{ch 0x" << std::hex << int(c.ch) << ", attr 0x" << int(c.attr) << std::dec << "}";
}

class EditorFixture : public ::testing::Test {
 public:
  // After a fixture wrote into the drawing: the drawing as it stands is where the history starts
  // and what counts as saved, as if it had been loaded; and it is shown.
  static void DrawingIsTheStart();
  // The running (or last run) editor's session and its context, from scripted actions or after
  // a run whose script ran out; Running() says whether there is one.
  static EditorSession& Session() { return *run_->Session(); }
  static EditorContext& Ed() { return Session().editor; }
  static bool Running() { return run_ && run_->Session(); }

 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs the editor with the arguments until it ends (the exit code) or the scripted input runs
  // out (-1; the screen and the editor's session then stay as the editor left them).
  int Run(std::vector<std::string> args = {NoSuchFile});
  // The arena size for the next Run.
  void SetArenaSize(std::size_t bytes) { arenaSize_ = bytes; }
  // Creates a fresh console (colour or monochrome, with or without a mouse, of a screen size) for
  // the next Run.
  void UseConsole(bool color, bool mouse, int cols = ScreenCols, int rows = ScreenRows);

  HeadlessConsole& con() { return *console_; }
  // The characters of a screen row (1-based), columns from..to inclusive.
  static std::string ScreenText(int row, int from = 1, int to = ScreenCols);
  // The cell at an editing-window position (column 1-80, row 1-23).
  static Cell EditCell(int x, int y) { return Video.At(x, y + 2); }
  // The editing cursor in window coordinates.
  static int CursorCol() { return Video.cursorX; }
  static int CursorRow() { return Video.cursorY - 2; }
  // Every screen cell, row by row (to compare the whole screen before and after).
  static std::vector<Cell> ScreenCells();
  // Places the editing cursor on cell (x, y) of the drawing from a scripted action.
  void StartAt(int x, int y);
  // Puts a text straight into the drawing at (x, y) in an attribute, as a test fixture, and shows it.
  static void PutDrawing(int x, int y, const std::string& text, std::uint8_t attr);


  // Takes every free byte of the arena, so that what follows meets "no memory"; call both from
  // scripted actions. GiveBackMemory frees the blocks again.
  void TakeAllMemory();
  void GiveBackMemory();

  // A name that never exists, so the editor starts empty without opening the picker.
  static constexpr const char* NoSuchFile = "/nonexistent-velmor-test-dir/none.ans";

  // Where the editor keeps drawings for their recovery during the test ($XDG_STATE_HOME).
  const std::string& StateHome() const { return stateHome_.path(); }
  // Where the editor finds its key map during the test ($XDG_CONFIG_HOME, empty unless written).
  const std::string& ConfigHome() const { return configHome_.path(); }

 private:
  // Every test keeps its recovery snapshots apart, in a directory of its own.
  TempDir stateHome_;
  ScopedEnv stateHomeEnv_{"XDG_STATE_HOME", stateHome_.path()};
  // Nor does a user's own key map reach a test.
  TempDir configHome_;
  ScopedEnv configHomeEnv_{"XDG_CONFIG_HOME", configHome_.path()};
  std::unique_ptr<HeadlessConsole> console_;
  // The run of the editor the test drives; the one a static accessor reads.
  EditorRun ownRun_;
  static inline EditorRun* run_ = nullptr;
  std::size_t arenaSize_ = DefaultArenaSize;
  std::vector<void*> taken_;
};
