#pragma once
// Toggle: an on/off control. A click flips it; its check graphic shows while on and hides while off
// (through the graphic's tint, so the graphic's own colour is untouched); value-changed listeners
// hear every change of the value.

#include "engine/scene/ref.h"
#include "engine/core/listeners.h"
#include "engine/ui/selectable.h"

namespace engine {

class Toggle : public Selectable {
 public:
  using ValueChangedListeners = Listeners<bool>;

  bool isOn() const { return isOn_; }
  // Changes the value; listeners run when it really changed.
  void setIsOn(bool on);
  // Changes the value without telling the listeners.
  void setIsOnWithoutNotify(bool on);
  ValueChangedListeners& onValueChanged() { return onValueChanged_; }

  // The check mark shown while on.
  Graphic* graphic() const { return graphic_.get(); }
  void setGraphic(Graphic* g);

  // Flips the value for a click on an active, interactable toggle.
  void onPointerClick(const UiPointer& pointer) override;

 protected:
  void onEnable() override;

 private:
  void showCheck();

  bool isOn_ = true;
  Ref<Graphic> graphic_;
  ValueChangedListeners onValueChanged_{"a value-changed listener"};
};

}  // namespace engine
