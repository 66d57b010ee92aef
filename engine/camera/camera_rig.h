#pragma once
// CameraRig: sits beside a Camera and makes it follow the live virtual camera (world position,
// rotation and lens) in the engine's camera-rig step, which comes right after the tweens, so a
// shake of the virtual camera shows in the same frame.

#include "engine/scene/component.h"

namespace engine {

class Camera;

class CameraRig : public Component {
 public:
  // Takes the live virtual camera's placement now; nothing when no virtual camera is live.
  void follow();

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  bool reportedMissingCamera_ = false;
};

}  // namespace engine
