#pragma once
// BaseManager: a component that receives events and sends them upward to its parent, across to the
// other members of its mediator group, or downward to its children. Delivery is a direct call, depth
// first; nothing is queued. Wiring (InjectManager, InjectMediator) happens once, when the scene is
// created; a second attempt is logged and ignored.

#include <memory>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "framework/core/BaseEventArgs.h"
#include "framework/core/IManageable.h"
#include "framework/core/IMediator.h"
#include "framework/core/IReceivable.h"
#include "framework/core/ReceivableRef.h"

namespace tq::vorn::framework::core {

class BaseManager : public engine::Component, public IReceivable, public IManageable {
 public:
  // Each concrete manager picks the event classes it handles and where it passes them on.
  void Receive(const BaseEventArgs& baseEventArgs) override = 0;
  // To the parent manager; without one (or once it is destroyed) the event is dropped with an error.
  virtual void BroadcastUpward(const BaseEventArgs& baseEventArgs);
  // To every other member of the mediator group; without a mediator, a warning and the event is dropped.
  virtual void Broadcast(const BaseEventArgs& baseEventArgs);
  // To each child, in the order they were added.
  virtual void BroadcastDownward(const BaseEventArgs& baseEventArgs);

  // Links this manager to its parent and registers it as the parent's child. A parent that still
  // exists is kept; a destroyed one may be replaced.
  void InjectManager(BaseManager* manager) override;
  // Appends a child; the same object twice is an error.
  void Add(IReceivable* receivable);
  // Joins the mediator's group; only the first mediator counts.
  void InjectMediator(std::shared_ptr<IMediator> mediator);

 protected:
  void onCreate() override {}
  void onStart() override {}

  engine::Ref<BaseManager> _manager;
  std::shared_ptr<IMediator> _mediator;
  // Never removed; a destroyed child is skipped (with an error) when an event goes down.
  std::vector<ReceivableRef> receivables;
};

}  // namespace tq::vorn::framework::core
