#include "engine/physics/collider.h"

#include "engine/engine.h"
#include "engine/physics/physics.h"

namespace engine {

// The scene runs onDisable before destroying a live component; this covers a collider dropped
// without its steps (a scene torn down with the engine), so the list never keeps a dead pointer.
Collider::~Collider() {
  if (physics_) physics_->remove(*this);
}

void Collider::onEnable() { engine().physics().add(*this); }

void Collider::onDisable() {
  if (physics_) physics_->remove(*this);
}

}  // namespace engine
