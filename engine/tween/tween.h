#pragma once
// Tween: the handle of one tween or delayed call, made by the functions of tweens.h. Its setters
// configure the tween and chain; once the tween has completed or been killed the handle is inert
// (setters and kill do nothing) but still reports the state, target and id.

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>

#include <glm/glm.hpp>

#include "engine/tween/ease.h"

namespace engine {

namespace detail {
struct TweenCore;
}

// A tween's life. Waiting: made, not yet started (the frame after it was made, then its delay);
// Running: it has taken its start value; Completed: it reached its end value; Killed: stopped early.
enum class TweenState { Waiting, Running, Completed, Killed };

// An optional tween id: an integer, or an object's address. The two kinds never equal each other.
class TweenId {
 public:
  TweenId() = default;
  template <std::integral I>
  TweenId(I value)  // NOLINT(google-explicit-constructor): ids read naturally as plain numbers
      : kind_(Kind::Integer), integer_(static_cast<std::int64_t>(value)) {}
  TweenId(const void* object)  // NOLINT(google-explicit-constructor)
      : kind_(object ? Kind::Object : Kind::None), object_(object) {}

  bool isSet() const { return kind_ != Kind::None; }
  bool isObject(const void* object) const { return object && kind_ == Kind::Object && object_ == object; }
  friend bool operator==(const TweenId& a, const TweenId& b) {
    if (a.kind_ != b.kind_) return false;
    if (a.kind_ == Kind::Integer) return a.integer_ == b.integer_;
    return a.kind_ == Kind::None || a.object_ == b.object_;
  }

 private:
  enum class Kind { None, Integer, Object };
  Kind kind_ = Kind::None;
  std::int64_t integer_ = 0;
  const void* object_ = nullptr;
};

class Tween {
 public:
  // An empty handle: names no tween, reads as Killed.
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

  Tween setEase(Ease ease);
  // Seconds to wait after the tween starts before it takes its start value; set it before then.
  Tween setDelay(float seconds);
  Tween setId(TweenId id);
  // Unscaled tweens advance with real frame time, also while the time scale is 0.
  Tween setUnscaledTime(bool unscaled = true);
  // Rounds every value the tween writes to whole numbers.
  Tween setSnapping(bool snapping = true);
  // Sets the value at once and makes it the start value (a fade played from 0, a turn from (0, 0, 0)).
  // Takes the value type of the tween: a float for alpha and float tweens, a vector for the others.
  Tween from(float start);
  Tween from(const glm::vec3& start);
  // After the value is written, every frame the tween advances, the last one included.
  Tween onUpdate(std::function<void()> callback);
  // When the end value is reached (or the tween is killed with completing), before on-kill.
  Tween onComplete(std::function<void()> callback);
  // Whenever the tween ends: after on-complete, when killed early, or when its target is destroyed.
  Tween onKill(std::function<void()> callback);

  // Completing first sets the end value and runs on-complete; on-kill runs in both cases.
  void kill(bool complete = false);

  TweenState state() const;
  // Waiting or running.
  bool isActive() const;
  bool isCompleted() const { return state() == TweenState::Completed; }
  // The object the tween acts on, for killing by target (kept as identity after the tween ends).
  const void* target() const;
  TweenId id() const;

  // Whether both name the same tween.
  friend bool operator==(const Tween& a, const Tween& b) { return a.core_ == b.core_; }

 private:
  // The core when the tween can still be configured; null otherwise.
  detail::TweenCore* live() const;

  std::shared_ptr<detail::TweenCore> core_;
};

}  // namespace engine
