/*
 * Turns the board's two counts into a text and an animated bar. Refresh compares the counts with
 * the last ones shown and calls Show on a difference; Show records the new state and the start of
 * the animation, and Draw computes bar and text scale from the time elapsed since then. Because
 * Draw works from stored start values and the clock, it can run several times in one frame without
 * advancing the animation twice.
 */
#include "game/screens/LevelProgress.h"

#include <algorithm>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "engine/tween/ease.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/board/DragLevelManager.h"
#include "game/board/Piece.h"
#include "game/board/Slot.h"
#include "game/drag/DragManager.h"

namespace tq::vorn::game {

namespace {

// A goal of 0 or less gives 0 instead of a division by zero, and the clamp holds counts beyond the
// goal at a full bar: 7 of 20 gives 0.35, 21 of 20 gives 1.
float share(int completed, int goal) {
  return goal > 0 ? std::clamp(static_cast<float>(completed) / static_cast<float>(goal), 0.0f, 1.0f) : 0.0f;
}

}  // namespace

void LevelProgress::onStart() {
  PICSTACK_REPORT_IF(!dragLevelManager, &sceneObject(), "LevelProgress has no dragLevelManager; set it in the scene");
  PICSTACK_REPORT_IF(!label, &sceneObject(), "LevelProgress has no label; set it in the scene");
  PICSTACK_REPORT_IF(!fill, &sceneObject(), "LevelProgress has no fill; set it in the scene");
  DragManager* drag = dragManager.get();
  PICSTACK_FAIL_IF(!drag, &sceneObject(), "LevelProgress has no dragManager; set it in the scene");
  const engine::Ref<LevelProgress> self(this);
  drag->OnLanded.add([self](Piece&, Slot&) {
    if (LevelProgress* p = self.get()) p->Refresh();
  });
}

void LevelProgress::onUpdate() {
  // Refresh comes first so that Draw already works with this frame's counts.
  Refresh();
  Draw();
}

void LevelProgress::Refresh() {
  if (const DragLevelManager* board = dragLevelManager.get())
    if (board->_complatedPieceCount != completed_ || board->_pieceCount != goal_)
      Show(board->_complatedPieceCount, board->_pieceCount);
}

void LevelProgress::Show(int completed, int goal) {
  // Only a completion within the same level fills and pops; a new level starts from its own count.
  const bool completion = goal == goal_ && completed > completed_ && completed_ >= 0;
  // Overwritten only after the completion test above, which needs the previous counts.
  completed_ = completed;
  goal_ = goal;
  if (engine::Text* text = label.get()) text->setText(fmt::format("{} / {}", completed, goal));
  // A completion starts from where the bar stands now, even halfway through an earlier fill, so it
  // does not jump. Going from 6 to 7 of 20 at rest moves it from 0.30 to 0.35. Otherwise start and
  // target are equal and the bar is at its place at once.
  from_ = completion ? shown_ : share(completed, goal);
  shown_ = from_;
  changedAt_ = engine().time().unscaledTime();
  popping_ = completion;
  Draw();
}

void LevelProgress::Draw() {
  // Subtracted as doubles and narrowed afterwards, so a long running time does not cost the small
  // age its precision.
  const float age = static_cast<float>(engine().time().unscaledTime() - changedAt_);
  const float target = share(completed_, goal_);
  // A fill time of 0 or less counts as finished, which also avoids dividing by it.
  const float way = engine::evaluate(engine::Ease::OutCubic, _fillSeconds > 0.0f ? age / _fillSeconds : 1.0f);
  shown_ = from_ + (target - from_) * way;
  if (engine::RectTransform* bar = fill.get()) {
    bar->setAnchorMax({shown_, 1.0f});
    // A bar with nothing to show draws nothing, not a sliver.
    if (bar->sceneObject().activeSelf() != (shown_ > 0.001f)) bar->sceneObject().setActive(shown_ > 0.001f);
  }
  if (engine::Text* text = label.get()) {
    float scale = 1.0f;
    // With a pop time of 0 the age is never below it, so the division by _popSeconds is not
    // reached.
    if (popping_ && age < _popSeconds) {
      // Up to the pop's size in its first third, back down over the rest.
      const float t = age / _popSeconds;
      // With 0.3 seconds and a scale of 1.3, the text peaks at 1.3 after 0.1 seconds; the factor
      // 1.5 stretches the remaining two thirds to 0..1, so it ends at 1.
      const float swell = t < 1.0f / 3.0f ? engine::evaluate(engine::Ease::OutQuad, t * 3.0f)
                                          : 1.0f - engine::evaluate(engine::Ease::InOutQuad, (t - 1.0f / 3.0f) * 1.5f);
      scale = 1.0f + (_popScale - 1.0f) * swell;
    }
    // Written outside the pop as well, which brings the text back to exactly 1 once the pop is
    // over.
    text->transform().setLocalScale(glm::vec3(scale));
  }
}

}  // namespace tq::vorn::game
