#pragma once
// DemonstrationNotice: the answer to a touch during the tutorial's demonstration. The first game
// opens with the hand showing the first move, and fingers are off until it hands over; a player who
// touches the board meanwhile sees a bubble that says the turn comes next, in the frame of the touch,
// until the hand-over (or a few seconds). It only listens: the demonstration keeps its time line and
// fingers stay off, as they must. A touch on a button is that button's own.

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class SceneObject;
}

namespace tq::vorn::game {

class DragTutorial;

class DemonstrationNotice final : public engine::Component {
 public:
  // Set in the scene.
  engine::Ref<DragTutorial> tutorial;
  engine::Ref<engine::SceneObject> bubble;  // inactive until a touch

  // Tunables (the scene may store other values).
  float _showSeconds = 2.5f;  // how long one touch keeps the bubble, at most

  bool IsShowing() const;

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  void Show(bool shown);

  double shownAt_ = 0.0;
};

}  // namespace tq::vorn::game
