// A fresh arena, screen and output state on the headless console, for tests of toolkit pieces
// without the editor.
#pragma once
#include <gtest/gtest.h>

#include "platform/arena.h"
#include "platform/console.h"
#include "platform/headless_console.h"
#include "platform/video.h"
#include "platform/window.h"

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
