#pragma once
// Listeners<Args...>: the callbacks of a UI event (a click, a value change). Safe to change from
// inside a callback: a listener removed during a call is not called afterwards in that call, one added
// during a call is first called by the next one.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Listeners {
 public:
  using Id = std::uint64_t;
  using Callback = std::function<void(Args...)>;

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

  // Calls every listener in the order they were added.
  void invoke(Args... args) const {
    const std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot) {
      if (!contains(e.id) || !e.callback) continue;
      e.callback(args...);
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
};

}  // namespace engine
