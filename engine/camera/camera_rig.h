#pragma once
// CameraRig: sits beside a Camera and makes it follow the live virtual camera (world position,
// rotation and lens) in the engine's camera-rig step, which comes right after the tweens, so a
// shake of the virtual camera shows in the same frame.

#include <optional>

#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace engine {

class Camera;

// How a rig fits an orthographic placement made for one screen to the screen it has. The placement
// shows its subject across the whole width of a reference screen and within a band of its height;
// on any other screen the rig scales the lens and moves the camera along its up and its right so
// that the same subject fills the part of this screen kept for it (below a top bar, beside side
// columns), as large as it fits. Off while referenceAspect is 0: the lens is taken as it is.
struct ViewFit {
  float referenceAspect = 0.0f;          // width over height of the screen the placements are made for
  glm::vec2 referenceBand{0.0f, 1.0f};   // (bottom, top) of that screen's height the subject fills
  glm::vec2 screenBand{0.0f, 1.0f};      // (bottom, top) of this screen's height to fill with it
  glm::vec2 screenColumns{0.0f, 1.0f};   // (left, right) of this screen's width to fill with it
  // The subject's own extent, when it is known: the offset of its centre from the placed camera and
  // its half-size, both along the view's right and up. The rig then frames the subject itself
  // whenever that shows it larger than the placement's framing (which leaves room around it).
  struct Subject {
    glm::vec2 centre{0.0f};
    glm::vec2 halfSize{0.0f};
  };
  std::optional<Subject> subject;
};

class CameraRig : public Component {
 public:
  ViewFit fit;

  // Takes the live virtual camera's placement now (fitted to the screen); nothing when no virtual
  // camera is live.
  void follow();

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  bool reportedMissingCamera_ = false;
};

}  // namespace engine
