#pragma once
// Collider: the base of the shapes ray casts can hit. A collider is known to the physics service
// exactly while it is active and enabled, so a ray cast walks live colliders only; the object's
// layer decides which layer masks see it.

#include <cstddef>
#include <optional>

#include "engine/physics/ray.h"
#include "engine/scene/component.h"

namespace engine {

class Physics;

class Collider : public Component {
 public:
  ~Collider() override;

  // The distance along the ray to where it enters the shape, when that is within maxDistance.
  // A ray that starts inside the shape does not hit it; one that starts on its surface hits at 0.
  virtual std::optional<float> intersect(const Ray& ray, float maxDistance) const = 0;

 protected:
  // Subclasses that override these must call them: they keep the physics service's list current.
  void onEnable() override;
  void onDisable() override;

 private:
  friend class Physics;
  Physics* physics_ = nullptr;  // set while registered
  std::size_t slot_ = 0;        // index in the physics service's list
};

}  // namespace engine
