#pragma once
// GameManager: the root manager of the board side. Parent of the board manager and the drag manager
// (which share a second mediator); routes board events across to the UI side and the player's
// choices down to the board.

#include <memory>

#include "engine/scene/ref.h"
#include "framework/core/BaseGameManager.h"

namespace tq::vorn::game {

class GameModel;

class GameManager : public framework::game::BaseGameManager {
 public:
  void Receive(const framework::core::BaseEventArgs& baseEventArgs) override;
  // Keeps the model, makes the board mediator, hands the model on, becomes the parent of the board
  // manager and then the drag manager, joins them to the board mediator in that order, and activates
  // the drag manager's scene object, then the board manager's.
  void InjectModel(std::shared_ptr<GameModel> gameModel);

  // Set in the scene: the board manager and the drag manager (each also an IModelInjectable).
  engine::Ref<framework::core::BaseManager> _dragLevelManager;
  engine::Ref<framework::core::BaseManager> _dragManager;

 protected:
  void onCreate() override;
  void onStart() override;

  std::shared_ptr<GameModel> _gameModel;
};

}  // namespace tq::vorn::game
