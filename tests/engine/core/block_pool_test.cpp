// The block pool the scene's objects and components come from.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "engine/core/block_pool.h"
#include "engine/scene/scene.h"
#include "tests/support/test_engine.h"

namespace {

namespace block_pool = engine::block_pool;

// The test's own record of an allocation. The pool wants the size again on release, and `mark` is
// the value written to every byte.
struct Block {
  unsigned char* at;
  std::size_t size;
  unsigned char mark;
};

bool intact(const Block& b) {
  for (std::size_t i = 0; i < b.size; ++i)
    if (b.at[i] != b.mark) return false;
  return true;
}

TEST(BlockPool, BlocksOfEverySizeAreTheirOwnUntilGivenBackAndAreReusedAfter) {
  // A fixed seed gives the same sequence of sizes on each run, so a failure can be repeated.
  std::mt19937 random(7);
  // Reaches 200 bytes past the largest pooled block, so requests too big for the pool are mixed in
  // with the rest.
  std::uniform_int_distribution<std::size_t> size(1, block_pool::kLargestBlock + 200);
  std::vector<Block> live;
  // Blocks may already be in use elsewhere in the process, so the end is compared with this count
  // and not with zero.
  const std::ptrdiff_t before = block_pool::blocksInUse();
  for (int round = 0; round < 4; ++round) {
    for (int i = 0; i < 3000; ++i) {
      // The mark is the index modulo 256: block 300 gets 44, and blocks allocated one after
      // another differ.
      Block b{nullptr, size(random), static_cast<unsigned char>(i)};
      b.at = static_cast<unsigned char*>(block_pool::allocate(b.size));
      ASSERT_EQ(reinterpret_cast<std::uintptr_t>(b.at) % alignof(std::max_align_t), 0u);
      std::memset(b.at, b.mark, b.size);
      live.push_back(b);
    }
    // Every block still holds what was written into it: none was handed out twice.
    for (const Block& b : live) ASSERT_TRUE(intact(b)) << "a block of " << b.size << " bytes was overwritten";
    // Give back every other one; the next round takes the freed blocks again.
    std::vector<Block> kept;
    // The survivors carry over and are checked again next round: 3000 leave 1500, then 4500 leave
    // 2250, 5250 leave 2625 and 5625 leave 2812.
    for (std::size_t i = 0; i < live.size(); ++i) {
      if (i % 2 == 0) block_pool::release(live[i].at, live[i].size);
      else kept.push_back(live[i]);
    }
    live = std::move(kept);
  }
  for (const Block& b : live) {
    EXPECT_TRUE(intact(b));
    block_pool::release(b.at, b.size);
  }
  EXPECT_EQ(block_pool::blocksInUse(), before);
}

TEST(BlockPool, AFreedBlockServesTheNextOfItsSize) {
  // Getting the same address back is a property of the pool; a general allocator does not promise
  // it.
  if (!block_pool::pooled()) GTEST_SKIP() << "under AddressSanitizer every block comes from the general allocator";
  void* first = block_pool::allocate(200);
  block_pool::release(first, 200);
  void* again = block_pool::allocate(193);  // the same class of 208 bytes
  EXPECT_EQ(again, first);
  void* other = block_pool::allocate(300);
  EXPECT_NE(other, first);
  // The size given back is the one of the latest request, 193, though the block was first taken as
  // 200; both belong to the same class.
  block_pool::release(again, 193);
  block_pool::release(other, 300);
}

TEST(BlockPool, SceneObjectsAndTheirComponentsGiveTheirBlocksBackWhenDestroyed) {
  if (!block_pool::pooled()) GTEST_SKIP() << "under AddressSanitizer every block comes from the general allocator";
  const std::ptrdiff_t before = block_pool::blocksInUse();
  {
    testing_support::TestEngine t;
    // Counted once the engine is up, so blocks it holds for itself stay out of the sums below.
    const std::ptrdiff_t empty = block_pool::blocksInUse();
    engine::SceneObject& o = t.scene().createObject("O");
    o.addComponent<engine::Component>();
    EXPECT_EQ(block_pool::blocksInUse(), empty + 4) << "each of the two with its life token";
    o.destroy();
    // The blocks are counted only after a frame has run, which gives the destruction time to be
    // carried out.
    t.frame();
    EXPECT_EQ(block_pool::blocksInUse(), empty);
  }
  // The scope above has ended and taken the engine with it, so blocks held by the engine itself
  // must be back too.
  EXPECT_EQ(block_pool::blocksInUse(), before);
}

}  // namespace
