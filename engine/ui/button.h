#pragma once
// Button: a control whose click listeners run when a finger that went down on it comes up over it.

#include "engine/core/listeners.h"
#include "engine/ui/selectable.h"

namespace engine {

class Button : public Selectable {
 public:
  using ClickListeners = Listeners<>;
  ClickListeners& onClick() { return onClick_; }

  void onPointerClick(const UiPointer& pointer) override;

 private:
  ClickListeners onClick_{"a click listener"};
};

}  // namespace engine
