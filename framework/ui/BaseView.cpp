/*
 * Hides a screen's scene object at creation and binds its controls when a presenter is injected.
 */
#include "framework/ui/BaseView.h"

#include "engine/scene/scene_object.h"
#include "framework/ui/BasePresenter.h"

namespace tq::vorn::framework::ui {

void BaseView::onCreate() { sceneObject().setActive(false); }

void BaseView::InjectPresenter(BasePresenter* presenter) {
  // Assigned first because Initialize binds controls to it.
  _presenter = presenter;
  Initialize();
}

}  // namespace tq::vorn::framework::ui
