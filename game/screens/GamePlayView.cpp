/*
 * Connects the four gameplay buttons to GamePlayPresenter methods, using one local helper for the
 * lookup, the report and the binding. A click then runs the chosen method on the presenter, which
 * changes the model and redraws this view's images.
 */
#include "game/screens/GamePlayView.h"

#include <string>

#include "engine/core/check.h"
#include "engine/core/log.h"
#include "framework/core/ClassName.h"
#include "game/screens/GamePlayPresenter.h"

namespace tq::vorn::game {

void GamePlayView::Initialize() {
  auto* presenter = dynamic_cast<GamePlayPresenter*>(_presenter.get());
  PICSTACK_FAIL_IF(!presenter, &sceneObject(),
                   "[GamePlayView] needs a GamePlayPresenter as its presenter; its buttons stay unbound");
  // The listeners reach the presenter through a reference that reads as absent once it is gone.
  const engine::Ref<GamePlayPresenter> target(presenter);
  // Leaving early ends only this lambda, so one unset button does not keep the others from being
  // bound.
  const auto bind = [this, &target](const engine::Ref<engine::Button>& button, const char* field,
                                    void (GamePlayPresenter::*operation)()) {
    engine::Button* control = button.get();
    PICSTACK_FAIL_IF(!control, &sceneObject(), "[{}] of [GamePlayView] is not set; set it in the scene", field);
    // Copies the reference and the method pointer, because both locals are gone by the time a
    // click arrives.
    control->onClick().add([target, operation] {
      if (GamePlayPresenter* p = target.get()) (p->*operation)();
    });
  };
  bind(RestartButton, "RestartButton", &GamePlayPresenter::OnRestartButtonClicked);
  bind(SoundButton, "SoundButton", &GamePlayPresenter::SoundOnOff);
  bind(SoundTracButton, "SoundTracButton", &GamePlayPresenter::SoundTracOnOff);
  bind(HapticButton, "HapticButton", &GamePlayPresenter::HapticOnOff);
}

}  // namespace tq::vorn::game
