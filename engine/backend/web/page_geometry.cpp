/*
 * Turns the page's measurements in CSS pixels into drawing-buffer pixels; points and insets are
 * scaled by the rounded buffer size over the CSS size, so both agree with the buffer's edges.
 */
#include "engine/backend/web/page_geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

PageGeometry PageGeometry::fromValues(const std::array<double, kValueCount>& values) {
  const auto at = [&values](Value v) { return static_cast<float>(values[v]); };
  PageGeometry geometry;
  geometry.cssOrigin = {at(kCanvasLeft), at(kCanvasTop)};
  geometry.cssSize = glm::max(glm::vec2(at(kCanvasWidth), at(kCanvasHeight)), glm::vec2(1.0f));
  geometry.pixelRatio = at(kPixelRatio);
  geometry.cssInsets = {at(kInsetTop), at(kInsetRight), at(kInsetBottom), at(kInsetLeft)};
  return geometry;
}

glm::ivec2 PageGeometry::drawableSize() const {
  // A ratio of zero or less counts as 1. A width of 333 at ratio 1.5 is 499.5, which rounds to
  // 500.
  const float ratio = pixelRatio > 0.0f ? pixelRatio : 1.0f;
  return {std::max(1, static_cast<int>(std::lround(cssSize.x * ratio))),
          std::max(1, static_cast<int>(std::lround(cssSize.y * ratio)))};
}

glm::vec2 PageGeometry::toScreen(glm::vec2 client) const {
  const glm::vec2 size = glm::max(cssSize, glm::vec2(1.0f));
  // The buffer's own size over the page's: rounding the buffer to whole pixels moves nothing.
  const glm::vec2 scale = glm::vec2(drawableSize()) / size;
  const glm::vec2 local = client - cssOrigin;
  // The page's y grows downward and the engine's upward: in a canvas 100 high at scale 2, a point
  // 10 below the top gives (100 - 10) * 2 = 180.
  return {local.x * scale.x, (size.y - local.y) * scale.y};
}

glm::ivec4 PageGeometry::safeArea() const {
  const glm::ivec2 drawable = drawableSize();
  // The small amount taken off before rounding up absorbs float error: 141.0001 stays 141, while
  // 141.2 becomes 142.
  const glm::vec2 scale = glm::vec2(drawable) / glm::max(cssSize, glm::vec2(1.0f));
  // Rounded inward: the safe area never reaches under a notch.
  const auto inset = [](float css, float s) { return std::max(0, static_cast<int>(std::ceil(css * s - 1e-3f))); };
  const int top = inset(cssInsets.x, scale.y), right = inset(cssInsets.y, scale.x);
  const int bottom = inset(cssInsets.z, scale.y), left = inset(cssInsets.w, scale.x);
  const glm::ivec4 area{left, bottom, drawable.x - left - right, drawable.y - top - bottom};
  if (area.z <= 0 || area.w <= 0) return {0, 0, drawable.x, drawable.y};
  return area;
}

}  // namespace engine
