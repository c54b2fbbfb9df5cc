// A swap engine test's world: a working directory for the swap file, an arena holding a known
// pattern, the headless console, and the engine's settings and doubles put back afterwards.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/pc/headless_console.h"
#include "support/temp_dir.h"

class SwapFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The image as it stands: the arena from its base to the heap top.
  static std::vector<std::uint8_t> Image();
  std::string SwapPath() const { return dir.File("Velmor.$$$"); }
  // An executable script in the working directory.
  std::string Script(const std::string& name, const std::string& body) const;

  TempDir dir;
  InDirectory inside{dir.path()};
  HeadlessConsole console;
};
