#pragma once
// FailView: the fail screen with its retry button (set in the scene).

#include "engine/scene/ref.h"
#include "engine/ui/button.h"
#include "framework/ui/BaseView.h"

namespace tq::vorn::game {

class FailView : public framework::ui::BaseView {
 public:
  engine::Ref<engine::Button> RetryButton;

 protected:
  // Binds the retry button to the presenter (a FailPresenter).
  void Initialize() override;
};

}  // namespace tq::vorn::game
