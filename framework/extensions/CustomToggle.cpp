/*
 * Redraws a toggle's two images from its current value, through one routine shared by enabling and
 * clicking.
 */
#include "framework/extensions/CustomToggle.h"

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"

namespace tq::vorn::framework::extends {

void CustomToggle::onEnable() {
  // A graphic that is not an Image casts to null, which ValueChangeIssues reports instead of
  // drawing.
  _graphic = dynamic_cast<engine::Image*>(graphic());
  _targetGraphic = dynamic_cast<engine::Image*>(targetGraphic());
  engine::Toggle::onEnable();
  ValueChangeIssues();
}

void CustomToggle::onPointerClick(const engine::UiPointer& pointer) {
  // The base class goes first, so the look is drawn from the value the click left.
  engine::Toggle::onPointerClick(pointer);
  ValueChangeIssues();
}

void CustomToggle::ValueChangeIssues() {
  engine::Image* check = _graphic.get();
  engine::Image* background = _targetGraphic.get();
  if (!check || !background) {
    engine::log::error("[CustomToggle] needs an Image as its check graphic and as its target graphic", &sceneObject());
    return;
  }
  if (isOn()) {
    check->setSprite(OnSprite);
    background->setSprite(nullptr);
    // Only alpha changes here, so the configured red, green and blue survive every switch.
    Color.a = 0.0f;
  } else {
    background->setSprite(OffSprite);
    Color.a = 1.0f;
  }
  background->setColor(Color);
}

}  // namespace tq::vorn::framework::extends
