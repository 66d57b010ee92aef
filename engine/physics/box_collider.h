#pragma once
// BoxCollider: a box in its object's local space, so it turns and scales with the object's transform.

#include <glm/glm.hpp>

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider final : public Collider {
 public:
  glm::vec3 size{1.0f};    // edge lengths, local units
  glm::vec3 center{0.0f};  // the box's centre, local units

  // Slab test in the object's local space; a ray along a face or an edge counts as a hit.
  std::optional<float> intersect(const Ray& ray, float maxDistance) const override;
};

}  // namespace engine
