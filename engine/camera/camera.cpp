/*
 * Converts between world space, screen pixels and the renderer's matrices from the camera's
 * transform and lens. The pixel conversions don't go through the matrices: they work from the
 * transform and halfExtent directly, so a change to the lens must keep both routes in agreement.
 * Nothing is cached; each call reads the transform, lens and screen size afresh.
 */
#include "engine/camera/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/camera/cameras.h"
#include "engine/engine.h"
#include "engine/scene/transform.h"

namespace engine {

glm::vec2 Camera::screenSize() const {
  const glm::ivec2 size = engine().screenSize();
  // A minimised window reports zero; one pixel keeps every division defined.
  return {static_cast<float>(std::max(size.x, 1)), static_cast<float>(std::max(size.y, 1))};
}

float Camera::aspect() const {
  const glm::vec2 size = screenSize();
  return size.x / size.y;
}

glm::vec2 Camera::halfExtent() const {
  // With fieldOfView 60 the half height is tan(30°), about 0.577, and on a 16:9 screen the half
  // width is about 1.026.
  const float halfHeight = projection == Projection::Orthographic
                               ? orthographicSize
                               : std::tan(glm::radians(fieldOfView) * 0.5f);
  return {halfHeight * aspect(), halfHeight};
}

glm::mat4 Camera::viewMatrix() const {
  // The camera's own space looks along +z; OpenGL's looks along -z, hence the flip.
  const glm::mat4 flip = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
  // The conjugate is the inverse only for a unit quaternion, so the rotation must stay normalised.
  const glm::mat4 inverseRotation = glm::mat4_cast(glm::conjugate(transform().rotation()));
  return flip * inverseRotation * glm::translate(glm::mat4(1.0f), -transform().position());
}

glm::mat4 Camera::projectionMatrix() const {
  if (projection == Projection::Perspective)
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClip, farClip);
  const glm::vec2 half = halfExtent();
  return glm::ortho(-half.x, half.x, -half.y, half.y, nearClip, farClip);
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
  const glm::vec3 view = glm::conjugate(transform().rotation()) * (world - transform().position());
  glm::vec2 ndc = glm::vec2(view) / halfExtent();
  if (projection == Projection::Perspective) {
    // A point in the camera's own plane has no pixel; keep the numbers finite rather than infinite.
    const float depth = std::abs(view.z) < 1e-6f ? std::copysign(1e-6f, view.z) : view.z;
    // Behind the camera depth is negative, which mirrors the pixel through the screen's centre;
    // the sign of the returned z tells such points apart.
    ndc /= depth;
  }
  // Maps -1..1 to 0..size: 0.5 across a 1920 pixel screen gives 1440.
  const glm::vec2 pixel = (ndc + 1.0f) * 0.5f * screenSize();
  return {pixel, view.z};
}

glm::vec3 Camera::screenToWorldPoint(const glm::vec3& screen) const {
  const glm::vec2 ndc = glm::vec2(screen) / screenSize() * 2.0f - 1.0f;
  glm::vec2 planar = ndc * halfExtent();
  if (projection == Projection::Perspective) planar *= screen.z;
  return transform().position() + transform().rotation() * glm::vec3(planar, screen.z);
}

Ray Camera::screenPointToRay(glm::vec2 screen) const {
  const glm::vec3 origin = screenToWorldPoint({screen, nearClip});
  // Orthographic rays are all parallel. Perspective rays fan out from the camera's position, so
  // nearClip must not be zero there, or the vector to normalise would have no length.
  const glm::vec3 direction = projection == Projection::Orthographic
                                  ? transform().forward()
                                  : glm::normalize(origin - transform().position());
  return {origin, direction};
}

void Camera::onEnable() { engine().cameras().add(*this); }

void Camera::onDisable() { engine().cameras().remove(*this); }

}  // namespace engine
