#pragma once
// The game scene's screens: the canvas with the gameplay screen (top bar, level label, the level's
// progress, restart and the settings menu), the win and fail screens, the tutorial's two hint images,
// the notice, the version label, the music object, and the UI manager with its three presenters.

#include "engine/scene/ref.h"

namespace engine {
class Button;
class RectTransform;
class Scene;
class SceneObject;
class Text;
}  // namespace engine

namespace tq::vorn::framework::core {
class BaseManager;
}
namespace tq::vorn::game {
class Notice;
}

namespace scenes {

class ShapeLayout;

// What the game side of the scene wires to the screens, and the controls a player (or a bot) presses.
struct GameUi {
  engine::Ref<tq::vorn::framework::core::BaseManager> uiManager;  // the UIManager
  engine::Ref<engine::SceneObject> tutorialImage;                 // first tutorial hint (inactive)
  engine::Ref<engine::SceneObject> tutorialImage2;                // second tutorial hint (inactive)
  engine::Ref<engine::SceneObject> demonstrationNotice;           // "your turn comes next" (inactive)

  engine::Ref<engine::SceneObject> canvas;
  // The screens' layout for the window's shape, with the margins the board keeps clear of.
  engine::Ref<ShapeLayout> layout;
  engine::Ref<engine::SceneObject> gamePlayView;
  engine::Ref<engine::SceneObject> winView;
  engine::Ref<engine::SceneObject> failView;
  engine::Ref<engine::SceneObject> music;  // active while the music setting is on
  engine::Ref<engine::Text> levelText;
  // The level's progress under the level label: the row, its count and its bar's fill (the game
  // scene gives the row the component that keeps them up to date).
  engine::Ref<engine::SceneObject> progress;
  engine::Ref<engine::Text> progressText;
  engine::Ref<engine::RectTransform> progressFill;
  engine::Ref<engine::Button> restartButton;
  engine::Ref<engine::Button> gearButton;  // opens and closes the three settings buttons
  engine::Ref<engine::Button> soundButton;
  engine::Ref<engine::Button> musicButton;
  engine::Ref<engine::Button> hapticButton;
  engine::Ref<engine::Button> pictureButton;  // the last settings button: a photo becomes a level
  engine::Ref<tq::vorn::game::Notice> notice;  // short messages to the player
  engine::Ref<engine::Button> nextLevelButton;  // on the win screen
  engine::Ref<engine::Button> retryButton;      // on the fail screen
};

// Builds the screens as one construction: their creation steps run once everything is wired.
GameUi buildGameUi(engine::Scene& scene);

}  // namespace scenes
