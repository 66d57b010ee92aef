#include "engine/physics/box_collider.h"

#include <algorithm>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/transform.h"

namespace engine {
namespace {

// Brings a world point and direction into the transform's local space one level at a time from the
// root, so a chain without rotation or scale adds no rounding at all (a box face at y = 1 stays at
// exactly 1). Composing the inverses level by level is exact for any affine chain, skew included.
// False when a scale of zero collapses the box: nothing can hit it.
bool toLocal(const Transform& t, glm::vec3& point, glm::vec3& direction) {
  if (t.parent() && !toLocal(*t.parent(), point, direction)) return false;
  const glm::vec3 s = t.localScale();
  if (s.x == 0.0f || s.y == 0.0f || s.z == 0.0f) return false;
  const glm::quat inverse = glm::conjugate(t.localRotation());
  point = (inverse * (point - t.localPosition())) / s;
  direction = (inverse * direction) / s;
  return true;
}

}  // namespace

std::optional<float> BoxCollider::intersect(const Ray& ray, float maxDistance) const {
  glm::vec3 origin = ray.origin;
  glm::vec3 direction = ray.direction;
  if (!toLocal(transform(), origin, direction)) return std::nullopt;

  const glm::vec3 half = glm::abs(size) * 0.5f;
  const glm::vec3 lo = center - half;
  const glm::vec3 hi = center + half;
  float enter = -std::numeric_limits<float>::infinity();
  float exit = std::numeric_limits<float>::infinity();
  for (int axis = 0; axis < 3; ++axis) {
    const float o = origin[axis];
    const float d = direction[axis];
    if (d == 0.0f) {
      // Parallel to this slab: dividing would give 0 * inf at its faces, so test the origin instead.
      if (o < lo[axis] || o > hi[axis]) return std::nullopt;
      continue;
    }
    float t1 = (lo[axis] - o) / d;
    float t2 = (hi[axis] - o) / d;
    if (t1 > t2) std::swap(t1, t2);
    enter = std::max(enter, t1);
    exit = std::min(exit, t2);
    if (enter > exit) return std::nullopt;
  }
  // The local parameter is the world distance: the maps between the spaces are affine and the world
  // direction has unit length.
  if (enter < 0.0f || enter > maxDistance) return std::nullopt;
  return enter;
}

}  // namespace engine
