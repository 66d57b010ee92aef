/*
 * Connects the next-level button to the presenter's click handler, or logs an error and leaves the
 * button unbound when the presenter or the button is missing.
 */
#include "game/screens/WinView.h"

#include "engine/core/log.h"
#include "game/screens/WinPresenter.h"

namespace tq::vorn::game {

void WinView::Initialize() {
  auto* presenter = dynamic_cast<WinPresenter*>(_presenter.get());
  if (!presenter) {
    engine::log::error("[WinView] needs a WinPresenter as its presenter; its button stays unbound", &sceneObject());
    return;
  }
  engine::Button* button = NextLevelButton.get();
  if (!button) {
    engine::log::error("[NextLevelButton] of [WinView] is not set; set it in the scene", &sceneObject());
    return;
  }
  // The presenter is looked up again at each click, so a click after it is gone does nothing.
  button->onClick().add([target = engine::Ref<WinPresenter>(presenter)] {
    if (WinPresenter* p = target.get()) p->OnNextLevelButtonClicked();
  });
}

}  // namespace tq::vorn::game
