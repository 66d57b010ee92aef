#pragma once
// LevelProgress: the top bar's count of the level's completed cells ("7 / 20") and a thin bar that
// fills with them. It reads the board's counts every frame and again at every landing of a stack
// (where a cell completes, after the frame's per-frame steps), so it follows each completion and
// every new or restarted level (whose count starts again at 0) in the frame it happens; a
// completion fills the bar smoothly and pops the count.

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace tq::vorn::game {

class DragLevelManager;
class DragManager;

class LevelProgress : public engine::Component {
 public:
  // Set in the scene.
  engine::Ref<DragLevelManager> dragLevelManager;
  engine::Ref<DragManager> dragManager;  // its landings
  engine::Ref<engine::Text> label;
  // The bar's fill: a child stretched over its track's height, which its right anchor shortens.
  engine::Ref<engine::RectTransform> fill;

  // Tunables (the scene may store other values).
  float _fillSeconds = 0.35f;  // the bar's way to a new count
  float _popSeconds = 0.3f;    // the count's pop at a completion
  float _popScale = 1.3f;

  // The share of the bar filled now (0..1), on its way to the completed share of the level's cells.
  float FilledShare() const { return shown_; }

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  // Shows the board's counts when they changed.
  void Refresh();
  void Show(int completed, int goal);
  void Draw();

  int completed_ = -1;
  int goal_ = -1;
  float from_ = 0.0f;
  float shown_ = 0.0f;
  double changedAt_ = -1e9;
  bool popping_ = false;
};

}  // namespace tq::vorn::game
