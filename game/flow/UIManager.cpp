/*
 * Connects the three screen presenters to their manager and to the game model, and passes game
 * events on by type. onCreate gives each presenter this manager, onStart shows the gameplay view
 * alone, and InjectModel hands them the same shared model. Scene references are read through one
 * null check, so an unset screen is logged and skipped while the others still work.
 */
#include "game/flow/UIManager.h"

#include <string>

#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "framework/core/ClassName.h"
#include "game/flow/GameEvents.h"
#include "game/flow/IModelInjectable.h"

namespace tq::vorn::game {

using framework::core::BaseEventArgs;
using framework::ui::BasePresenter;

namespace {

// The presenter behind a scene reference, or null after logging which reference is missing.
BasePresenter* presenterOrReport(const UIManager& owner, const engine::Ref<BasePresenter>& ref, const char* field) {
  BasePresenter* presenter = ref.get();
  PICSTACK_REPORT_IF(!presenter, &owner.sceneObject(), "[{}] of [{}] is not set; set it in the scene", field,
                     framework::core::ClassNameOf(owner));
  return presenter;
}

}  // namespace

void UIManager::onCreate() {
  BaseUIManager::onCreate();
  if (BasePresenter* p = presenterOrReport(*this, _gamePlayPresenter, "_gamePlayPresenter")) p->InjectManager(this);
  if (BasePresenter* p = presenterOrReport(*this, _failPresenter, "_failPresenter")) p->InjectManager(this);
  if (BasePresenter* p = presenterOrReport(*this, _winPresenter, "_winPresenter")) p->InjectManager(this);
}

void UIManager::onStart() {
  BaseUIManager::onStart();
  if (BasePresenter* p = presenterOrReport(*this, _gamePlayPresenter, "_gamePlayPresenter")) p->ShowView();
}

void UIManager::InjectModel(std::shared_ptr<GameModel> gameModel) {
  // Kept before the loop, so gameModel() already answers while a presenter's own InjectModel runs.
  _gameModel = std::move(gameModel);
  const std::pair<const engine::Ref<BasePresenter>*, const char*> presenters[] = {
      {&_gamePlayPresenter, "_gamePlayPresenter"}, {&_failPresenter, "_failPresenter"}, {&_winPresenter, "_winPresenter"}};
  for (const auto& [ref, field] : presenters) {
    BasePresenter* presenter = presenterOrReport(*this, *ref, field);
    if (!presenter) continue;
    // The scene references promise only a BasePresenter, so whether one also takes the model is
    // found out at run time; one that does not is reported and the loop goes on.
    auto* target = dynamic_cast<IModelInjectable*>(presenter);
    if (!PICSTACK_REPORT_IF(!target, &sceneObject(), "[{}] of [{}] is a {}, which cannot take the game model (IModelInjectable)",
                            field, framework::core::ClassNameOf(*this), framework::core::ClassNameOf(*presenter)))
      target->InjectModel(_gameModel);
  }
}

void UIManager::Receive(const BaseEventArgs& baseEventArgs) {
  // The event's dynamic type picks the route: restart, next and retry go out through Broadcast,
  // while creation, completion and failure go through BroadcastDownward. An event that matches no
  // branch stops here.
  if (dynamic_cast<const EventRestartLevel*>(&baseEventArgs)) {
    Broadcast(baseEventArgs);
  } else if (dynamic_cast<const EventLevelComplete*>(&baseEventArgs)) {
    BroadcastDownward(baseEventArgs);
  } else if (dynamic_cast<const EventLevelFailed*>(&baseEventArgs)) {
    BroadcastDownward(baseEventArgs);
  } else if (dynamic_cast<const EventNextLevel*>(&baseEventArgs)) {
    Broadcast(baseEventArgs);
  } else if (dynamic_cast<const EventRetryLevel*>(&baseEventArgs)) {
    Broadcast(baseEventArgs);
  } else if (dynamic_cast<const EventCreateLevel*>(&baseEventArgs)) {
    BroadcastDownward(baseEventArgs);
  }
}

}  // namespace tq::vorn::game
