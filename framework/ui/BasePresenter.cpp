/*
 * Ties a screen's view to its manager: creation binds the view, InjectManager registers with the
 * manager, and BroadcastUpward passes events to it. A missing partner leads to a logged error
 * naming the run-time class, and the call returns without acting.
 */
#include "framework/ui/BasePresenter.h"

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "framework/core/ClassName.h"
#include "framework/ui/BaseView.h"

namespace tq::vorn::framework::ui {

using core::ClassNameOf;

namespace {

void reportMissingView(const BasePresenter& presenter, const char* step) {
  engine::log::error(std::string("[view] of [") + ClassNameOf(presenter) + "] is not set; " + step +
                         " needs the screen's view set in the scene",
                     &presenter.sceneObject());
}

}  // namespace

void BasePresenter::onCreate() {
  BaseView* target = view.get();
  if (!target) {
    reportMissingView(*this, "binding the view");
    return;
  }
  // Set before Initialize, which binds the view's controls to operations of this presenter.
  target->_presenter = this;
  target->Initialize();
}

void BasePresenter::InjectManager(core::BaseManager* manager) {
  // While a manager is linked, a further call changes nothing, so the presenter is not added to a
  // second manager's children.
  if (_manager) {
    engine::log::error("[_manager] already added to [" + ClassNameOf(*this) + "]", &sceneObject());
    return;
  }
  if (!manager || !manager->exists()) {
    engine::log::error("InjectManager on [" + ClassNameOf(*this) + "] needs an existing manager; the call is ignored",
                       &sceneObject());
    return;
  }
  // The link is in place before Add runs, so the manager is already reachable from this presenter
  // during registration.
  _manager = manager;
  manager->Add(this);
}

void BasePresenter::BroadcastUpward(const core::BaseEventArgs& baseEventArgs) {
  if (core::BaseManager* manager = _manager.get()) {
    manager->Receive(baseEventArgs);
    return;
  }
  engine::log::error("UIManager not initialized (UIManager.Awake) to [" + ClassNameOf(*this) + "]", &sceneObject());
}

void BasePresenter::ShowView() {
  if (BaseView* target = view.get()) {
    // Switches the view's whole scene object, not just the view component.
    target->sceneObject().setActive(true);
    return;
  }
  reportMissingView(*this, "ShowView");
}

void BasePresenter::HideView() {
  if (BaseView* target = view.get()) {
    target->sceneObject().setActive(false);
    return;
  }
  reportMissingView(*this, "HideView");
}

}  // namespace tq::vorn::framework::ui
