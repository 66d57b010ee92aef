/*
 * Runs the win reveal as a routine started by the level-complete event. A fresh win waits, checks
 * that no new level was built meanwhile, and plays sound and haptic; a win from an earlier session
 * skips all of that. Both then shrink the parts to nothing, show the view and pop the parts in two
 * steps. _levelBuilds links the events to the waiting routine.
 */
#include "game/screens/WinPresenter.h"

#include <string>

#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/haptics/haptics.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "game/flow/GameEvents.h"
#include "game/model/GameModel.h"
#include "game/screens/WinView.h"

namespace tq::vorn::game {

namespace {

engine::SceneObject* part(const engine::Ref<engine::SceneObject>& ref, const char* field, const WinView& view) {
  engine::SceneObject* object = ref.get();
  PICSTACK_REPORT_IF(!object, &view.sceneObject(), "[{}] of [WinView] is not set; set it in the scene", field);
  return object;
}

void pop(engine::SceneObject* object) {
  if (!object) return;
  // The pop ends at a scale of 0.75, not at full size. Null is accepted above because part() has
  // already reported the missing object.
  engine::tween::scaleTo(object->transform(), WinPresenter::kPopScale, WinPresenter::kPopDuration)
      .setEase(engine::Ease::InOutElastic);
}

}  // namespace

void WinPresenter::Receive(const framework::core::BaseEventArgs& baseEventArgs) {
  if (const auto* complete = dynamic_cast<const EventLevelComplete*>(&baseEventArgs)) {
    startRoutine(SetDelay(complete->WonBefore));
  } else if (dynamic_cast<const EventCreateLevel*>(&baseEventArgs)) {
    ++_levelBuilds;
  }
}

void WinPresenter::InjectModel(std::shared_ptr<GameModel> gameModel) { _gameModel = std::move(gameModel); }

void WinPresenter::OnNextLevelButtonClicked() {
  HideView();
  BroadcastUpward(EventNextLevel{});
}

engine::Routine WinPresenter::SetDelay(bool wonBefore) {
  if (!wonBefore) {
    // If the count is 4 at the win and a restart makes it 5 during the wait, the routine ends
    // before any sound or picture.
    const int levelBuilds = _levelBuilds;
    co_await engine::WaitSeconds{kRevealDelay};
    if (levelBuilds != _levelBuilds) co_return;
    playWinFeedback();
  }

  // The view is another object: look it up after every wait.
  WinView* screen = winView();
  if (!screen) co_return;
  engine::SceneObject* winImage = part(screen->WinImage, "WinImage", *screen);
  engine::SceneObject* bgImage = part(screen->BgImage, "BgImage", *screen);
  engine::SceneObject* lightImage = part(screen->LightImage, "LightImage", *screen);
  engine::Button* button = screen->NextLevelButton.get();
  PICSTACK_REPORT_IF(!button, &screen->sceneObject(), "[NextLevelButton] of [WinView] is not set; set it in the scene");
  for (engine::SceneObject* object :
       {winImage, bgImage, lightImage, button ? &button->sceneObject() : static_cast<engine::SceneObject*>(nullptr)}) {
    // Scaled to zero before the view is shown, so nothing flashes at its old size; the background
    // and button stay invisible this way until the second step.
    if (object) object->transform().setLocalScale(glm::vec3(0.0f));
  }
  ShowView();
  pop(winImage);
  pop(lightImage);

  co_await engine::WaitSeconds{kStagger};
  screen = winView();
  if (!screen) co_return;
  // Read again from the view, as either object may have gone during the wait. Unset ones were
  // reported in the first step, so here they are skipped silently.
  pop(screen->BgImage.get());
  if (engine::Button* next = screen->NextLevelButton.get()) pop(&next->sceneObject());
}

void WinPresenter::playWinFeedback() {
  // This leaves only the feedback; SetDelay still goes on to show the win screen.
  PICSTACK_FAIL_IF(!_gameModel, &sceneObject(),
                   "[WinPresenter] has no game model (UIManager.InjectModel gives it); the win plays silently");
  if (_gameModel->Sound() == 1) {
    engine::AudioSource* source = audioSource.get();
    if (!PICSTACK_REPORT_IF(!source, &sceneObject(), "[audioSource] of [WinPresenter] is not set; set it in the scene"))
      source->playOneShot(WinSound, 1.0f);
  }
  // Checked apart from the sound, so a missing audio source or a muted game does not stop the
  // haptic.
  if (_gameModel->Haptic() == 1) engine().haptics().play(engine::HapticPreset::Success);
}

WinView* WinPresenter::winView() {
  auto* screen = dynamic_cast<WinView*>(view.get());
  PICSTACK_REPORT_IF(!screen, &sceneObject(),
                     "[view] of [WinPresenter] must be a WinView set in the scene; the win screen is not shown");
  return screen;
}

}  // namespace tq::vorn::game
