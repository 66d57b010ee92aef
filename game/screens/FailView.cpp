/*
 * Connects the retry button to the FailPresenter behind this view. Without that presenter or the
 * button, the problem is reported and nothing is bound.
 */
#include "game/screens/FailView.h"

#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "game/screens/FailPresenter.h"

namespace tq::vorn::game {

void FailView::Initialize() {
  auto* presenter = dynamic_cast<FailPresenter*>(_presenter.get());
  PICSTACK_FAIL_IF(!presenter, &sceneObject(), "[FailView] needs a FailPresenter as its presenter; its button stays unbound");
  engine::Button* button = RetryButton.get();
  PICSTACK_FAIL_IF(!button, &sceneObject(), "[RetryButton] of [FailView] is not set; set it in the scene");
  // The listener holds a reference, not a raw pointer, so a click after the presenter is gone does
  // nothing.
  button->onClick().add([target = engine::Ref<FailPresenter>(presenter)] {
    if (FailPresenter* p = target.get()) p->OnRetryButtonClicked();
  });
}

}  // namespace tq::vorn::game
