#pragma once
// IModelInjectable: what the root managers hand the game model to (the board and drag managers,
// the screen presenters). Each keeps it in its own _gameModel; the gameplay presenter also subscribes.

#include <memory>

namespace tq::vorn::game {

class GameModel;

class IModelInjectable {
 public:
  virtual ~IModelInjectable() = default;
  virtual void InjectModel(std::shared_ptr<GameModel> gameModel) = 0;
};

}  // namespace tq::vorn::game
