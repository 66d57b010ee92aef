/*
 * Serves small blocks from per-thread free lists, one for each size class, and passes larger
 * requests to the general allocator. allocate pops a list's head, after refill has carved a new
 * chunk if the list was empty; release pushes onto the calling thread's list. Blocks carry no
 * header, so the byte count alone selects the list on both sides.
 */
#include "engine/core/block_pool.h"

#include <array>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace engine::block_pool {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kClasses = kLargestBlock / kGranule;
// A refill carves this much at once into blocks of one size.
constexpr std::size_t kChunkBytes = 64 * 1024;
static_assert(alignof(std::max_align_t) <= kGranule, "blocks must suit every fundamental type");

// The link lives inside the free block's own memory, so releasing a block overwrites its first
// bytes.
struct FreeBlock {
  FreeBlock* next;
};

struct Pools {
  std::array<FreeBlock*, kClasses> free{};
  std::vector<void*> chunks;
  // Signed, because a thread that releases blocks taken on another can go below zero.
  std::ptrdiff_t inUse = 0;
};

// Every thread's lists, kept for the life of the process: the memory of a thread that ended may
// still hold objects another thread gives back, and stays reachable from here.
struct Registry {
  std::mutex mutex;
  std::vector<Pools*> all;
};
Registry& registry() {
  static Registry* const instance = new Registry;
  return *instance;
}

// The lock is taken only on a thread's first call, to register its lists.
Pools& local() {
  thread_local Pools* pools = nullptr;
  if (!pools) {
    pools = new Pools;
    Registry& r = registry();
    const std::lock_guard<std::mutex> lock(r.mutex);
    r.all.push_back(pools);
  }
  return *pools;
}

// Rounds up to whole granules: 1 to 16 bytes give class 0, 17 gives 1 and 1024 gives 63. Zero
// would wrap around, so callers raise it to 1 first.
std::size_t classOf(std::size_t bytes) { return (bytes + kGranule - 1) / kGranule - 1; }

void refill(Pools& pools, std::size_t cls) {
  const std::size_t size = (cls + 1) * kGranule;
  auto* chunk = static_cast<unsigned char*>(::operator new(kChunkBytes));
  pools.chunks.push_back(chunk);
  FreeBlock* head = pools.free[cls];
  // Carving from the back leaves the lowest address at the head. For 48-byte blocks, 1365 fit and
  // the last 16 bytes of the chunk stay unused.
  for (std::size_t offset = kChunkBytes / size * size; offset >= size; offset -= size) {
    auto* block = reinterpret_cast<FreeBlock*>(chunk + offset - size);
    block->next = head;
    head = block;
  }
  pools.free[cls] = head;
}

}  // namespace

void* allocate(std::size_t bytes) {
  if (bytes == 0) bytes = 1;
  if (!kPooled || bytes > kLargestBlock) return ::operator new(bytes);
  Pools& pools = local();
  const std::size_t cls = classOf(bytes);
  if (!pools.free[cls]) refill(pools, cls);
  FreeBlock* block = pools.free[cls];
  pools.free[cls] = block->next;
  ++pools.inUse;
  return block;
}

void release(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  if (bytes == 0) bytes = 1;
  if (!kPooled || bytes > kLargestBlock) {
    ::operator delete(block);
    return;
  }
  Pools& pools = local();
  const std::size_t cls = classOf(bytes);
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = pools.free[cls];
  pools.free[cls] = freed;
  --pools.inUse;
}

std::ptrdiff_t blocksInUse() { return local().inUse; }

bool pooled() { return kPooled; }

}  // namespace engine::block_pool
