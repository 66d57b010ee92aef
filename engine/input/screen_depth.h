#pragma once
// ScreenDepth: turns a screen point into a world position, by one of three rules. The camera used is
// the one set here, else a Camera on the object the conversion is for, else the scene's main camera.

#include <glm/glm.hpp>

#include "engine/physics/physics.h"
#include "engine/scene/ref.h"

namespace engine {

class Camera;
class SceneObject;

struct ScreenDepth {
  enum class Mode {
    FixedDistance,       // `distance` in front of the camera
    HeightIntersection,  // where the camera ray meets the horizontal plane y = `distance`
    PhysicsRaycast,      // where the camera ray hits a collider on `layerMask`, `distance` back towards the camera
  };

  Mode mode = Mode::HeightIntersection;
  Ref<Camera> camera;
  float distance = 0.0f;
  LayerMask layerMask = kAllLayers;

  // The camera by the rule above, or null.
  Camera* findCamera(const SceneObject* context) const;
  // Writes the world position and returns true; false (world untouched) when there is no camera,
  // the ray runs parallel to the plane or meets it behind its start, or the ray hits nothing.
  bool convert(glm::vec2 screen, const SceneObject* context, glm::vec3& world) const;
};

}  // namespace engine
