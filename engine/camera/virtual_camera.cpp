/*
 * Keeps the virtual camera on the engine's list while enabled, for rigs to follow.
 */
#include "engine/camera/virtual_camera.h"

#include "engine/camera/cameras.h"
#include "engine/engine.h"

namespace engine {

void VirtualCamera::onEnable() { engine().cameras().add(*this); }

void VirtualCamera::onDisable() { engine().cameras().remove(*this); }

}  // namespace engine
