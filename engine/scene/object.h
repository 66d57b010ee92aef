#pragma once
// The base of everything that lives in a scene (scene objects and components): an instance id and a
// life token that existence-checked references watch. Their memory comes from the block pool
// (engine/core/block_pool.h), as a level makes and frees thousands of them at once.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "engine/core/block_pool.h"
#include "engine/core/life_token.h"

namespace engine {

using InstanceId = std::int64_t;

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  static void* operator new(std::size_t bytes) { return block_pool::allocate(bytes); }
  static void operator delete(void* block, std::size_t bytes) noexcept { block_pool::release(block, bytes); }
  // Types aligned beyond the pool's blocks go to the general allocator.
  static void* operator new(std::size_t bytes, std::align_val_t alignment) { return ::operator new(bytes, alignment); }
  static void operator delete(void* block, std::size_t, std::align_val_t alignment) noexcept {
    ::operator delete(block, alignment);
  }

  InstanceId instanceId() const { return instanceId_; }
  // False once the object has been destroyed (at the end of the frame Destroy was called in).
  bool exists() const { return static_cast<bool>(life_); }
  // What references hold: it expires when the object is gone.
  std::weak_ptr<LifeToken> lifeToken() const { return life_; }

 protected:
  // Called by the scene when the object is really gone.
  void endLife() { life_.reset(); }

 private:
  InstanceId instanceId_;
  std::shared_ptr<LifeToken> life_;
};

}  // namespace engine
