#pragma once
// Physics: ray casts against the live colliders. Reach it as engine.physics().

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/ray.h"
#include "engine/scene/ref.h"

namespace engine {

class Collider;
class Engine;

// Bit n selects layer n.
using LayerMask = std::uint32_t;
constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
constexpr LayerMask layerBit(int layer) { return layer >= 0 && layer < 32 ? LayerMask{1} << layer : 0u; }

struct RaycastHit {
  Ref<Collider> collider;
  glm::vec3 point{0.0f};  // where the ray enters the collider, world space
  float distance = 0.0f;  // from the ray's origin
};

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  explicit Physics(Engine& engine) : engine_(engine) {}
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  // The nearest live collider on a layer of the mask that the ray enters within maxDistance.
  // The direction need not be unit length; a zero one is refused with an error.
  std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction,
                                    float maxDistance = kInfinity, LayerMask layerMask = kAllLayers) const;
  std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = kInfinity,
                                    LayerMask layerMask = kAllLayers) const {
    return raycast(ray.origin, ray.direction, maxDistance, layerMask);
  }

  // Colliders that are active and enabled now.
  std::size_t liveColliderCount() const { return live_.size(); }

 private:
  friend class Collider;
  void add(Collider& collider);
  void remove(Collider& collider);

  [[maybe_unused]] Engine& engine_;
  std::vector<Collider*> live_;
};

}  // namespace engine
