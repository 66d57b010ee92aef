/*
 * Creates the shared model and root mediator and wires the scene's three managers to them in one
 * pass at creation.
 */
#include "game/flow/AppInitializier.h"

#include <string>

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "framework/core/BaseMediator.h"

namespace tq::vorn::game {

void AppInitializier::onCreate() {
  auto rootMediator = std::make_shared<framework::core::BaseMediator>();
  gameModel = std::make_shared<GameModel>(engine());

  const auto reportUnset = [this](const char* field) {
    engine::log::error(std::string("[") + field + "] of [AppInitializier] is not set; set it in the scene",
                       &sceneObject());
  };
  AppManager* app = _appManager.get();
  GameManager* game = _gameManager.get();
  UIManager* ui = _uiManager.get();
  // A missing manager is reported but does not stop the wiring of the others.
  if (!app) reportUnset("_appManager");
  if (!game) reportUnset("_gameManager");
  if (!ui) reportUnset("_uiManager");

  // Models go in before mediators, so the game and UI managers hold their model by the time they
  // join the mediator.
  if (game) game->InjectModel(gameModel);
  if (ui) ui->InjectModel(gameModel);
  if (app) app->InjectMediator(rootMediator);
  if (game) game->InjectMediator(rootMediator);
  if (ui) ui->InjectMediator(rootMediator);
}

}  // namespace tq::vorn::game
