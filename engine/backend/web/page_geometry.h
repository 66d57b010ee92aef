#pragma once
// PageGeometry: the canvas as the page lays it out (its place and size in CSS pixels, the device's
// pixel ratio, the safe-area insets of a notched or rounded screen) and what that makes in the
// drawing buffer's pixels, where the engine's screen, pointers and safe area live.

#include <array>

#include <glm/glm.hpp>

namespace engine {

struct PageGeometry {
  // The numbers the page measures (picstack_page_geometry in js_imports.h), in this order.
  enum Value : int {
    kCanvasLeft, kCanvasTop, kCanvasWidth, kCanvasHeight,  // CSS pixels in the viewport
    kPixelRatio,                                          // the window's devicePixelRatio
    kInsetTop, kInsetRight, kInsetBottom, kInsetLeft,      // env(safe-area-inset-*), CSS pixels
    kValueCount
  };
  // The geometry the page measured; a canvas not laid out yet counts as 1 x 1 CSS pixel.
  static PageGeometry fromValues(const std::array<double, kValueCount>& values);

  glm::vec2 cssOrigin{0.0f};    // the canvas's top-left corner in the viewport, in CSS pixels
  glm::vec2 cssSize{1.0f};      // the canvas's size on the page, in CSS pixels
  float pixelRatio = 1.0f;      // drawing pixels per CSS pixel
  glm::vec4 cssInsets{0.0f};    // safe-area insets in CSS pixels: top, right, bottom, left

  // The drawing buffer the canvas needs: its CSS size in drawing pixels, at least 1 x 1.
  glm::ivec2 drawableSize() const;
  // A point of the viewport (CSS pixels from its top left) in drawing pixels from the canvas's
  // bottom left, as the engine's pointer events take it.
  glm::vec2 toScreen(glm::vec2 client) const;
  // The part of the drawing buffer clear of the insets, origin at the bottom left: (x, y, width,
  // height); the whole buffer when the insets leave nothing.
  glm::ivec4 safeArea() const;

  bool operator==(const PageGeometry&) const = default;
};

}  // namespace engine
