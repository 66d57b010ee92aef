/*
 * Creates the shared model and root mediator once and hands them to the managers; one that is not
 * set is reported and skipped, and the others are still wired.
 */
#include "game/flow/AppInitializier.h"

#include <string>

#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "framework/core/BaseMediator.h"

namespace tq::vorn::game {

void AppInitializier::onCreate() {
  auto rootMediator = std::make_shared<framework::core::BaseMediator>();
  gameModel = std::make_shared<GameModel>(engine());

  AppManager* app = _appManager.get();
  GameManager* game = _gameManager.get();
  UIManager* ui = _uiManager.get();
  for (const auto& [unset, field] : {std::pair{!app, "_appManager"}, std::pair{!game, "_gameManager"}, std::pair{!ui, "_uiManager"}})
    PICSTACK_REPORT_IF(unset, &sceneObject(), "[{}] of [AppInitializier] is not set; set it in the scene", field);

  // Models go out before any manager joins the root mediator, so events arriving through it find
  // the model in place.
  if (game) game->InjectModel(gameModel);
  if (ui) ui->InjectModel(gameModel);
  if (app) app->InjectMediator(rootMediator);
  if (game) game->InjectMediator(rootMediator);
  if (ui) ui->InjectMediator(rootMediator);
}

}  // namespace tq::vorn::game
