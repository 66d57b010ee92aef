#pragma once
// BaseView: a screen's component. It hides its own scene object at creation (so views are placed
// active in the scene) and binds its controls to its presenter in Initialize.

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "framework/ui/IPresentable.h"

namespace tq::vorn::framework::ui {

class BaseView : public engine::Component, public IPresentable {
 public:
  // Sets the presenter, then binds the controls. Bind a view by one path only: Initialize adds
  // control listeners each time it runs, and presenters already bind their view at creation.
  void InjectPresenter(BasePresenter* presenter) override;

 protected:
  friend class BasePresenter;

  void onCreate() override;
  // Binds the view's controls to operations of _presenter.
  virtual void Initialize() = 0;

  engine::Ref<BasePresenter> _presenter;
};

}  // namespace tq::vorn::framework::ui
