#pragma once
// HSBColor: a colour as hue, saturation and brightness with alpha, converting to and from the
// engine's RGBA colour, and blending along the hue circle so that red to blue passes through the
// hues between them rather than through grey.
//
// h is a fraction of the circle (0 red, 1/6 yellow, 1/3 green, 1/2 cyan, 2/3 blue, 5/6 magenta),
// s is 0 for grey to 1 for full colour, b is the largest of red, green and blue; alpha passes through.

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/color.h"

namespace tq::vorn::framework::utility {

class HSBColor {
 public:
  float h = 0.0f;
  float s = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  HSBColor() = default;
  HSBColor(float h, float s, float b, float a) : h(h), s(s), b(b), a(a) {}
  HSBColor(float h, float s, float b) : HSBColor(h, s, b, 1.0f) {}
  explicit HSBColor(const engine::Color& color) : HSBColor(FromColor(color)) {}

  // Black (brightness 0 or less) and greys have hue 0; on ties green beats blue and blue beats red.
  static HSBColor FromColor(const engine::Color& color);
  // Red, green and blue are clamped to 0..1, alpha is not. A hue above 1 (or not a number) gives black.
  static engine::Color ToColor(const HSBColor& hsbColor);
  engine::Color ToColor() const { return ToColor(*this); }

  // "H:1 S:0.5 B:0.25" in the current locale's decimal point; alpha is not shown.
  std::string ToString() const;

  // t is clamped to 0..1. The hue goes the shorter way round; a black end takes its hue and
  // saturation from the other end, a grey end its hue.
  static HSBColor Lerp(const HSBColor& a, const HSBColor& b, float t);
  // Lerp between two RGBA colours through their HSB forms.
  static engine::Color LerpViaHSB(const engine::Color& a, const engine::Color& b, float t);

  // Logs a few conversions (named colours, one RGB triple, one round trip), one line each.
  static void Test();

  friend bool operator==(const HSBColor&, const HSBColor&) = default;
};

// Stored as {"h": .., "s": .., "b": .., "a": ..}.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(HSBColor, h, s, b, a)

}  // namespace tq::vorn::framework::utility

template <>
struct std::hash<tq::vorn::framework::utility::HSBColor> {
  std::size_t operator()(const tq::vorn::framework::utility::HSBColor& c) const noexcept {
    std::size_t seed = 0;
    for (float f : {c.h, c.s, c.b, c.a})
      seed ^= std::hash<float>{}(f) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    return seed;
  }
};
