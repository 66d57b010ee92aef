/*
 * Moves the object each update by the average screen movement of the filtered fingers: its
 * position is projected to the screen, shifted there and converted back through screenDepth.
 */
#include "engine/input/drag_translate.h"

#include "engine/camera/camera.h"
#include "engine/core/check.h"
#include "engine/engine.h"
#include "engine/input/finger_selectable.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"

namespace engine {

std::vector<Finger> DragTranslate::fingers() const { return fingerFilter.fingers(engine().input()); }

Camera* DragTranslate::findCamera() const { return screenDepth.findCamera(&sceneObject()); }

void DragTranslate::onCreate() {
  // address() tells never set from set and since gone, so a filter whose selectable was destroyed
  // is not tied to another.
  if (fingerFilter.requiredSelectable.address() == nullptr)
    if (FingerSelectable* own = sceneObject().getComponent<FingerSelectable>()) fingerFilter.requiredSelectable = own;
}

void DragTranslate::onUpdate() { updateTranslation(); }

void DragTranslate::updateTranslation() {
  const glm::vec2 delta = screenDelta(fingers());
  if (glm::dot(delta, delta) < kZeroMovement) return;
  Camera* camera = findCamera();
  PICSTACK_FAIL_IF_ONCE(!camera, &sceneObject(), "{}", kNoCameraMessage);
  // The object's own screen point is shifted, not the finger's, so it does not jump to the finger.
  const glm::vec3 screen = camera->worldToScreenPoint(transform().position());
  glm::vec3 world = transform().position();
  if (screenDepth.convert(glm::vec2(screen) + delta, &sceneObject(), world)) transform().setPosition(world);
}

}  // namespace engine
