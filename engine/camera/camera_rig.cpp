/*
 * Copies the live virtual camera's placement and lens to the rig's own transform and the Camera on
 * the same object. With a ViewFit set, an orthographic lens is first resized and the position
 * shifted, so both depend on the screen's current aspect.
 */
#include "engine/camera/camera_rig.h"

#include <algorithm>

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
  // Finding a Camera rearms the error, so losing it later is reported once more.
  reportedMissingCamera_ = false;
  VirtualCamera* target = engine().cameras().liveVirtualCamera();
  if (!target) return;
  glm::vec3 position = target->transform().position();
  float size = target->orthographicSize;
  const float referenceHeight = fit.referenceBand.y - fit.referenceBand.x;
  const float height = fit.screenBand.y - fit.screenBand.x;
  if (fit.referenceAspect > 0.0f && camera->projection == Camera::Projection::Orthographic && referenceHeight > 0.0f &&
      height > 0.0f) {
    // Large enough for the subject's width and for its height in the band, whichever needs more.
    const float placed = size;
    // With size 5, aspects 0.5 (reference) and 0.4 (camera) and bands 0..1 and 0..0.9, width needs
    // 6.25 and height about 5.56, so 6.25 wins. The shift is then 0 - (-0.1 * 6.25), or 0.625 up.
    size = std::max(placed * fit.referenceAspect / camera->aspect(), placed * referenceHeight / height);
    // A band's centre lies (bottom + top - 1) half-heights above the view's centre.
    const float shift = (fit.referenceBand.x + fit.referenceBand.y - 1.0f) * placed -
                        (fit.screenBand.x + fit.screenBand.y - 1.0f) * size;
    position += target->transform().up() * shift;
  }
  transform().setPosition(position);
  transform().setRotation(target->transform().rotation());
  camera->orthographicSize = size;
  camera->fieldOfView = target->fieldOfView;
}

void CameraRig::onEnable() { engine().cameras().add(*this); }

void CameraRig::onDisable() { engine().cameras().remove(*this); }

}  // namespace engine
