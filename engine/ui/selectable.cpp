/*
 * Keeps the pressed state of a control and mirrors it onto a graphic's tint or the element's
 * visual scale. Two flags hold that state: pressed_ for a finger that went down here and inside_
 * for whether it is still over the control. Every step that changes them ends in applyLook, which
 * derives the look from scratch.
 */
#include "engine/ui/selectable.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void Selectable::setInteractable(bool on) {
  interactable_ = on;
  // Drops a press in progress, so enabling the control again does not bring the pressed look back
  // under the same finger.
  if (!on) pressed_ = inside_ = false;
  applyLook();
}

Graphic* Selectable::targetGraphic() const {
  // An explicit target wins; when the reference yields null, the Graphic on this object is used.
  if (Graphic* g = targetGraphic_.get()) return g;
  return sceneObject().getComponent<Graphic>();
}

void Selectable::setTransition(Transition t) {
  // Clear the old look first, so that switching kinds leaves no stale tint or scale behind.
  const bool wasPressed = pressed_;
  pressed_ = false;
  const Transition old = transition_;
  transition_ = Transition::None;
  if (Graphic* g = targetGraphic(); g && old == Transition::ColorTint) g->setTint(Color::white());
  if (auto* rt = sceneObject().getComponent<RectTransform>(); rt && old == Transition::Scale) rt->setVisualScale(1.0f);
  transition_ = t;
  // Restoring the flag lets a control that is being held take up the pressed look of the new kind
  // at once.
  pressed_ = wasPressed;
  applyLook();
}

void Selectable::onPointerDown(const UiPointer&) {
  if (!canInteract()) return;
  pressed_ = true;
  inside_ = true;
  applyLook();
}

void Selectable::onPointerUp(const UiPointer&) {
  pressed_ = false;
  applyLook();
}

void Selectable::onPointerClick(const UiPointer&) {}

void Selectable::setPointerInside(bool inside) {
  inside_ = inside;
  applyLook();
}

void Selectable::onEnable() { applyLook(); }

void Selectable::onDisable() {
  // Cleared before applyLook, so that a control disabled in mid-press does not keep its pressed
  // tint or scale.
  pressed_ = inside_ = false;
  applyLook();
}

void Selectable::applyLook() {
  switch (transition_) {
    case Transition::None:
      return;
    case Transition::ColorTint:
      if (Graphic* g = targetGraphic()) {
        const bool disabled = !interactable_;
        g->setTint(disabled ? disabledColor : isPressed() ? pressedColor : normalColor);
      }
      return;
    case Transition::Scale:
      if (auto* rt = sceneObject().getComponent<RectTransform>()) rt->setVisualScale(isPressed() ? pressedScale : 1.0f);
      return;
  }
}

}  // namespace engine
