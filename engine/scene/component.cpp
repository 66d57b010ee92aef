#include "engine/scene/component.h"

#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/routine/routine_runner.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {

// A step that throws is logged against its object and counts as done: one faulty component must not
// take the frame, and the game, down with it.
template <class Step>
void guarded(const Component& component, const char* name, Step&& step) {
  guardedCall(name, &component.sceneObject(), std::forward<Step>(step));
}

}  // namespace

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

Engine& Component::engine() const { return owner_->engine(); }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  refreshLifecycle();
}

void Component::refreshLifecycle() {
  if (exists() && !owner_->constructing_) refreshLifecycle(owner_->activeInHierarchy());
}

bool Component::refreshLifecycle(bool active) {
  if (!exists() || owner_->constructing_) return false;
  bool stepped = false;
  if (active && !created_) {
    created_ = true;
    guarded(*this, "onCreate", [this] { onCreate(); });
    if (!exists()) return true;
    // A step may change what is active; look again after each.
    active = owner_->activeInHierarchy();
    stepped = true;
  }
  const bool shouldLive = enabled_ && active && !destroyPending_;
  if (shouldLive && !live_) {
    live_ = true;
    guarded(*this, "onEnable", [this] { onEnable(); });
    if (!started_) owner_->scene().queueStart(*this);
    active = owner_->activeInHierarchy();
    stepped = true;
  } else if (!shouldLive && live_) {
    live_ = false;
    guarded(*this, "onDisable", [this] { onDisable(); });
    active = owner_->activeInHierarchy();
    stepped = true;
  }
  if (!active && startedRoutines_) engine().routines().stopAll(this);
  return stepped;
}

void Component::runStart() {
  started_ = true;
  guarded(*this, "onStart", [this] { onStart(); });
}

void Component::runUpdate() {
  guarded(*this, "onUpdate", [this] { onUpdate(); });
}

void Component::runDestroy() {
  if (live_) {
    live_ = false;
    guarded(*this, "onDisable", [this] { onDisable(); });
  }
  engine().routines().stopAll(this);
  if (created_) guarded(*this, "onDestroy", [this] { onDestroy(); });
  // Again: onDestroy may have started one, and its frame must go while the component still exists.
  engine().routines().stopAll(this);
  endLife();
}

RoutineHandle Component::startRoutine(std::shared_ptr<Enumerator> routine) {
  if (!owner_->activeInHierarchy()) {
    log::error("cannot start a routine on '" + owner_->name() + "': the object is inactive", owner_);
    return {};
  }
  startedRoutines_ = true;
  return engine().routines().start({this, lifeToken(), owner_}, std::move(routine));
}

void Component::stopRoutine(RoutineHandle handle) { engine().routines().stop(handle); }

void Component::stopAllRoutines() { engine().routines().stopAll(this); }

void Component::destroy() { owner_->scene().scheduleDestroy(*this); }

}  // namespace engine
