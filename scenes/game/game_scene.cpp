#include "scenes/game/game_scene.h"

#include "engine/scene/scene.h"

namespace scenes {

void buildGameScene(engine::Scene& scene) { scene.createObject("Game"); }

}  // namespace scenes
