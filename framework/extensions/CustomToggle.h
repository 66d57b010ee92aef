#pragma once
// CustomToggle: a toggle that shows OnSprite on its check image while on, and OffSprite on its
// opaque background while off (the background turns transparent while on). The look follows the
// value when the toggle is enabled and after each pointer click; a value set by code shows at the
// next of those.

#include <memory>

#include "engine/core/color.h"
#include "engine/render/sprite.h"
#include "engine/scene/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/toggle.h"

namespace tq::vorn::framework::extends {

class CustomToggle : public engine::Toggle {
 public:
  // The background's colour: red, green and blue as set; alpha 0 while on, 1 while off.
  engine::Color Color = engine::Color::white();
  std::shared_ptr<engine::Sprite> OnSprite;
  std::shared_ptr<engine::Sprite> OffSprite;

  // The toggle's own click handling, then the look, whatever the click did.
  void onPointerClick(const engine::UiPointer& pointer) override;

 protected:
  // Finds the check and background images, runs the toggle's own enabling, then applies the look.
  void onEnable() override;

 private:
  void ValueChangeIssues();

  engine::Ref<engine::Image> _graphic;
  engine::Ref<engine::Image> _targetGraphic;
};

}  // namespace tq::vorn::framework::extends
