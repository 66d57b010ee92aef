#pragma once
// Internal to the tweening library: the shared state behind a Tween handle, and the driver that
// reads and writes the tweened value. Game code uses tween.h and tweens.h.

#include <cstdint>
#include <functional>
#include <memory>

#include <glm/glm.hpp>

#include "engine/scene/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace engine {

class Engine;
class TweenRunner;

namespace detail {

// Reads and writes one kind of value. The runner calls it only while the target exists.
class TweenDriver {
 public:
  virtual ~TweenDriver() = default;
  // Takes the start value from the target.
  virtual void begin() = 0;
  // Writes the value at eased progress e (which may leave [0, 1]).
  virtual void apply(float e, bool snap) = 0;
  // Writes the exact end value.
  virtual void finish(bool snap) = 0;
  // Killed early after it began (a shake puts its target back).
  virtual void killed() {}
  // A "from" start value: written at once; false when the value type does not fit the tween.
  virtual bool setFrom(float) { return false; }
  virtual bool setFrom(const glm::vec3&) { return false; }
};

struct TweenCore {
  TweenRunner* runner = nullptr;  // null once the runner is gone
  TweenState state = TweenState::Waiting;
  const void* target = nullptr;
  std::weak_ptr<LifeToken> targetLife;
  bool hasTargetLife = false;  // tweens of a plain getter and setter live as long as the runner
  TweenId id;
  Ease ease = kDefaultEase;
  float duration = 0.0f;
  float delay = 0.0f;
  bool unscaled = false;
  bool snapping = false;
  bool begun = false;  // the start value has been taken (or given by from)
  std::int64_t madeInFrame = 0;
  double elapsed = 0.0;  // seconds advanced, the delay included
  std::unique_ptr<TweenDriver> driver;  // null for a delayed call
  std::function<void()> onUpdate;
  std::function<void()> onComplete;
  std::function<void()> onKill;

  bool active() const { return state == TweenState::Waiting || state == TweenState::Running; }
  bool targetGone() const { return hasTargetLife && targetLife.expired(); }
};

// Registers a new tween with the engine's runner (it starts in the next frame). A tween with a target
// life is dropped once that life ends.
Tween startTween(Engine& engine, const void* target, std::weak_ptr<LifeToken> targetLife,
                 std::unique_ptr<TweenDriver> driver, float duration, bool hasTargetLife = true);

}  // namespace detail
}  // namespace engine
