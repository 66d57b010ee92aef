/*
 * Polls the fingers each frame while the tutorial demonstrates and shows a bubble for a limited
 * time after a touch that did not start over the UI. Two paths hide it at the hand-over: the
 * tutorial's own event, and the next update that finds the demonstration over.
 */
#include "game/drag/DemonstrationNotice.h"

#include <algorithm>

#include "engine/core/check.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "game/drag/DragTutorial.h"

namespace tq::vorn::game {

void DemonstrationNotice::onStart() {
  PICSTACK_REPORT_IF(!tutorial, &sceneObject(), "DemonstrationNotice has no tutorial; set it in the scene");
  PICSTACK_REPORT_IF(!bubble, &sceneObject(), "DemonstrationNotice has no bubble to show; set it in the scene");
  Show(false);
  // Gone in the frame the hint of the hand-over takes its place.
  if (DragTutorial* demonstration = tutorial.get()) {
    const engine::Ref<DemonstrationNotice> self(this);
    demonstration->OnDemonstrationEnded.add([self] {
      if (DemonstrationNotice* n = self.get()) n->Show(false);
    });
  }
}

bool DemonstrationNotice::IsShowing() const {
  const engine::SceneObject* b = bubble.get();
  return b && b->activeSelf();
}

void DemonstrationNotice::onUpdate() {
  const DragTutorial* demonstration = tutorial.get();
  const bool demonstrating = demonstration && demonstration->isDemonstrating();
  // Real time, so a changed time scale neither shortens nor stretches the bubble's stay.
  const double now = engine().time().realtimeSinceStartup();
  if (!demonstrating) {
    if (IsShowing()) Show(false);
    return;
  }
  const std::vector<engine::Finger>& fingers = engine().input().allFingers();
  // Each such touch restarts the count: with _showSeconds at 2.5, touches at 1.0 and 3.0 keep the
  // bubble until 5.5.
  if (std::any_of(fingers.begin(), fingers.end(), [](const engine::Finger& f) { return f.down && !f.startedOverUi; })) {
    shownAt_ = now;
    Show(true);
  } else if (IsShowing() && now - shownAt_ >= _showSeconds) {
    Show(false);
  }
}

void DemonstrationNotice::Show(bool shown) {
  if (engine::SceneObject* b = bubble.get(); b && b->activeSelf() != shown) b->setActive(shown);
}

}  // namespace tq::vorn::game
