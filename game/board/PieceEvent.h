#pragma once
// PieceEvent: a list of callbacks taking a Piece, added and removed one at a time. Raising it calls
// a snapshot of the list, so a callback may add or remove callbacks (the change counts from the next
// raise on).

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace tq::vorn::game {

class Piece;

class PieceEvent {
 public:
  using Callback = std::function<void(Piece&)>;
  // Names one added callback, for removing it again.
  using Handle = std::uint64_t;

  Handle Add(Callback callback) {
    const Handle handle = ++lastHandle_;
    callbacks_.emplace_back(handle, std::move(callback));
    return handle;
  }
  // Removes that one callback; an unknown or already removed handle does nothing.
  void Remove(Handle handle) {
    for (auto it = callbacks_.begin(); it != callbacks_.end(); ++it)
      if (it->first == handle) {
        callbacks_.erase(it);
        return;
      }
  }
  bool HasCallbacks() const { return !callbacks_.empty(); }
  std::size_t Count() const { return callbacks_.size(); }
  // Calls every callback in the order added.
  void Invoke(Piece& piece) const {
    const auto snapshot = callbacks_;
    for (const auto& entry : snapshot)
      if (entry.second) entry.second(piece);
  }

 private:
  std::vector<std::pair<Handle, Callback>> callbacks_;
  Handle lastHandle_ = 0;
};

}  // namespace tq::vorn::game
