/*
 * Moves a held piece with the fingers in two stages: UpdateTranslation finds where the piece
 * should be, then onUpdate shows a damped part of that step and keeps the rest in remainingDelta2
 * for later frames. PointUnderFingers uses the same fingers and depth rule but moves nothing.
 */
#include "game/drag/OrganizingDragTranslateAlong.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/camera.h"
#include "engine/core/check.h"
#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"

namespace tq::vorn::game {

void OrganizingDragTranslateAlong::onUpdate() {
  engine::Transform& t = transform();
  const glm::vec3 start = t.localPosition();
  t.setLocalPosition(t.localPosition() + remainingDelta2);
  const glm::vec3 beforeTranslation = t.localPosition();

  // The translation is computed from the undamped position, so damping only delays what is shown.
  UpdateTranslation();

  remainingDelta2 += t.localPosition() - beforeTranslation;

  float factor = 1.0f;
  // The exponential makes the catch-up depend on elapsed time and not on frame count. At rate 10
  // and a 0.1 second frame the factor is about 0.63, so 0.37 of the remainder waits; a negative
  // rate leaves factor at 1 and nothing waits.
  if (damping2 >= 0.0f) factor = 1.0f - std::exp(-damping2 * engine().time().deltaTime());
  factor = std::clamp(factor, 0.0f, 1.0f);

  const glm::vec3 newRemainder = remainingDelta2 + (glm::vec3(0.0f) - remainingDelta2) * factor;
  t.setLocalPosition(start + remainingDelta2 - newRemainder);
  remainingDelta2 = newRemainder;
}

void OrganizingDragTranslateAlong::UpdateTranslation() {
  const glm::vec2 delta = engine::screenDelta(fingers());
  // Still fingers end the step here, so a carried deltaDifference2 waits for the next movement,
  // while onUpdate goes on showing what is left in remainingDelta2.
  if (glm::dot(delta, delta) < kZeroMovement) return;

  engine::Camera* camera = findCamera();
  PICSTACK_FAIL_IF_ONCE(!camera, &sceneObject(), "{}", kNoCameraMessage);

  engine::Transform& t = transform();
  glm::vec3 world = t.position();
  const glm::vec3 screen = camera->worldToScreenPoint(world);

  if (trackScreenPosition2) {
    const glm::vec2 target(screen.x + delta.x + deltaDifference2.x, screen.y + delta.y + deltaDifference2.y);
    if (screenDepth.convert(target, &sceneObject(), world)) t.setPosition(world);
    // Whatever the piece could not follow on screen is carried into the next frame's target.
    const glm::vec3 reached = camera->worldToScreenPoint(world);
    // If the finger moves 10 pixels and the piece 6, 4 are carried; if it then moves 10 more and
    // the piece reaches the target 14 pixels on, 4 + 10 - 14 leaves 0.
    deltaDifference2.x += delta.x - (reached.x - screen.x);
    deltaDifference2.y += delta.y - (reached.y - screen.y);
  } else {
    if (screenDepth.convert(glm::vec2(screen.x + delta.x, screen.y + delta.y), &sceneObject(), world))
      t.setPosition(world);
  }
}

}  // namespace tq::vorn::game

namespace tq::vorn::game {

namespace {

std::optional<glm::vec2> middleOf(const std::vector<engine::Finger>& fingers) {
  // Leaving early on an empty list also keeps the division below from dividing by zero.
  if (fingers.empty()) return std::nullopt;
  glm::vec2 sum(0.0f);
  for (const engine::Finger& finger : fingers) sum += finger.screenPosition;
  return sum / static_cast<float>(fingers.size());
}

}  // namespace

std::optional<glm::vec3> OrganizingDragTranslateAlong::PointUnderFingers() const {
  const std::optional<glm::vec2> middle = middleOf(fingers());
  if (!middle) return std::nullopt;
  glm::vec3 world(0.0f);
  if (!screenDepth.convert(*middle, &sceneObject(), world)) return std::nullopt;
  return world;
}

}  // namespace tq::vorn::game
