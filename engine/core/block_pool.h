#pragma once
// Memory for the scene's objects and components and their life tokens. A level makes and frees them
// by the thousand in one frame, and a general-purpose allocator then spends much of a level's build
// searching and merging what the previous level freed. Here a freed block waits on a free list of
// its size for the next object of that size: taking and giving one back are a few instructions.
//
// Each thread has its own free lists, so no lock is taken; a block may be given back on another
// thread than the one it came from. The memory stays with the process until it ends: the lists only
// ever hold as much as the largest scene needed at once.

#include <cstddef>
#include <new>

namespace engine::block_pool {

// Blocks up to this size come from the free lists, in steps of kGranule bytes; larger ones from the
// general allocator.
inline constexpr std::size_t kGranule = 16;
inline constexpr std::size_t kLargestBlock = 1024;

void* allocate(std::size_t bytes);
// Gives back a block that allocate(bytes) returned, with the same size.
void release(void* block, std::size_t bytes) noexcept;

// Blocks this thread took from its lists and has not given back (for tests); a block given back on
// another thread counts there.
std::ptrdiff_t blocksInUse();
// False under AddressSanitizer: every block then comes from the general allocator, which the
// sanitizer watches (a block waiting on a free list would hide a use after free).
bool pooled();

// An allocator over the pool, for std::allocate_shared.
template <class T>
struct Allocator {
  using value_type = T;
  Allocator() = default;
  template <class U>
  Allocator(const Allocator<U>&) noexcept {}  // NOLINT(google-explicit-constructor): rebinding
  T* allocate(std::size_t n) { return static_cast<T*>(block_pool::allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { block_pool::release(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const Allocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace engine::block_pool
