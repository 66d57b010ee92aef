#pragma once
// BaseModel: a model with a property-changed notification. Handlers run synchronously, in
// subscription order, inside the write that raised them.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/object.h"

namespace tq::vorn::framework::core {

class BaseModel;

struct PropertyChangedEventArgs {
  std::string PropertyName;
};

using PropertyChangedEventHandler = std::function<void(BaseModel& sender, const PropertyChangedEventArgs& e)>;

// The subscriber list of PropertyChanged.
class PropertyChangedEvent {
 public:
  using Subscription = std::int64_t;

  // Adds a handler at the end; the returned id unsubscribes it.
  Subscription Subscribe(PropertyChangedEventHandler handler);
  // As above, for a handler that belongs to a scene object or component: once that is destroyed the
  // handler is skipped, so it never runs on a dead component.
  Subscription Subscribe(PropertyChangedEventHandler handler, const engine::Object& owner);
  // Unknown ids are ignored.
  void Unsubscribe(Subscription subscription);

  bool empty() const { return handlers_.empty(); }
  std::size_t size() const { return handlers_.size(); }

 private:
  friend class BaseModel;
  struct Entry {
    Subscription id;
    std::shared_ptr<PropertyChangedEventHandler> handler;
    std::weak_ptr<engine::LifeToken> life;
    bool tracked;
  };
  std::vector<Entry> handlers_;
  Subscription nextId_ = 1;
};

class BaseModel {
 public:
  virtual ~BaseModel() = default;
  BaseModel(const BaseModel&) = delete;
  BaseModel& operator=(const BaseModel&) = delete;

  PropertyChangedEvent PropertyChanged;

 protected:
  BaseModel() = default;
  // Calls every handler with one argument naming the property; nothing when nobody listens. The
  // handlers subscribed when it starts are the ones called, whatever they subscribe or unsubscribe.
  virtual void OnPropertyChanged(const std::string& propertyName);
};

}  // namespace tq::vorn::framework::core
