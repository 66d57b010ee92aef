#pragma once
// DragTranslate: moves its object with the fingers of its filter, keeping it where the screen-depth
// rule puts the finger. Subclasses may replace the per-frame step and build on the parts below.

#include <string_view>
#include <vector>

#include "engine/input/finger.h"
#include "engine/input/finger_filter.h"
#include "engine/input/screen_depth.h"
#include "engine/scene/component.h"

namespace engine {

class Camera;

class DragTranslate : public Component {
 public:
  // Logged when a drag finds no camera.
  static constexpr std::string_view kNoCameraMessage =
      "Failed to find camera. Either tag your cameras MainCamera, or set one in this component.";
  // Squared screen movement below this counts as none.
  static constexpr float kZeroMovement = 1e-10f;

  FingerFilter fingerFilter;
  ScreenDepth screenDepth;

  // The fingers of the filter in this frame.
  std::vector<Finger> fingers() const;
  // The screen-depth camera, a Camera on this object, or the main camera; null when none.
  Camera* findCamera() const;

 protected:
  // Ties the filter to the FingerSelectable on this object, unless one is set already.
  void onCreate() override;
  void onUpdate() override;
  // The base's per-frame translation: follow the fingers' screen movement exactly.
  virtual void updateTranslation();
};

}  // namespace engine
