#pragma once
// Graphic: the base of every drawn UI element (images, text): a colour with alpha, and whether the
// element catches pointer input.

#include "engine/core/color.h"
#include "engine/scene/component.h"

namespace engine {

class Graphic : public Component {
 public:
  Color color() const { return color_; }
  void setColor(const Color& color) { color_ = color; }
  float alpha() const { return color_.a; }
  void setAlpha(float alpha) { color_.a = alpha; }
  // Whether pointers over this element are caught by the UI (and never reach the game).
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool on) { raycastTarget_ = on; }

 private:
  Color color_ = Color::white();
  bool raycastTarget_ = true;
};

}  // namespace engine
