#include "engine/ui/button.h"

namespace engine {

void Button::onPointerClick(const UiPointer&) {
  if (!canInteract()) return;
  onClick_.invoke();
}

}  // namespace engine
