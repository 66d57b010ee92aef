/*
 * Ties the board and drag managers into a group with its own mediator and relays events between
 * that group and the rest of the game. InjectModel does the wiring and then switches both objects
 * on; Receive passes on a fixed set of events and ignores the others.
 */
#include "game/flow/GameManager.h"

#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "framework/core/BaseMediator.h"
#include "framework/core/ClassName.h"
#include "game/flow/GameEvents.h"
#include "game/flow/IModelInjectable.h"

namespace tq::vorn::game {

using framework::core::BaseEventArgs;
using framework::core::BaseManager;

namespace {

void handModel(const GameManager& owner, BaseManager& manager, const char* field,
               const std::shared_ptr<GameModel>& gameModel) {
  // The field is held as a plain BaseManager, so the cast finds out at run time whether it takes a
  // model. One that does not is reported by field and type and gets no model.
  auto* target = dynamic_cast<IModelInjectable*>(&manager);
  PICSTACK_FAIL_IF(!target, &owner.sceneObject(),
                   "[{}] of [{}] is a {}, which cannot take the game model (IModelInjectable)", field,
                   framework::core::ClassNameOf(owner), framework::core::ClassNameOf(manager));
  target->InjectModel(gameModel);
}

}  // namespace

void GameManager::onCreate() { BaseGameManager::onCreate(); }

void GameManager::onStart() { BaseGameManager::onStart(); }

void GameManager::InjectModel(std::shared_ptr<GameModel> gameModel) {
  _gameModel = std::move(gameModel);
  auto boardMediator = std::make_shared<framework::core::BaseMediator>();

  BaseManager* board = _dragLevelManager.get();
  BaseManager* drag = _dragManager.get();
  for (const auto& [unset, field] : {std::pair{!board, "_dragLevelManager"}, std::pair{!drag, "_dragManager"}})
    PICSTACK_REPORT_IF(unset, &sceneObject(), "[{}] of [{}] is not set; set it in the scene", field,
                       framework::core::ClassNameOf(*this));
  if (board) handModel(*this, *board, "_dragLevelManager", _gameModel);
  if (drag) handModel(*this, *drag, "_dragManager", _gameModel);
  if (board) board->InjectManager(this);
  if (drag) drag->InjectManager(this);
  // Both get the same mediator, which is what lets the board's events reach the drag manager.
  if (board) board->InjectMediator(boardMediator);
  if (drag) drag->InjectMediator(boardMediator);
  // Activation comes after model, owner and mediator are set, so code that runs on becoming active
  // finds all three. The drag manager goes first, ahead of the board whose level build sends it
  // events.
  if (drag) drag->sceneObject().setActive(true);
  if (board) board->sceneObject().setActive(true);
}

// Restart, next level and retry go down to the group, while win, failure and level creation go out
// through Broadcast. An event type without a branch here goes no further, so a new one that must
// cross needs its own.
void GameManager::Receive(const BaseEventArgs& baseEventArgs) {
  if (dynamic_cast<const EventRestartLevel*>(&baseEventArgs)) {
    BroadcastDownward(baseEventArgs);
  } else if (dynamic_cast<const EventLevelComplete*>(&baseEventArgs)) {
    Broadcast(baseEventArgs);
  } else if (dynamic_cast<const EventLevelFailed*>(&baseEventArgs)) {
    // The board found the level can no longer be won: the screens offer a retry.
    Broadcast(baseEventArgs);
  } else if (dynamic_cast<const EventNextLevel*>(&baseEventArgs)) {
    BroadcastDownward(baseEventArgs);
  } else if (dynamic_cast<const EventRetryLevel*>(&baseEventArgs)) {
    BroadcastDownward(baseEventArgs);
  } else if (dynamic_cast<const EventCreateLevel*>(&baseEventArgs)) {
    Broadcast(baseEventArgs);
  }
}

}  // namespace tq::vorn::game
