// DragManager's tutorial demonstration: a hand grows into view, presses on the level's first stack,
// drags it along the scene's path, lets it go and hands over to the player with a hint. Each step
// starts the next from its tween's or delayed call's callback; finger input is off until the end.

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

// Runs the next step after `delay` seconds of real time, unless the manager is gone by then.
void after(DragManager& manager, float delay, void (DragManager::*step)()) {
  const engine::Ref<DragManager> self(manager);
  engine::tween::delayedCall(manager.engine(), delay, [self, step] {
    if (DragManager* m = self.get()) (m->*step)();
  }).setUnscaledTime();
}

}  // namespace

void DragManager::onStart() {
  BaseManager::onStart();
  if (!_gameModel) {
    engine::log::error("DragManager has no game model before its first frame; the game manager must inject it",
                       &sceneObject());
    return;
  }
  if (_gameModel->Tutorial() != 0) return;
  // The demonstration shows level 0's first move; a level made from the player's picture has its own.
  if (_gameModel->PlayerLevelText()) return;
  // A level picked up where it was left was played past the demonstration. The board rebuilds it
  // in its own first frame, which may come after this one: then it says so and the demonstration ends.
  DragLevelManager* board = dragLevelManager.get();
  if (board && board->IsResumedLevel()) return;
  if (board) {
    const engine::Ref<DragManager> self(this);
    board->OnLevelResumed.add([self] {
      if (DragManager* m = self.get(); m && m->_tutorialRunning) m->EndTutorialEarly();
    });
  }
  engine::TouchInput* input = _touchInput.get();
  if (!PICSTACK_REPORT_IF(!input, &sceneObject(),
                          "DragManager has no _touchInput to switch off during the tutorial; set it in the scene"))
    input->setEnabled(false);
  _tutorialRunning = true;
  after(*this, kHandDelay, &DragManager::TutorialShowHand);
}

void DragManager::TutorialShowHand() {
  if (!_tutorialRunning) return;
  engine::SpriteRenderer* hand = tut_Hand.get();
  if (PICSTACK_REPORT_IF(!hand, &sceneObject(), "DragManager has no tut_Hand to show; set it in the scene")) {
    // Keep the time line without the hand, as if it had grown.
    const engine::Ref<DragManager> self(this);
    engine::tween::delayedCall(engine(), kHandGrowDuration, [self] {
      if (DragManager* m = self.get()) m->TutorialPause();
    });
    return;
  }
  hand->transform().setLocalScale(glm::vec3(0.0f));
  hand->sceneObject().setActive(true);
  const engine::Ref<DragManager> self(this);
  engine::tween::scaleTo(hand->transform(), kHandScale, kHandGrowDuration)
      .setEase(engine::Ease::OutBack)
      .onComplete([self] {
        if (DragManager* m = self.get()) m->TutorialPause();
      });
}

void DragManager::TutorialPause() {
  if (!_tutorialRunning) return;
  after(*this, kPressPause, &DragManager::TutorialPress);
}

void DragManager::TutorialPress() {
  if (!_tutorialRunning) return;
  if (engine::SpriteRenderer* hand = tut_Hand.get()) {
    if (!PICSTACK_REPORT_IF(!tut_Hand_Down, &sceneObject(), "DragManager has no tut_Hand_Down sprite; set it in the scene"))
      hand->setSprite(tut_Hand_Down);
  }
  after(*this, kPressPause, &DragManager::TutorialDrag);
}

void DragManager::TutorialDrag() {
  if (!_tutorialRunning) return;
  if (engine::SpriteRenderer* hand = tut_Hand.get()) hand->sceneObject().setActive(true);
  Piece* piece = TutorialPiece();
  if (piece) SelectedPiece(*piece);

  const engine::Ref<DragManager> self(this);
  engine::SplineFollower* follower = _splineController.get();
  if (PICSTACK_REPORT_IF(!follower, &sceneObject(),
                         "DragManager has no _splineController to carry the tutorial stack; set it in the scene")) {
    engine::tween::delayedCall(engine(), kDragDuration, [self] {
      if (DragManager* m = self.get()) m->TutorialLetGo();
    });
    return;
  }
  const engine::Ref<engine::SplineFollower> path(follower);
  const engine::Ref<Piece> carried(piece);
  engine::tween::to(
      *follower, [path] { return path ? path->position() : 1.0f; },
      [path](float value) {
        if (engine::SplineFollower* f = path.get()) f->setPosition(value);
      },
      1.0f, kDragDuration)
      .onUpdate([path, carried] {
        engine::SplineFollower* f = path.get();
        Piece* p = carried.get();
        if (f && p) p->transform().setParent(&f->transform(), true);
      })
      .onComplete([self] {
        if (DragManager* m = self.get()) m->TutorialLetGo();
      });
}

void DragManager::TutorialLetGo() {
  if (!_tutorialRunning) return;
  if (engine::SpriteRenderer* hand = tut_Hand.get()) {
    if (!PICSTACK_REPORT_IF(!tut_Hand_Up, &sceneObject(), "DragManager has no tut_Hand_Up sprite; set it in the scene"))
      hand->setSprite(tut_Hand_Up);
  }
  after(*this, kPressPause, &DragManager::TutorialRelease);
}

void DragManager::TutorialRelease() {
  if (!_tutorialRunning) return;
  if (engine::SpriteRenderer* hand = tut_Hand.get()) hand->sceneObject().setActive(false);
  if (Piece* piece = TutorialPiece()) DeSelectedPiece(*piece);
  after(*this, kHandOverPause, &DragManager::TutorialHandOver);
}

void DragManager::TutorialHandOver() {
  if (!_tutorialRunning) return;
  engine::SceneObject* hint = TutorialImage.get();
  if (!PICSTACK_REPORT_IF(!hint, &sceneObject(), "DragManager has no TutorialImage to show; set it in the scene"))
    hint->setActive(true);
  if (engine::TouchInput* input = _touchInput.get()) input->setEnabled(true);
  _tutorialRunning = false;
  OnDemonstrationEnded.invoke(&sceneObject());
}

void DragManager::EndTutorialEarly() {
  _tutorialRunning = false;
  _isTouching = false;
  if (engine::SpriteRenderer* hand = tut_Hand.get()) hand->sceneObject().setActive(false);
  if (engine::TouchInput* input = _touchInput.get()) input->setEnabled(true);
  OnDemonstrationEnded.invoke(&sceneObject());
}

Piece* DragManager::TutorialPiece() const {
  const DragLevelManager* board = dragLevelManager.get();
  PICSTACK_FAIL_IF_V(!board, nullptr, &sceneObject(), "DragManager has no dragLevelManager for the tutorial; set it in the scene");
  if (board->_parentPiecesTutorial.empty()) {
    engine::log::error("DragManager: the tutorial level has no stack to demonstrate with", &sceneObject());
    return nullptr;
  }
  Piece* piece = board->_parentPiecesTutorial.front().get();
  if (!piece) engine::log::error("DragManager: the tutorial's first stack was destroyed", &sceneObject());
  return piece;
}

}  // namespace tq::vorn::game
