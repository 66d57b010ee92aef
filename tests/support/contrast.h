#pragma once
// Contrast of text against what lies behind it, by the WCAG 2 definitions: relative luminance of sRGB
// colours and the ratio (L1 + 0.05) / (L2 + 0.05). Body text needs at least 4.5:1.

#include <algorithm>
#include <cmath>

#include "engine/core/color.h"

namespace testing_support {

constexpr float kMinimumTextContrast = 4.5f;

inline float relativeLuminance(const engine::Color& c) {
  const auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

inline float contrastRatio(const engine::Color& a, const engine::Color& b) {
  const float la = relativeLuminance(a), lb = relativeLuminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// `top` drawn with its alpha over an opaque `below`.
inline engine::Color over(const engine::Color& top, const engine::Color& below) {
  const float a = top.a;
  return {top.r * a + below.r * (1 - a), top.g * a + below.g * (1 - a), top.b * a + below.b * (1 - a), 1.0f};
}

}  // namespace testing_support
