/*
 * Configures, queries and ends a tween through a handle that shares one core with the runner.
 * Setters write into that core and return another handle to it, so calls chain; the runner reads
 * the settings as it advances the tween. Queries read the core directly and so still answer once
 * it has ended.
 */
#include "engine/tween/tween.h"

#include <string>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/tween/tween_core.h"
#include "engine/tween/tween_runner.h"

namespace engine {

// The runner clears this pointer in its destructor, so a handle that outlives it stays harmless.
detail::TweenCore* Tween::live() const { return core_ && core_->active() && core_->runner ? core_.get() : nullptr; }

Tween Tween::setEase(Ease ease) {
  if (auto* c = live()) c->ease = ease;
  return *this;
}

Tween Tween::setDelay(float seconds) {
  auto* c = live();
  if (!c) return *this;
  // from() sets begun too, so in a chain setDelay has to come first.
  if (c->begun) {
    log::warning("setDelay on a tween that has already started is ignored; set the delay when making the tween");
    return *this;
  }
  if (seconds < 0.0f) {
    log::error("a tween was given a negative delay (" + std::to_string(seconds) + "); it waits for none. Pass 0 or more");
    seconds = 0.0f;
  }
  // Elapsed time includes the delay: 0.5 s of delay and a 0.2 s duration finish at 0.7 s.
  c->delay = seconds;
  return *this;
}

Tween Tween::setId(TweenId id) {
  if (auto* c = live()) c->id = id;
  return *this;
}

Tween Tween::setUnscaledTime(bool unscaled) {
  if (auto* c = live()) c->unscaled = unscaled;
  return *this;
}

Tween Tween::setSnapping(bool snapping) {
  if (auto* c = live()) c->snapping = snapping;
  return *this;
}

namespace {

template <class V>
void setFrom(detail::TweenCore* c, const V& start, const char* given, const char* wanted) {
  if (!c) return;
  if (c->begun) {
    log::warning("from() on a tween that has already started is ignored; call it when making the tween");
    return;
  }
  // Delayed calls have no driver, and a driver may refer to its target, so neither case may reach
  // the write.
  if (!c->driver || c->targetGone()) return;
  if (!c->driver->setFrom(start)) {
    log::error(fmt::format("from() was given {} for a tween of {}; pass that type instead", given, wanted));
    return;
  }
  // Keeps the runner from calling begin(), which would take the start value afresh; the state
  // stays Waiting, so a delay still runs.
  c->begun = true;
}

}  // namespace

Tween Tween::from(float start) {
  setFrom(live(), start, "a float", "a vector (position, scale or rotation)");
  return *this;
}

Tween Tween::from(const glm::vec3& start) {
  setFrom(live(), start, "a vector", "a float (alpha or a getter and setter)");
  return *this;
}

// Holds one callback: a second call replaces the first.
Tween Tween::onUpdate(std::function<void()> callback) {
  if (auto* c = live()) c->onUpdate = std::move(callback);
  return *this;
}

Tween Tween::onComplete(std::function<void()> callback) {
  if (auto* c = live()) c->onComplete = std::move(callback);
  return *this;
}

Tween Tween::onKill(std::function<void()> callback) {
  if (auto* c = live()) c->onKill = std::move(callback);
  return *this;
}

void Tween::kill(bool complete) {
  if (auto* c = live()) c->runner->kill(core_, complete);
}

TweenState Tween::state() const { return core_ ? core_->state : TweenState::Killed; }

bool Tween::isActive() const { return core_ && core_->active(); }

const void* Tween::target() const { return core_ ? core_->target : nullptr; }

TweenId Tween::id() const { return core_ ? core_->id : TweenId(); }

}  // namespace engine
