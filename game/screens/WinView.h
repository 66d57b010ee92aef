#pragma once
// WinView: the win screen: the next-level button and the three pictures the reveal scales in.
// Every field is set in the scene.

#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "framework/ui/BaseView.h"

namespace tq::vorn::game {

class WinView : public framework::ui::BaseView {
 public:
  engine::Ref<engine::Button> NextLevelButton;
  // Main picture; scaled in first, with LightImage.
  engine::Ref<engine::SceneObject> WinImage;
  // Background picture; scaled in 0.2 seconds later, with the button.
  engine::Ref<engine::SceneObject> BgImage;
  // Glow behind the main picture.
  engine::Ref<engine::SceneObject> LightImage;

 protected:
  // Binds the next-level button to the presenter (a WinPresenter).
  void Initialize() override;
};

}  // namespace tq::vorn::game
