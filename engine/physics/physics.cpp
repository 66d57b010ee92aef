/*
 * Keeps an unordered list of registered colliders and finds the nearest one a ray enters by
 * testing each in turn. Each collider stores its own index in the list, which add and remove must
 * keep matching so that removal needs no search.
 */
#include "engine/physics/physics.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"

namespace engine {

std::optional<RaycastHit> Physics::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                           LayerMask layerMask) const {
  const float length = glm::length(direction);
  // Written as a negated comparison so that a NaN length is refused too.
  if (!(length > 0.0f) || !std::isfinite(length)) {
    log::error("Physics::raycast: the direction is zero or not finite; pass the direction the ray should travel");
    return std::nullopt;
  }
  // Also refuses a NaN distance.
  if (!(maxDistance >= 0.0f)) return std::nullopt;

  // Unit length makes distances world units: (0, 0, -4) becomes (0, 0, -1).
  const Ray ray{origin, direction / length};
  Collider* nearest = nullptr;
  float nearestDistance = 0.0f;
  for (Collider* collider : live_) {
    if ((layerMask & layerBit(collider->sceneObject().layer())) == 0) continue;
    // After a hit at 5, later colliders need only look within 5; on a tie the earlier one stays.
    const float limit = nearest ? nearestDistance : maxDistance;
    if (const auto distance = collider->intersect(ray, limit); distance && (!nearest || *distance < nearestDistance)) {
      nearest = collider;
      nearestDistance = *distance;
    }
  }
  if (!nearest) return std::nullopt;
  return RaycastHit{Ref<Collider>(nearest), ray.pointAt(nearestDistance), nearestDistance};
}

void Physics::add(Collider& collider) {
  if (collider.physics_) return;
  collider.physics_ = this;
  collider.slot_ = live_.size();
  live_.push_back(&collider);
}

void Physics::remove(Collider& collider) {
  if (collider.physics_ != this) return;
  // Swap with the last so removal costs nothing; the order of the list carries no meaning.
  Collider* last = live_.back();
  // Removing slot 1 of 4 moves the collider from slot 3 into slot 1. Removing the last one just
  // writes it onto itself before the pop.
  live_[collider.slot_] = last;
  last->slot_ = collider.slot_;
  live_.pop_back();
  collider.physics_ = nullptr;
}

}  // namespace engine
