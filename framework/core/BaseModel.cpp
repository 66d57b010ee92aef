/*
 * Keeps property-changed handlers and calls them in subscription order. A handler subscribed with
 * an owner is skipped once that owner's life token expires, though its entry stays until
 * Unsubscribe removes it.
 */
#include "framework/core/BaseModel.h"

#include <algorithm>

namespace tq::vorn::framework::core {

PropertyChangedEvent::Subscription PropertyChangedEvent::Subscribe(PropertyChangedEventHandler handler) {
  const Subscription id = nextId_++;
  handlers_.push_back({id, std::make_shared<PropertyChangedEventHandler>(std::move(handler)), {}, false});
  return id;
}

PropertyChangedEvent::Subscription PropertyChangedEvent::Subscribe(PropertyChangedEventHandler handler,
                                                                   const engine::Object& owner) {
  const Subscription id = nextId_++;
  handlers_.push_back({id, std::make_shared<PropertyChangedEventHandler>(std::move(handler)), owner.lifeToken(), true});
  return id;
}

void PropertyChangedEvent::Unsubscribe(Subscription subscription) {
  std::erase_if(handlers_, [&](const Entry& e) { return e.id == subscription; });
}

void BaseModel::OnPropertyChanged(const std::string& propertyName) {
  if (PropertyChanged.handlers_.empty()) return;
  const PropertyChangedEventArgs args{propertyName};
  // A snapshot: a handler may subscribe or unsubscribe while the others are being called.
  const std::vector<PropertyChangedEvent::Entry> snapshot = PropertyChanged.handlers_;
  // With the snapshot, a handler unsubscribed during this round is still called in it, and one
  // subscribed now first hears the next change.
  for (const PropertyChangedEvent::Entry& entry : snapshot) {
    // The tracked flag is needed because an entry without an owner has an empty token, which would
    // also read as expired.
    if (entry.tracked && entry.life.expired()) continue;
    if (*entry.handler) (*entry.handler)(*this, args);
  }
}

}  // namespace tq::vorn::framework::core
