#include "engine/tween/tween_runner.h"

#include <algorithm>

#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/tween/tween_core.h"

namespace engine {
namespace {

// Frame times are sums of float steps; this keeps a 0.2 s tween from needing a thirteenth frame.
constexpr double kTimeEpsilon = 1e-6;
constexpr std::uint64_t kShakeSeed = 0x7eedu;

void invoke(const std::function<void()>& callback, const char* which) {
  if (callback) guardedCall(which, nullptr, callback);
}

}  // namespace

TweenRunner::TweenRunner(Engine& engine) : engine_(engine), random_(kShakeSeed) {}

TweenRunner::~TweenRunner() {
  for (const auto& core : tweens_) {
    if (core->active()) core->state = TweenState::Killed;
    core->runner = nullptr;
    core->driver.reset();
    core->onUpdate = nullptr;
    core->onComplete = nullptr;
    core->onKill = nullptr;
  }
}

Tween TweenRunner::add(std::shared_ptr<detail::TweenCore> core) {
  core->runner = this;
  core->madeInFrame = engine_.time().frameCount();
  tweens_.push_back(core);
  return Tween(std::move(core));
}

void TweenRunner::update() {
  if (updating_) {
    log::error("TweenRunner::update was called from inside a tween callback; the engine runs it once per frame");
    return;
  }
  {
    const ScopedFlag updating(updating_);
    // By index and up to the count at the start: callbacks append tweens, which wait for the next frame.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
      const std::shared_ptr<detail::TweenCore> core = tweens_[i];
      if (!core->active()) continue;
      // Callbacks are guarded one by one; this catches a getter or setter of the tweened value. Such
      // a tween cannot go on, so it is killed (its on-kill still runs).
      if (!guardedCall("a tween", nullptr, [&] { advance(core); }) && core->active())
        guardedCall("a tween", nullptr, [&] { end(*core, false); });
    }
  }
  std::erase_if(tweens_, [](const auto& core) { return !core->active(); });
}

void TweenRunner::advance(const std::shared_ptr<detail::TweenCore>& core) {
  const Time& time = engine_.time();
  if (core->madeInFrame >= time.frameCount()) return;
  if (core->targetGone()) {
    end(*core, false);
    return;
  }
  if (!core->unscaled && time.timeScale() <= 0.0f) return;
  core->elapsed += static_cast<double>(core->unscaled ? time.unscaledDeltaTime() : time.deltaTime());
  if (core->state == TweenState::Waiting) {
    if (core->elapsed + kTimeEpsilon < static_cast<double>(core->delay)) return;
    if (core->driver && !core->begun) core->driver->begin();
    core->begun = true;
    core->state = TweenState::Running;
  }
  const double played = core->elapsed - static_cast<double>(core->delay);
  if (played + kTimeEpsilon >= static_cast<double>(core->duration)) {
    if (core->driver) core->driver->finish(core->snapping);
    // The last frame is an update too; a kill from inside it decides how the tween ends.
    const std::function<void()> callback = core->onUpdate;
    invoke(callback, "a tween's on-update callback");
    if (core->active()) end(*core, true, true);
    return;
  }
  if (core->driver) {
    const float progress = static_cast<float>(played / static_cast<double>(core->duration));
    core->driver->apply(evaluate(core->ease, progress), core->snapping);
  }
  if (core->onUpdate) {
    // A copy: the callback may replace itself through the handle.
    const std::function<void()> callback = core->onUpdate;
    invoke(callback, "a tween's on-update callback");
  }
}

void TweenRunner::kill(const std::shared_ptr<detail::TweenCore>& core, bool complete) {
  if (core && core->active() && core->runner == this) end(*core, complete);
}

void TweenRunner::end(detail::TweenCore& core, bool complete, bool endWritten) {
  // Ended before any callback runs, so that a kill from inside them finds nothing left to do.
  core.state = complete ? TweenState::Completed : TweenState::Killed;
  if (core.driver && !core.targetGone()) {
    if (!complete) {
      if (core.begun) core.driver->killed();
    } else if (!endWritten) {
      if (!core.begun) core.driver->begin();
      core.driver->finish(core.snapping);
    }
  }
  core.driver.reset();
  const std::function<void()> onComplete = std::move(core.onComplete);
  const std::function<void()> onKill = std::move(core.onKill);
  core.onComplete = nullptr;
  core.onKill = nullptr;
  core.onUpdate = nullptr;
  if (complete) invoke(onComplete, "a tween's on-complete callback");
  invoke(onKill, "a tween's on-kill callback");
}

template <class Match>
int TweenRunner::killWhere(const Match& match, bool complete) {
  int killed = 0;
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::shared_ptr<detail::TweenCore> core = tweens_[i];
    // Checked again for every tween: an earlier one's callbacks may have ended it already.
    if (!core->active() || !match(*core)) continue;
    end(*core, complete);
    ++killed;
  }
  return killed;
}

int TweenRunner::killTarget(const void* target, bool complete) {
  if (!target) return 0;
  return killWhere([target](const detail::TweenCore& c) { return c.target == target || c.id.isObject(target); },
                   complete);
}

int TweenRunner::killId(TweenId id, bool complete) {
  if (!id.isSet()) return 0;
  return killWhere([&id](const detail::TweenCore& c) { return c.id == id; }, complete);
}

int TweenRunner::killAll(bool complete) {
  return killWhere([](const detail::TweenCore&) { return true; }, complete);
}

std::size_t TweenRunner::activeCount() const {
  return static_cast<std::size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const auto& core) { return core->active(); }));
}

}  // namespace engine
