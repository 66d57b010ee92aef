#include "scenes/ui/game_ui.h"

#include "engine/scene/scene.h"

namespace scenes {

GameUi buildGameUi(engine::Scene& scene) {
  scene.createObject("Canvas");
  return {};
}

}  // namespace scenes
