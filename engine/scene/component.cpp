#include "engine/scene/component.h"

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/routine/routine_runner.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

Engine& Component::engine() const { return owner_->engine(); }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  refreshLifecycle();
}

void Component::refreshLifecycle() {
  if (!exists() || owner_->constructing_) return;
  const bool active = owner_->activeInHierarchy();
  if (active && !created_) {
    created_ = true;
    onCreate();
    if (!exists()) return;
  }
  const bool shouldLive = enabled_ && owner_->activeInHierarchy() && !destroyPending_;
  if (shouldLive && !live_) {
    live_ = true;
    onEnable();
    if (!started_) owner_->scene().queueStart(*this);
  } else if (!shouldLive && live_) {
    live_ = false;
    onDisable();
  }
  if (!owner_->activeInHierarchy()) engine().routines().stopAll(*this);
}

void Component::runStart() {
  started_ = true;
  onStart();
}

void Component::runDestroy() {
  if (live_) {
    live_ = false;
    onDisable();
  }
  engine().routines().stopAll(*this);
  if (created_) onDestroy();
  endLife();
}

RoutineHandle Component::startRoutine(std::shared_ptr<Enumerator> routine) {
  if (!owner_->activeInHierarchy()) {
    log::error("cannot start a routine on '" + owner_->name() + "': the object is inactive", owner_);
    return {};
  }
  return engine().routines().start(*this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle handle) { engine().routines().stop(handle); }

void Component::stopAllRoutines() { engine().routines().stopAll(*this); }

void Component::destroy() { owner_->scene().scheduleDestroy(*this); }

}  // namespace engine
