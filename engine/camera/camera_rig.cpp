#include "engine/camera/camera_rig.h"

#include "engine/camera/camera.h"
#include "engine/camera/cameras.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/scene_object.h"

namespace engine {

void CameraRig::follow() {
  Camera* camera = sceneObject().getComponent<Camera>();
  if (!camera) {
    if (!reportedMissingCamera_)
      log::error("CameraRig on '" + sceneObject().name() + "' has no Camera beside it; add a Camera to that object",
                 &sceneObject());
    reportedMissingCamera_ = true;
    return;
  }
  reportedMissingCamera_ = false;
  VirtualCamera* target = engine().cameras().liveVirtualCamera();
  if (!target) return;
  transform().setPosition(target->transform().position());
  transform().setRotation(target->transform().rotation());
  camera->orthographicSize = target->orthographicSize;
  camera->fieldOfView = target->fieldOfView;
}

void CameraRig::onEnable() { engine().cameras().add(*this); }

void CameraRig::onDisable() { engine().cameras().remove(*this); }

}  // namespace engine
