/*
 * Gives each new object its own id and a life token.
 */
#include "engine/scene/object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<InstanceId> nextInstanceId{1};
}

// Token and reference counts share one allocation, held until the last weak reference goes.
Object::Object()
    : instanceId_(nextInstanceId.fetch_add(1)), life_(std::allocate_shared<LifeToken>(block_pool::Allocator<LifeToken>())) {}

Object::~Object() = default;

}  // namespace engine
