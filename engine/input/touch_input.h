#pragma once
// TouchInput: the scene's switch for finger input. While it is disabled (or its object inactive) the
// game gets no fingers and nothing is selected; with no TouchInput in the scene, fingers flow.

#include "engine/scene/component.h"

namespace engine {

class TouchInput : public Component {
 public:
  // One held selectable at a time: while a finger holds one, no other finger selects anything (nor
  // joins the one held), so a second finger neither picks up nor moves a thing.
  bool exclusiveSelection = false;

 protected:
  void onCreate() override;
  void onDestroy() override;
};

}  // namespace engine
