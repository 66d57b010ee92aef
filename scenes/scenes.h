#pragma once
// The game's scenes by build index: 0 is the launch scene (the first scene), 1 the game scene.

namespace engine {
class SceneManager;
}

namespace scenes {

constexpr int kLaunchScene = 0;
constexpr int kGameScene = 1;

// Registers both scenes with the engine; the app then loads kLaunchScene.
void registerScenes(engine::SceneManager& manager);

}  // namespace scenes
