/*
 * Ties each scene's build index and name to its build function, so the manager can create it.
 */
#include "scenes/scenes.h"

#include "engine/scene/scene_manager.h"
#include "scenes/game/game_scene.h"
#include "scenes/launch/launch_scene.h"

namespace scenes {

void registerScenes(engine::SceneManager& manager) {
  manager.add(kLaunchScene, "Launch", buildLaunchScene);
  manager.add(kGameScene, "Game", buildGameScene);
}

}  // namespace scenes
