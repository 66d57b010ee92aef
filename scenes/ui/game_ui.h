#pragma once
// The game scene's screens: the canvas with the gameplay screen (top bar, level label, restart and the
// settings menu), the win and fail screens, the tutorial's two hint images, the version label, the
// music object, and the UI manager with its three presenters.

#include "engine/scene/ref.h"

namespace engine {
class Scene;
class SceneObject;
}

namespace tq::vorn::framework::core {
class BaseManager;
}

namespace scenes {

// What the game side of the scene wires to the screens.
struct GameUi {
  engine::Ref<tq::vorn::framework::core::BaseManager> uiManager;  // the UIManager
  engine::Ref<engine::SceneObject> tutorialImage;                 // first tutorial hint
  engine::Ref<engine::SceneObject> tutorialImage2;                // second tutorial hint
};

GameUi buildGameUi(engine::Scene& scene);

}  // namespace scenes
