#pragma once
// The one policy for a callback that throws. Every callback the engine runs on behalf of the game
// (component steps, routines and their wait conditions, tween callbacks, UI listeners, piece events)
// goes through guardedCall: what it threw is logged with where it ran, and the frame goes on. A game
// never stops because one callback failed. Re-entrancy flags around such calls are ScopedFlags, so
// a throw can never leave one set.

#include <exception>
#include <string_view>
#include <utility>

#include "engine/core/log.h"

namespace engine {

namespace detail {
// Logs "<where> of '<context>' threw: <what>" (or "<where> threw: <what>" without a context).
void reportThrow(std::string_view where, std::string_view what, const LogContext* context);
}  // namespace detail

// Runs `callback`; true when it returned, false when it threw (after logging what and where).
// `where` names the kind of callback ("onUpdate", "a routine", "a click listener").
template <class Callback>
bool guardedCall(std::string_view where, const LogContext* context, Callback&& callback) noexcept {
  try {
    std::forward<Callback>(callback)();
    return true;
  } catch (const std::exception& e) {
    detail::reportThrow(where, e.what(), context);
  } catch (...) {
    detail::reportThrow(where, "unknown exception", context);
  }
  return false;
}

// Sets a flag for its scope and puts the old value back however the scope is left.
class ScopedFlag {
 public:
  explicit ScopedFlag(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
  ~ScopedFlag() { flag_ = previous_; }
  ScopedFlag(const ScopedFlag&) = delete;
  ScopedFlag& operator=(const ScopedFlag&) = delete;

 private:
  bool& flag_;
  bool previous_;
};

}  // namespace engine
