#pragma once
// FailPresenter: shows the fail screen when a level has failed and sends a retry upward from its
// button. Nothing in the game fails a level yet, so the screen waits for a sender of EventLevelFailed.

#include <memory>

#include "framework/ui/BasePresenter.h"
#include "game/flow/IModelInjectable.h"

namespace tq::vorn::game {

class GameModel;

class FailPresenter : public framework::ui::BasePresenter, public IModelInjectable {
 public:
  // EventLevelFailed shows the fail view at once; every other event is ignored.
  void Receive(const framework::core::BaseEventArgs& baseEventArgs) override;
  void InjectModel(std::shared_ptr<GameModel> gameModel) override;
  // Hides the fail view, then sends EventRetryLevel upward.
  void OnRetryButtonClicked();

 private:
  std::shared_ptr<GameModel> _gameModel;
};

}  // namespace tq::vorn::game
