#pragma once
// PieceEvent: a list of callbacks taking a Piece, added and removed one at a time: the engine's
// listener list under the piece's names. A callback may add or remove callbacks while the event is
// raised: one removed is not called afterwards in that raise, one added is first called by the next.
// A callback that throws is logged against the piece and the others still run.

#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/listeners.h"

namespace tq::vorn::game {

class Piece;

class PieceEvent {
 public:
  using Callback = std::function<void(Piece&)>;
  // Names one added callback, for removing it again.
  using Handle = std::uint64_t;

  explicit PieceEvent(const char* what) : listeners_(what) {}

  Handle Add(Callback callback) { return listeners_.add(std::move(callback)); }
  // Removes that one callback; an unknown or already removed handle does nothing.
  void Remove(Handle handle) { listeners_.remove(handle); }
  bool HasCallbacks() const { return listeners_.count() > 0; }
  std::size_t Count() const { return listeners_.count(); }
  // Calls every callback in the order added.
  void Invoke(Piece& piece) const;

 private:
  engine::Listeners<Piece&> listeners_;
};

}  // namespace tq::vorn::game
