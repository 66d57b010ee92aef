#pragma once
// Camera: what the scene is seen through, orthographic or perspective, filling the backend's screen.
// It looks along its transform's forward (+z) with +x to the right of the screen and +y up; screen
// points are pixels with the origin at the bottom left, as pointer events are.

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/physics/ray.h"
#include "engine/scene/component.h"

namespace engine {

class Camera : public Component {
 public:
  enum class Projection { Orthographic, Perspective };

  Projection projection = Projection::Orthographic;
  float orthographicSize = 5.0f;  // half the view's height, world units
  float fieldOfView = 60.0f;      // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};

  // The scene's main camera is the first active, enabled camera marked main (Cameras::main).
  bool isMain() const { return main_; }
  void setMain(bool main) { main_ = main; }

  // The backend's screen size in pixels (never below 1 x 1) and its width over height.
  glm::vec2 screenSize() const;
  float aspect() const;

  // For the renderer, in OpenGL's conventions: world to view space (looking down -z) and view to
  // clip space.
  glm::mat4 viewMatrix() const;
  glm::mat4 projectionMatrix() const;

  // x, y: the pixel a world point shows at; z: its distance in front of the camera along forward.
  glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
  // The inverse: z is the distance in front of the camera.
  glm::vec3 screenToWorldPoint(const glm::vec3& screen) const;
  // The ray through a pixel, starting on the near plane.
  Ray screenPointToRay(glm::vec2 screen) const;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  // Half the view's width and height at a distance of 1 (perspective) or at any distance (orthographic).
  glm::vec2 halfExtent() const;

  bool main_ = false;
};

}  // namespace engine
