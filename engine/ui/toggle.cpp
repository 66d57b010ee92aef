/*
 * Keeps an on/off value and mirrors it in the check graphic's tint alpha; clicks go through the
 * notifying setter, while enabling or swapping the graphic only refreshes the alpha.
 */
#include "engine/ui/toggle.h"

#include "engine/scene/scene_object.h"

namespace engine {

void Toggle::setIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  showCheck();
  // Listeners run last, so they see the new value and check.
  onValueChanged_.invoke(&sceneObject(), on);
}

void Toggle::setIsOnWithoutNotify(bool on) {
  isOn_ = on;
  showCheck();
}

void Toggle::setGraphic(Graphic* g) {
  graphic_ = g;
  showCheck();
}

void Toggle::onPointerClick(const UiPointer&) {
  if (!canInteract()) return;
  setIsOn(!isOn_);
}

void Toggle::onEnable() {
  Selectable::onEnable();
  showCheck();
}

void Toggle::showCheck() {
  Graphic* g = graphic_.get();
  if (!g) return;
  g->setTint(g->tint().withAlpha(isOn_ ? 1.0f : 0.0f));
}

}  // namespace engine
