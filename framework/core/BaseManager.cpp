/*
 * Delivers events by direct calls to one parent, to a mediator's group or to a list of children.
 * InjectManager sets the upward link and enters this manager in the parent's child list in one
 * call, so events can flow both ways once it returns. InjectMediator likewise stores the mediator
 * and joins its group. Bad wiring calls and missing links are logged and change nothing.
 */
#include "framework/core/BaseManager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "framework/core/ClassName.h"

namespace tq::vorn::framework::core {

void BaseManager::InjectManager(BaseManager* manager) {
  if (_manager) {
    engine::log::error("[_manager] already added to [" + ClassNameOf(*this) + "]", &sceneObject());
    return;
  }
  if (!manager || !manager->exists()) {
    engine::log::error("InjectManager on [" + ClassNameOf(*this) + "] needs an existing parent manager; the call is ignored",
                       &sceneObject());
    return;
  }
  // The upward link is set before Add, so it holds even when Add rejects this manager because the
  // parent already lists it as a child.
  _manager = manager;
  manager->Add(this);
}

void BaseManager::Add(IReceivable* receivable) {
  if (!receivable) {
    engine::log::error("[receivables] of [" + ClassNameOf(*this) + "] cannot hold a null receivable; the call is ignored",
                       &sceneObject());
    return;
  }
  for (const ReceivableRef& entry : receivables) {
    // Compares the object itself, so two different children of the same class are both accepted.
    if (entry.Is(receivable)) {
      engine::log::error("[receivables] already added to [" + ClassNameOf(*this) + "]", &sceneObject());
      return;
    }
  }
  receivables.emplace_back(receivable);
}

void BaseManager::InjectMediator(std::shared_ptr<IMediator> mediator) {
  if (_mediator) {
    engine::log::error("[_mediator] already added to [" + ClassNameOf(*this) + "]", &sceneObject());
    return;
  }
  if (!mediator) {
    engine::log::error("InjectMediator on [" + ClassNameOf(*this) + "] needs a mediator; the call is ignored",
                       &sceneObject());
    return;
  }
  _mediator = std::move(mediator);
  _mediator->Add(this);
}

void BaseManager::BroadcastUpward(const BaseEventArgs& baseEventArgs) {
  // A parent that has been destroyed gives null here and is treated like one that was never
  // injected.
  if (BaseManager* parent = _manager.get()) {
    parent->Receive(baseEventArgs);
    return;
  }
  engine::log::error("No _manager found for [" + ClassNameOf(*this) + "]; " + ClassNameOf(baseEventArgs) +
                         " sent upward was dropped (inject a parent with InjectManager first)",
                     &sceneObject());
}

void BaseManager::Broadcast(const BaseEventArgs& baseEventArgs) {
  if (_mediator) {
    _mediator->Broadcast(this, baseEventArgs);
    return;
  }
  engine::log::warning("No _mediator found for " + ClassNameOf(*this), &sceneObject());
}

void BaseManager::BroadcastDownward(const BaseEventArgs& baseEventArgs) {
  // By index: a child added during the walk is reached too instead of invalidating the walk.
  for (std::size_t i = 0; i < receivables.size(); ++i) {
    // Taken out of its entry before the call, because Receive may add children and so move the
    // vector's storage.
    IReceivable* child = receivables[i].get();
    if (!child) {
      engine::log::error("[receivables] of [" + ClassNameOf(*this) + "] holds a destroyed child; " +
                             ClassNameOf(baseEventArgs) + " skipped it",
                         &sceneObject());
      continue;
    }
    child->Receive(baseEventArgs);
  }
}

}  // namespace tq::vorn::framework::core
