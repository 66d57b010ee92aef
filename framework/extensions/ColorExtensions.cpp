/*
 * Both overloads read the current colour, derive a copy with the new alpha and hand it back
 * through the target's setter.
 */
#include "framework/extensions/ColorExtensions.h"

#include "engine/render/material.h"
#include "engine/ui/graphic.h"

namespace tq::vorn::framework::extensions {

void ColorExtensions::SetAlpha(engine::Graphic& graphic, float alpha) {
  graphic.setColor(graphic.color().withAlpha(alpha));
}

void ColorExtensions::SetAlpha(engine::Material& material, float alpha) {
  material.setMainColor(material.mainColor().withAlpha(alpha));
}

}  // namespace tq::vorn::framework::extensions
