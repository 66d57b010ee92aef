/*
 * Answers a failed level by showing its view; the retry path hides the view before it broadcasts,
 * so receivers run after the hide was requested.
 */
#include "game/screens/FailPresenter.h"

#include "game/flow/GameEvents.h"
#include "game/model/GameModel.h"

namespace tq::vorn::game {

void FailPresenter::Receive(const framework::core::BaseEventArgs& baseEventArgs) {
  if (dynamic_cast<const EventLevelFailed*>(&baseEventArgs)) ShowView();
}

void FailPresenter::InjectModel(std::shared_ptr<GameModel> gameModel) { _gameModel = std::move(gameModel); }

void FailPresenter::OnRetryButtonClicked() {
  HideView();
  BroadcastUpward(EventRetryLevel{});
}

}  // namespace tq::vorn::game
