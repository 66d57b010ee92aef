#pragma once
// Listeners<Args...>: the callbacks of an event (a click, a value change, a piece picked up), added
// and removed one at a time. Safe to change from inside a callback: a listener removed during a call
// is not called afterwards in that call, one added during a call is first called by the next one.
// Each callback runs through the engine's guard: one that throws is logged and the others still run.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/guard.h"

namespace engine {

template <class... Args>
class Listeners {
 public:
  using Id = std::uint64_t;
  using Callback = std::function<void(Args...)>;

  // `what` names the callbacks in the log when one throws ("a click listener").
  explicit Listeners(const char* what = "a listener") : what_(what) {}

  // Adds a listener; the id removes it again.
  Id add(Callback callback) {
    const Id id = ++lastId_;
    entries_.push_back({id, std::move(callback)});
    return id;
  }
  // Removes one listener; an unknown id is ignored.
  void remove(Id id) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; }),
                   entries_.end());
  }
  void removeAll() { entries_.clear(); }
  std::size_t count() const { return entries_.size(); }

  // Calls every listener in the order they were added; `context` is the object a failure is logged
  // against (may be null).
  void invoke(const LogContext* context, Args... args) const {
    const std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot) {
      if (!contains(e.id) || !e.callback) continue;
      guardedCall(what_, context, [&] { e.callback(args...); });
    }
  }

 private:
  struct Entry {
    Id id;
    Callback callback;
  };
  bool contains(Id id) const {
    return std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
  }

  std::vector<Entry> entries_;
  Id lastId_ = 0;
  const char* what_;
};

}  // namespace engine
