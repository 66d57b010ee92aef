#pragma once
// Ray: a half-line in world space, used by ray casts and by cameras turning screen points into rays.

#include <glm/glm.hpp>

namespace engine {

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length

  glm::vec3 pointAt(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
