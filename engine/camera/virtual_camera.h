#pragma once
// VirtualCamera: a placement the real camera takes. Move, turn and shake its transform and set its
// lens; every frame, after the tweens, each CameraRig copies the live virtual camera onto its camera.

#include "engine/scene/component.h"

namespace engine {

class VirtualCamera : public Component {
 public:
  float orthographicSize = 5.0f;  // the lens of an orthographic camera: half the view's height
  float fieldOfView = 60.0f;      // the lens of a perspective camera: vertical degrees
  // The rig follows the live virtual camera of highest priority; on a tie, the one enabled last.
  int priority = 10;

 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace engine
