/*
 * Builds the world a swap test starts from and takes it down again. SetUp installs the console and
 * fills a new arena with patterned blocks, which Image() copies for comparison before and after a
 * run. TearDown resets the engine's global state so that nothing reaches the next test.
 */
#include "shell/swap_fixture.h"

#include <cstring>

#include "platform/pc/arena.h"
#include "platform/dos/child_process.h"
#include "platform/dos/drive_facts.h"
#include "platform/pc/memory_managers.h"
#include "shell/swap_media.h"
#include "support/child_tools.h"

void SwapFixture::SetUp() {
  SetConsole(&console);
  ArenaInit(96 * 1024);
  // Blocks of different sizes and fillings, one freed again to leave a hole inside the image.
  std::vector<void*> blocks;
  int fill = 1;
  for (std::size_t n : {1000, 17000, 333, 30000, 5000}) {
    auto* p = static_cast<std::uint8_t*>(ArenaAlloc(n));
    // The factor 31 gives each block another starting byte: 31 for the first, 62 for the second.
    for (std::size_t i = 0; i < n; ++i) p[i] = static_cast<std::uint8_t>(fill * 31 + i * 7);
    blocks.push_back(p);
    ++fill;
  }
  ArenaFree(blocks[2]);
}

void SwapFixture::TearDown() {
  SetChildStartedObserver({});
  InstallExpandedMemory(nullptr);
  InstallXmsDriver(nullptr);
  SetDriveQuery(nullptr);
  SwapEngine.file.reset();
  SwapEngine = SwapEngineState{};
  SwapConfig = SwapSettings{};
  SwapMessages = true;
  ArenaRelease();
  SetConsole(nullptr);
}

std::vector<std::uint8_t> SwapFixture::Image() { return {ArenaBase(), ArenaBase() + ArenaHeapTop()}; }

std::string SwapFixture::Script(const std::string& name, const std::string& body) const {
  return WriteScript(dir.File(name), body);
}
