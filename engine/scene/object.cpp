#include "engine/scene/object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<InstanceId> nextInstanceId{1};
}

Object::Object() : instanceId_(nextInstanceId.fetch_add(1)), life_(std::make_shared<LifeToken>()) {}

Object::~Object() = default;

}  // namespace engine
