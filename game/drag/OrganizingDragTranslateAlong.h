#pragma once
// OrganizingDragTranslateAlong: makes a held piece follow the finger across the screen. It keeps the
// base's creation step (the filter tied to the piece's own selectable) and its screen-depth settings,
// and replaces the per-frame step with a damped one that can also catch up with finger movement the
// piece failed to follow on screen.

#include <optional>

#include <glm/glm.hpp>

#include "engine/input/drag_translate.h"

namespace tq::vorn::game {

class OrganizingDragTranslateAlong : public engine::DragTranslate {
 public:
  // Movement computed so far but not yet shown (parent's local space); zero while damping is off.
  glm::vec3 remainingDelta2{0.0f};
  // Tracking mode only: finger movement on screen (pixels) that the piece has not followed yet.
  glm::vec2 deltaDifference2{0.0f};
  // Written by the drag manager's movement routine: true once a stack is lifted, false once lowered.
  bool isMoving = false;

  // Damping rate per second; any negative value switches damping off.
  float Damping2() const { return damping2; }
  void Damping2(float value) { damping2 = value; }
  // True: aim at the finger's screen position including the movement not yet followed.
  bool TrackScreenPosition2() const { return trackScreenPosition2; }
  void TrackScreenPosition2(bool value) { trackScreenPosition2 = value; }

  // The point the middle of the fingers holding the piece is over, as the piece's screen-depth rule
  // finds it; nothing without a finger or where the rule finds none.
  std::optional<glm::vec3> PointUnderFingers() const;

 protected:
  void onUpdate() override;

 private:
  void UpdateTranslation();

  float damping2 = -1.0f;
  bool trackScreenPosition2 = true;
};

}  // namespace tq::vorn::game
