/*
 * Connects the next-level button to the WinPresenter behind this view; if either is missing, that
 * is reported and no listener is added.
 */
#include "game/screens/WinView.h"

#include "engine/core/check.h"
#include "engine/core/log.h"
#include "game/screens/WinPresenter.h"

namespace tq::vorn::game {

void WinView::Initialize() {
  auto* presenter = dynamic_cast<WinPresenter*>(_presenter.get());
  PICSTACK_FAIL_IF(!presenter, &sceneObject(), "[WinView] needs a WinPresenter as its presenter; its button stays unbound");
  engine::Button* button = NextLevelButton.get();
  PICSTACK_FAIL_IF(!button, &sceneObject(), "[NextLevelButton] of [WinView] is not set; set it in the scene");
  // Holding a reference lets a click after the presenter is gone pass without effect.
  button->onClick().add([target = engine::Ref<WinPresenter>(presenter)] {
    if (WinPresenter* p = target.get()) p->OnNextLevelButtonClicked();
  });
}

}  // namespace tq::vorn::game
