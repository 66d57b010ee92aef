#pragma once
// AppInitializier: the game scene's composition root. At creation it makes the root mediator and the
// one GameModel, hands the model to the game and UI managers and joins the app, game and UI managers
// to the root mediator, in that order.

#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/flow/AppManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIManager.h"
#include "game/model/GameModel.h"

namespace tq::vorn::game {

class AppInitializier : public engine::Component {
 public:
  // Set in the scene.
  engine::Ref<AppManager> _appManager;
  engine::Ref<GameManager> _gameManager;
  engine::Ref<UIManager> _uiManager;

  // Made by the root at creation; the managers share it for as long as the scene lives.
  std::shared_ptr<GameModel> gameModel;

 protected:
  void onCreate() override;
};

}  // namespace tq::vorn::game
