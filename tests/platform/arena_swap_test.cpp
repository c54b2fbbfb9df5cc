// The arena given back to the system while a child runs, taken back, and discarded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/pc/arena.h"
#include "support/memory_probe.h"

namespace {

class ArenaGiveBackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ArenaInit(256 * 1024);
    for (std::size_t n : {4000, 20000, 7000}) {
      auto* p = static_cast<std::uint8_t*>(ArenaAlloc(n));
      std::memset(p, static_cast<int>(n & 0xFF) | 1, n);
      blocks.push_back(p);
    }
  }
  void TearDown() override { ArenaRelease(); }

  // The image: the arena from its base to the heap top.
  static std::vector<std::uint8_t> Image() { return {ArenaBase(), ArenaBase() + ArenaHeapTop()}; }

  std::vector<std::uint8_t*> blocks;
};

TEST_F(ArenaGiveBackTest, GivenBackTheMemoryLeavesAndFaults) {
  std::size_t top = ArenaHeapTop();
  ASSERT_EQ(ArenaPermissions(), "rw-p");
  ASSERT_GT(ArenaResidentKb(), 0);
  ASSERT_TRUE(ArenaGiveBack());
  EXPECT_EQ(ArenaPermissions(), "---p");
  EXPECT_EQ(ArenaResidentKb(), 0);
  EXPECT_FALSE(ArenaReadable());
  ASSERT_TRUE(ArenaTakeBack());
  EXPECT_EQ(ArenaPermissions(), "rw-p");
  EXPECT_TRUE(ArenaReadable());
  // What was given back is gone: the memory reads as zero (block headers too, so the heap
  // cannot be walked until the image is back).
  EXPECT_EQ(std::count(ArenaBase(), ArenaBase() + top, 0), static_cast<long>(top));
}

TEST_F(ArenaGiveBackTest, AnImagePutBackWithItsTopResetAllocatesAsBefore) {
  ArenaFree(blocks[1]);  // a hole inside the image
  std::vector<std::uint8_t> image = Image();
  std::size_t maxBefore = MaxAvail(), memBefore = MemAvail(), top = ArenaHeapTop();
  ASSERT_TRUE(ArenaGiveBack());
  ASSERT_TRUE(ArenaTakeBack());
  std::memcpy(ArenaBase(), image.data(), image.size());
  ArenaResetAboveHeapTop(top);
  EXPECT_EQ(ArenaHeapTop(), top);
  EXPECT_EQ(MaxAvail(), maxBefore);
  EXPECT_EQ(MemAvail(), memBefore);
  // The free space above the top and the hole inside are both usable again.
  void* large = ArenaAlloc(maxBefore);
  void* inHole = ArenaAlloc(19000);
  EXPECT_NE(large, nullptr);
  EXPECT_EQ(inHole, blocks[1]);
}

TEST_F(ArenaGiveBackTest, ADiscardedArenaIsBlankAndItsOldBlocksFreeHarmlessly) {
  ASSERT_TRUE(ArenaGiveBack());
  std::uint8_t* base = ArenaBase();
  ArenaDiscard();
  EXPECT_EQ(ArenaBase(), base);
  EXPECT_EQ(ArenaPermissions(), "rw-p");
  EXPECT_EQ(ArenaHeapTop(), 0u);
  for (std::uint8_t* p : blocks) ArenaFree(p);
  EXPECT_EQ(MaxAvail(), ArenaSize() - 16);
  EXPECT_NE(ArenaAlloc(1000), nullptr);
}

}  // namespace
