#pragma once
// Selectable: the base of controls that answer pointers (buttons, toggles). The UI calls its pointer
// steps; it shows a pressed look on its target graphic while a finger holds it and stays inside.

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/graphic.h"

namespace engine {

// One pointer as the UI hands it to a control.
struct UiPointer {
  int finger = 0;
  glm::vec2 position{0.0f};       // screen pixels, origin bottom left
  glm::vec2 pressPosition{0.0f};  // where the finger went down
};

class Selectable : public Component {
 public:
  enum class Transition { None, ColorTint, Scale };

  // A control that is not interactable is still hit (it blocks the game) but never pressed or clicked.
  bool interactable() const { return interactable_; }
  void setInteractable(bool on);
  // The graphic the pressed look tints; null: the Graphic on the same object.
  Graphic* targetGraphic() const;
  void setTargetGraphic(Graphic* graphic) { targetGraphic_ = graphic; }

  Transition transition() const { return transition_; }
  void setTransition(Transition t);
  Color normalColor = Color::white();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float pressedScale = 0.92f;

  // Held by a finger that is over it now.
  bool isPressed() const { return pressed_ && inside_; }
  // Held by a finger that went down on it, wherever that finger is now.
  bool isHeld() const { return pressed_; }

  // Pointer steps, called by the UI's input step. A click comes after the up of a finger that went
  // down on this control and came up over it.
  virtual void onPointerDown(const UiPointer& pointer);
  virtual void onPointerUp(const UiPointer& pointer);
  virtual void onPointerClick(const UiPointer& pointer);
  // Whether the holding finger is over the control; called as it moves.
  void setPointerInside(bool inside);

 protected:
  void onEnable() override;
  void onDisable() override;
  // Active, enabled and interactable: able to be pressed and clicked.
  bool canInteract() const { return isActiveAndEnabled() && interactable_; }
  void applyLook();

 private:
  bool interactable_ = true;
  Ref<Graphic> targetGraphic_;
  Transition transition_ = Transition::ColorTint;
  bool pressed_ = false;
  bool inside_ = false;
};

}  // namespace engine
