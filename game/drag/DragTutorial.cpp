/*
 * Plays the first move of a level by itself, as a chain of timed steps in which each step
 * schedules the next through a delayed call or a tween's completion. The chain runs from onStart
 * through ShowHand, Pause, Press, Drag, LetGo and Release to HandOver, and moves the stack through
 * the drag manager's own pick-up and release. The running_ flag is shared by the whole chain: a
 * step that finds it false does nothing, so EndEarly can stop the chain without cancelling calls
 * already scheduled. Touch input is off while the chain runs, and both HandOver and EndEarly
 * switch it back on and raise OnDemonstrationEnded.
 */
#include "game/drag/DragTutorial.h"

#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/input/touch_input.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/spline/spline_follower.h"
#include "engine/tween/tweens.h"
#include "game/board/DragLevelManager.h"
#include "game/board/Piece.h"
#include "game/drag/DragManager.h"
#include "game/model/GameModel.h"

namespace tq::vorn::game {

namespace {

constexpr float kHandDelay = 1.0f;
constexpr float kHandScale = 0.55f;
constexpr float kHandGrowDuration = 1.0f;
constexpr float kPressPause = 0.2f;
constexpr float kDragDuration = 2.5f;
constexpr float kHandOverPause = 0.5f;

enum class Clock { Real, Game };

// Runs the next step after `delay` seconds, unless the tutorial is gone by then. The pauses run on
// real time; a step whose tween is missing keeps the time line on game time, as the tween would.
void after(DragTutorial& tutorial, float delay, void (DragTutorial::*step)(), Clock clock = Clock::Real) {
  const engine::Ref<DragTutorial> self(tutorial);
  engine::Tween call = engine::tween::delayedCall(tutorial.engine(), delay, [self, step] {
    if (DragTutorial* t = self.get()) (t->*step)();
  });
  if (clock == Clock::Real) call.setUnscaledTime();
}

// Shows the hand with the drag manager's sprite of that name, when the hand and the sprite are set.
void showHandSprite(const DragTutorial& tutorial, const DragManager* drag,
                    const std::shared_ptr<engine::Sprite>& sprite, const char* name) {
  // A missing hand passes silently here because ShowHand has already reported it. With a missing
  // sprite the hand keeps its former picture and the chain goes on.
  engine::SpriteRenderer* hand = drag ? drag->tut_Hand.get() : nullptr;
  if (!hand) return;
  if (!PICSTACK_REPORT_IF(!sprite, &tutorial.sceneObject(), "DragManager has no {} sprite; set it in the scene", name))
    hand->setSprite(sprite);
}

}  // namespace

void DragTutorial::onStart() {
  DragManager* drag = dragManager.get();
  PICSTACK_FAIL_IF(!drag, &sceneObject(), "DragTutorial has no dragManager; set it in the scene");
  const GameModel* model = drag->gameModel().get();
  PICSTACK_FAIL_IF(!model, &sceneObject(),
                   "DragManager has no game model before its first frame; the game manager must inject it");
  if (model->Tutorial() != 0) return;
  // The demonstration shows level 0's first move; a level made from the player's picture has its own.
  if (model->PlayerLevelText()) return;
  // A level picked up where it was left was played past the demonstration. The board rebuilds it
  // in its own first frame, which may come after this one: then it says so and the demonstration ends.
  DragLevelManager* board = drag->dragLevelManager.get();
  if (board && board->IsResumedLevel()) return;
  const engine::Ref<DragTutorial> self(this);
  // Both listeners stay registered after the demonstration, so the running_ test is what keeps a
  // later restart from ending it a second time.
  const auto endEarly = [self] {
    if (DragTutorial* t = self.get(); t && t->running_) t->EndEarly();
  };
  if (board) board->OnLevelResumed.add(endEarly);
  drag->OnRestartLevel.add(endEarly);
  engine::TouchInput* input = drag->_touchInput.get();
  if (!PICSTACK_REPORT_IF(!input, &sceneObject(),
                          "DragManager has no _touchInput to switch off during the tutorial; set it in the scene"))
    input->setEnabled(false);
  // Must be true before ShowHand fires, or the chain would stop at its first step.
  running_ = true;
  after(*this, kHandDelay, &DragTutorial::ShowHand);
}

void DragTutorial::ShowHand() {
  if (!running_) return;
  const DragManager* drag = dragManager.get();
  engine::SpriteRenderer* hand = drag ? drag->tut_Hand.get() : nullptr;
  if (PICSTACK_REPORT_IF(!hand, &sceneObject(), "DragManager has no tut_Hand to show; set it in the scene")) {
    // Without a hand the chain waits as long as the growth would have taken, so the stack is still
    // demonstrated.
    after(*this, kHandGrowDuration, &DragTutorial::Pause, Clock::Game);
    return;
  }
  // Zero scale comes before activation, so the hand never appears at full size before it grows.
  hand->transform().setLocalScale(glm::vec3(0.0f));
  hand->sceneObject().setActive(true);
  const engine::Ref<DragTutorial> self(this);
  engine::tween::scaleTo(hand->transform(), kHandScale, kHandGrowDuration)
      .setEase(engine::Ease::OutBack)
      .onComplete([self] {
        if (DragTutorial* t = self.get()) t->Pause();
      });
}

void DragTutorial::Pause() {
  if (!running_) return;
  after(*this, kPressPause, &DragTutorial::Press);
}

void DragTutorial::Press() {
  if (!running_) return;
  const DragManager* drag = dragManager.get();
  showHandSprite(*this, drag, drag ? drag->tut_Hand_Down : nullptr, "tut_Hand_Down");
  after(*this, kPressPause, &DragTutorial::Drag);
}

void DragTutorial::Drag() {
  if (!running_) return;
  DragManager* drag = dragManager.get();
  if (!drag) return;
  if (engine::SpriteRenderer* hand = drag->tut_Hand.get()) hand->sceneObject().setActive(true);
  Piece* piece = FirstStack();
  // Picking up comes before the path tween starts, so the stack is already held when the follower
  // begins to carry it. Without a stack the path still runs and keeps the timing.
  if (piece) drag->SelectedPiece(*piece);

  engine::SplineFollower* follower = drag->_splineController.get();
  if (PICSTACK_REPORT_IF(!follower, &sceneObject(),
                         "DragManager has no _splineController to carry the tutorial stack; set it in the scene")) {
    after(*this, kDragDuration, &DragTutorial::LetGo, Clock::Game);
    return;
  }
  const engine::Ref<DragTutorial> self(this);
  const engine::Ref<engine::SplineFollower> path(follower);
  const engine::Ref<Piece> carried(piece);
  // Drives the follower's position to 1. If the follower is destroyed midway, the getter answers
  // 1, the end value, and the setter does nothing.
  engine::tween::to(
      *follower, [path] { return path ? path->position() : 1.0f; },
      [path](float value) {
        if (engine::SplineFollower* f = path.get()) f->setPosition(value);
      },
      1.0f, kDragDuration)
      .onUpdate([path, carried] {
        engine::SplineFollower* f = path.get();
        Piece* p = carried.get();
        // Parenting the held piece to the follower is what makes it travel along the path.
        if (f && p) p->transform().setParent(&f->transform(), true);
      })
      .onComplete([self] {
        if (DragTutorial* t = self.get()) t->LetGo();
      });
}

void DragTutorial::LetGo() {
  if (!running_) return;
  const DragManager* drag = dragManager.get();
  showHandSprite(*this, drag, drag ? drag->tut_Hand_Up : nullptr, "tut_Hand_Up");
  after(*this, kPressPause, &DragTutorial::Release);
}

void DragTutorial::Release() {
  if (!running_) return;
  DragManager* drag = dragManager.get();
  if (!drag) return;
  if (engine::SpriteRenderer* hand = drag->tut_Hand.get()) hand->sceneObject().setActive(false);
  // The stack is looked up again instead of being kept from Drag, so one destroyed in between
  // comes back null and the release is skipped.
  if (Piece* piece = FirstStack()) drag->DeSelectedPiece(*piece);
  after(*this, kHandOverPause, &DragTutorial::HandOver);
}

void DragTutorial::HandOver() {
  if (!running_) return;
  const DragManager* drag = dragManager.get();
  engine::SceneObject* hint = drag ? drag->TutorialImage.get() : nullptr;
  if (!PICSTACK_REPORT_IF(!hint, &sceneObject(), "DragManager has no TutorialImage to show; set it in the scene"))
    hint->setActive(true);
  if (engine::TouchInput* input = drag ? drag->_touchInput.get() : nullptr) input->setEnabled(true);
  // Cleared before the listeners run, so a restart raised by one of them does not enter EndEarly
  // and announce the end twice.
  running_ = false;
  OnDemonstrationEnded.invoke(&sceneObject());
}

// Ends the demonstration at whatever step it has reached. Unlike Release, it sends the stack to no
// slot: the drag manager just forgets it, as the level is being replaced. The hint image is not
// shown on this way out.
void DragTutorial::EndEarly() {
  running_ = false;
  if (DragManager* drag = dragManager.get()) {
    drag->EndDrag();
    if (engine::SpriteRenderer* hand = drag->tut_Hand.get()) hand->sceneObject().setActive(false);
    if (engine::TouchInput* input = drag->_touchInput.get()) input->setEnabled(true);
  }
  OnDemonstrationEnded.invoke(&sceneObject());
}

// Returns null, after a report, when there is no board, the tutorial list is empty or its first
// stack was destroyed. Callers then skip the pick-up or the drop but keep the chain going.
Piece* DragTutorial::FirstStack() const {
  const DragManager* drag = dragManager.get();
  const DragLevelManager* board = drag ? drag->dragLevelManager.get() : nullptr;
  PICSTACK_FAIL_IF_V(!board, nullptr, &sceneObject(),
                     "DragManager has no dragLevelManager for the tutorial; set it in the scene");
  if (board->_parentPiecesTutorial.empty()) {
    engine::log::error("DragManager: the tutorial level has no stack to demonstrate with", &sceneObject());
    return nullptr;
  }
  Piece* piece = board->_parentPiecesTutorial.front().get();
  PICSTACK_REPORT_IF(!piece, &sceneObject(), "DragManager: the tutorial's first stack was destroyed");
  return piece;
}

}  // namespace tq::vorn::game
