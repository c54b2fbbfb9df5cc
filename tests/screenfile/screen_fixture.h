// A window of the editing window's geometry on the headless console, with a fresh data segment
// and the video detected, for tests of the screen primitives, the interpreter and the music
// player without the editor loop. The status rows above the window hold a marker pattern, so
// a test can tell that nothing was written outside the window.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/headless_console.h"
#include "platform/pc/video.h"
#include "platform/toolkit/window.h"

class ScreenFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Replaces the window by one with this interior (screen coordinates), cleared to attribute 3.
  void UseWindow(int x1, int y1, int x2, int y2);
  // Every byte to the interpreter, in order.
  static void Feed(std::string_view bytes);

  // The cell at a window position.
  Cell At(int x, int y) const { return Video.At(window_->X1() + x - 1, window_->Y1() + y - 1); }
  // The characters of a window row without its trailing blanks.
  std::string RowText(int y) const;
  int CursorX() const { return WhereX(); }
  int CursorY() const { return WhereY(); }
  // Puts cells straight into the window.
  void Put(int x, int y, std::string_view text, std::uint8_t attr);
  void Fill(int x1, int y1, int x2, int y2, std::uint8_t ch, std::uint8_t attr);
  // The screen cells outside the window that differ from the marker pattern, as "x,y" texts.
  std::vector<std::string> ChangedOutside() const;

  Window* window() const { return window_; }
  HeadlessConsole console;

 private:
  void MarkOutside();
  Window* window_ = nullptr;
};

// A cell shown as its character and attribute in failure messages.
std::string ShowCell(const Cell& c);
// Bytes shown readably: printable ASCII as itself, everything else as <n>.
std::string ShowBytes(std::string_view bytes);
