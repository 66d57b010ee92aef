/*
 * Places a screen point in the world using the camera from findCamera and the rule in mode.
 * convert assigns world only on the paths that return true, so callers can keep their previous
 * value on failure.
 */
#include "engine/input/screen_depth.h"

#include <cmath>

#include "engine/camera/camera.h"
#include "engine/camera/cameras.h"
#include "engine/engine.h"
#include "engine/scene/scene_object.h"

namespace engine {

Camera* ScreenDepth::findCamera(const SceneObject* context) const {
  if (Camera* set = camera.get()) return set;
  if (!context) return nullptr;
  if (Camera* own = context->getComponent<Camera>()) return own;
  return context->engine().cameras().main();
}

bool ScreenDepth::convert(glm::vec2 screen, const SceneObject* context, glm::vec3& world) const {
  Camera* cam = findCamera(context);
  if (!cam) return false;
  switch (mode) {
    case Mode::FixedDistance:
      world = cam->screenToWorldPoint({screen, distance});
      return true;
    case Mode::HeightIntersection: {
      const Ray ray = cam->screenPointToRay(screen);
      if (std::abs(ray.direction.y) < 1e-6f) return false;
      // Solves origin.y + t * direction.y = distance. From height 10 with direction.y -0.5 and
      // distance 0, t is 20; with direction.y 0.5 it is -20, behind the start.
      const float t = (distance - ray.origin.y) / ray.direction.y;
      if (t < 0.0f) return false;
      world = ray.pointAt(t);
      world.y = distance;  // exactly on the plane, whatever the rounding of the line
      return true;
    }
    case Mode::PhysicsRaycast: {
      const Ray ray = cam->screenPointToRay(screen);
      const auto hit = cam->engine().physics().raycast(ray, Physics::kInfinity, layerMask);
      if (!hit) return false;
      // The direction has unit length, so this backs off by exactly distance world units.
      world = hit->point - ray.direction * distance;
      return true;
    }
  }
  return false;
}

}  // namespace engine
