// A fresh arena, screen and output state on the headless console, for tests of toolkit pieces
// without the editor.
#pragma once
#include <gtest/gtest.h>

#include "platform/pc/arena.h"
#include "platform/pc/console.h"
#include "platform/pc/headless_console.h"
#include "platform/pc/video.h"
#include "platform/toolkit/window.h"

class ToolkitFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ArenaInit(64 * 1024);
    SetConsole(&console);
    Video.Reset();
    ResetOutputState();
  }
  void TearDown() override {
    SetConsole(nullptr);
    ArenaRelease();
  }
  HeadlessConsole console;
};
