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
  reportedMissingCamera_ = false;
  VirtualCamera* target = engine().cameras().liveVirtualCamera();
  if (!target) return;
  glm::vec3 position = target->transform().position();
  float size = target->orthographicSize;
  const float referenceHeight = fit.referenceBand.y - fit.referenceBand.x;
  const float height = fit.screenBand.y - fit.screenBand.x;
  const float width = fit.screenColumns.y - fit.screenColumns.x;
  if (fit.referenceAspect > 0.0f && camera->projection == Camera::Projection::Orthographic && referenceHeight > 0.0f &&
      height > 0.0f && width > 0.0f) {
    // Large enough for the subject's width in the columns and for its height in the band, whichever
    // needs more.
    const float placed = size;
    const float aspect = camera->aspect();
    size = std::max(placed * fit.referenceAspect / (aspect * width), placed * referenceHeight / height);
    // A band's centre lies (bottom + top - 1) half-heights above the view's centre; the subject,
    // centred across the reference screen, goes to the middle of the columns.
    const float shift = (fit.referenceBand.x + fit.referenceBand.y - 1.0f) * placed -
                        (fit.screenBand.x + fit.screenBand.y - 1.0f) * size;
    const float across = (fit.screenColumns.x + fit.screenColumns.y - 1.0f) * size * aspect;
    const glm::vec3 up = target->transform().up();
    const glm::vec3 right = target->transform().right();
    const float tight = fit.subject ? std::max(fit.subject->halfSize.y / height, fit.subject->halfSize.x / (aspect * width))
                                    : size;
    if (tight > 0.0f && tight < size) {
      // The subject's centre goes to the middle of its part of the screen; the placement's own
      // movement (a shake) still moves the view.
      size = tight;
      position += right * (fit.subject->centre.x - (fit.screenColumns.x + fit.screenColumns.y - 1.0f) * size * aspect) +
                  up * (fit.subject->centre.y - (fit.screenBand.x + fit.screenBand.y - 1.0f) * size);
    } else {
      position += up * shift - right * across;
    }
  }
  transform().setPosition(position);
  transform().setRotation(target->transform().rotation());
  camera->orthographicSize = size;
  camera->fieldOfView = target->fieldOfView;
}

void CameraRig::onEnable() { engine().cameras().add(*this); }

void CameraRig::onDisable() { engine().cameras().remove(*this); }

}  // namespace engine
