/*
 * Runs the click listeners with the button's scene object, unless interaction is off.
 */
#include "engine/ui/button.h"

#include "engine/scene/scene_object.h"

namespace engine {

void Button::onPointerClick(const UiPointer&) {
  if (!canInteract()) return;
  onClick_.invoke(&sceneObject());
}

}  // namespace engine
