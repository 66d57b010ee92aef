#pragma once
// Graphic: the base of every drawn UI element (images, text): a colour with alpha, and whether the
// element catches pointer input. It sits on a scene object under a Canvas, beside a RectTransform.

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/scene/component.h"
#include "engine/render/ui_draw_list.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
 public:
  Color color() const { return color_; }
  void setColor(const Color& color) { color_ = color; }
  float alpha() const { return color_.a; }
  void setAlpha(float alpha) { color_.a = alpha; }
  // Whether pointers over this element are caught by the UI (and never reach the game).
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool on) { raycastTarget_ = on; }

  // A multiplier over the colour that controls set for their looks (a button's pressed tint, a
  // toggle's check fading out), so that they never overwrite the colour the game tweens.
  Color tint() const { return tint_; }
  void setTint(const Color& tint) { tint_ = tint; }
  // colour × tint: what is drawn.
  Color drawColor() const { return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a}; }

  // The RectTransform on the same object, or null (such a graphic is neither drawn nor hit).
  RectTransform* rectTransform() const;
  // The nearest Canvas above, or null.
  Canvas* canvas() const;

  // Appends this element's quads; localToScreen maps its local space (canvas units, origin at the
  // pivot) to screen pixels.
  virtual void populate(UiDrawList& out, const glm::mat4& localToScreen) const;

 private:
  Color color_ = Color::white();
  Color tint_ = Color::white();
  bool raycastTarget_ = true;
};

}  // namespace engine
