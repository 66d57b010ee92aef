#pragma once
// BasePresenter: the logic of one screen. A child of the UI manager: it receives events from it and
// sends the player's choices upward to it. At creation it binds its view.

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "framework/core/BaseEventArgs.h"
#include "framework/core/BaseManager.h"
#include "framework/core/IManageable.h"
#include "framework/core/IReceivable.h"

namespace tq::vorn::framework::ui {

class BaseView;

class BasePresenter : public engine::Component, public core::IReceivable, public core::IManageable {
 public:
  // To the manager; without one, an error and the event is dropped.
  virtual void BroadcastUpward(const core::BaseEventArgs& baseEventArgs);
  // Make the view's scene object active / inactive.
  virtual void ShowView();
  virtual void HideView();
  void Receive(const core::BaseEventArgs& baseEventArgs) override = 0;

  // Links the presenter to its manager and registers it as the manager's child; only once.
  void InjectManager(core::BaseManager* manager) override;

  // Set in the scene, never changed by code.
  engine::Ref<BaseView> view;

 protected:
  // Binds the view to this presenter (directly, not through InjectPresenter) and lets it bind its controls.
  void onCreate() override;

  engine::Ref<core::BaseManager> _manager;
};

}  // namespace tq::vorn::framework::ui
