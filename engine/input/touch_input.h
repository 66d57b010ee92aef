#pragma once
// TouchInput: the scene's switch for finger input. While it is disabled (or its object inactive) the
// game gets no fingers and nothing is selected; with no TouchInput in the scene, fingers flow.

#include "engine/scene/component.h"

namespace engine {

class TouchInput : public Component {
 protected:
  void onCreate() override;
  void onDestroy() override;
};

}  // namespace engine
