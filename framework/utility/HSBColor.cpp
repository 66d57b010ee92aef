/*
 * Converts between RGBA colours and hue, saturation and brightness, and blends colours in that
 * second form. Hue is worked out in degrees, sixty to each sixth of the circle, but stored as a
 * fraction of a turn, so both conversions and the blend scale by 360 on the way in or out. A blend
 * of two RGBA colours runs FromColor on both ends, Lerp on the results and ToColor on the outcome;
 * nothing is kept between calls.
 */
#include "framework/utility/HSBColor.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "framework/utility/NumberText.h"

namespace tq::vorn::framework::utility {
namespace {

constexpr float kOneOver360 = 0.0027777778f;

// Clamps like the engine's clamp: a value that is not a number passes through.
float Clamp(float value, float min, float max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

float Lerp01(float from, float to, float t) { return from + (to - from) * Clamp(t, 0.0f, 1.0f); }

// The colour as the log shows it: four channels with three decimals.
std::string ColorText(const engine::Color& c) {
  return fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", c.r, c.g, c.b, c.a);
}

}  // namespace

HSBColor HSBColor::FromColor(const engine::Color& color) {
  const float r = color.r;
  const float g = color.g;
  const float bl = color.b;
  const float max = std::max(r, std::max(g, bl));
  // Returning here also keeps the division by max below away from zero.
  if (max <= 0.0f) return {0.0f, 0.0f, 0.0f, color.a};
  const float min = std::min(r, std::min(g, bl));
  const float dif = max - min;
  float hue = 0.0f;
  if (max > min) {
    // The largest channel picks the base angle and the other two shift it by up to 60 degrees
    // either way: {0.4, 1, 0.84} has dif 0.6, so hue is 0.44 / 0.6 * 60 + 120 = 164 and the
    // saturation is 0.6.
    if (g == max)
      hue = (bl - r) / dif * 60.0f + 120.0f;
    else if (bl == max)
      hue = (r - g) / dif * 60.0f + 240.0f;
    else if (bl > g)
      hue = (g - bl) / dif * 60.0f + 360.0f;
    else
      hue = (g - bl) / dif * 60.0f;
    if (hue < 0.0f) hue += 360.0f;
  }
  return {hue * kOneOver360, dif / max, max, color.a};
}

engine::Color HSBColor::ToColor(const HSBColor& hsbColor) {
  float r = hsbColor.b;
  float g = hsbColor.b;
  float bl = hsbColor.b;
  // With saturation 0 all three channels stay at the brightness and the hue is never looked at, so
  // even an out-of-range hue gives grey.
  if (hsbColor.s != 0.0f) {
    const float max = hsbColor.b;
    const float dif = hsbColor.b * hsbColor.s;
    const float min = hsbColor.b - dif;
    const float hue = hsbColor.h * 360.0f;
    // In each sixth one channel holds max, one holds min and the third ramps between them: hue 90
    // with max 1 and min 0 gives r = 30 * 1 / 60 = 0.5.
    if (hue < 60.0f) {
      r = max;
      g = hue * dif / 60.0f + min;
      bl = min;
    } else if (hue < 120.0f) {
      r = -(hue - 120.0f) * dif / 60.0f + min;
      g = max;
      bl = min;
    } else if (hue < 180.0f) {
      r = min;
      g = max;
      bl = (hue - 120.0f) * dif / 60.0f + min;
    } else if (hue < 240.0f) {
      r = min;
      g = -(hue - 240.0f) * dif / 60.0f + min;
      bl = max;
    } else if (hue < 300.0f) {
      r = (hue - 240.0f) * dif / 60.0f + min;
      g = min;
      bl = max;
    } else if (hue <= 360.0f) {
      r = max;
      g = min;
      bl = -(hue - 360.0f) * dif / 60.0f + min;
    } else {
      r = g = bl = 0.0f;
    }
  }
  return {Clamp(r, 0.0f, 1.0f), Clamp(g, 0.0f, 1.0f), Clamp(bl, 0.0f, 1.0f), hsbColor.a};
}

std::string HSBColor::ToString() const {
  return "H:" + NumberText::InCurrentLocale(h) + " S:" + NumberText::InCurrentLocale(s) +
         " B:" + NumberText::InCurrentLocale(b);
}

HSBColor HSBColor::Lerp(const HSBColor& a, const HSBColor& b, float t) {
  float h = 0.0f;
  float s = 0.0f;
  // When both ends are black, the hue and saturation come from b.
  if (a.b == 0.0f) {
    h = b.h;
    s = b.s;
  } else if (b.b == 0.0f) {
    h = a.h;
    s = a.s;
  } else {
    if (a.s == 0.0f) {
      h = b.h;
    } else if (b.s == 0.0f) {
      h = a.h;
    } else {
      const float x = a.h * 360.0f;
      const float y = b.h * 360.0f;
      // Subtracting whole turns brings the difference into 0 to 360, and anything past 180 becomes
      // the shorter way back: from 350 to 10 degrees, -340 becomes 20; from 0 to 240, 240 becomes
      // -120.
      float d = Clamp((y - x) - std::floor((y - x) / 360.0f) * 360.0f, 0.0f, 360.0f);
      if (d > 180.0f) d -= 360.0f;
      float angle = x + d * Clamp(t, 0.0f, 1.0f);
      // Hues many turns away would make the turn-by-turn loops below crawl (or never end once
      // 360 is below the float's step); bring them near the circle first.
      if (std::fabs(angle) > 3600.0f) angle = std::fmod(angle, 360.0f);
      while (angle < 0.0f) angle += 360.0f;
      while (angle > 360.0f) angle -= 360.0f;
      h = angle / 360.0f;
    }
    s = Lerp01(a.s, b.s, t);
  }
  return {h, s, Lerp01(a.b, b.b, t), Lerp01(a.a, b.a, t)};
}

engine::Color HSBColor::LerpViaHSB(const engine::Color& a, const engine::Color& b, float t) {
  return ToColor(Lerp(FromColor(a), FromColor(b), t));
}

// Only logs and compares nothing; pure red reads "H:0 S:1 B:1".
void HSBColor::Test() {
  const engine::Color red{1, 0, 0, 1};
  const engine::Color green{0, 1, 0, 1};
  const engine::Color blue{0, 0, 1, 1};
  const engine::Color grey{0.5f, 0.5f, 0.5f, 1};
  engine::log::info("red: " + FromColor(red).ToString());
  engine::log::info("green: " + FromColor(green).ToString());
  engine::log::info("blue: " + FromColor(blue).ToString());
  engine::log::info("grey: " + FromColor(grey).ToString());
  engine::log::info("white: " + FromColor(engine::Color::white()).ToString());
  engine::log::info("0.4, 1f, 0.84: " + FromColor({0.4f, 1.0f, 0.84f, 1.0f}).ToString());
  const engine::Color roundTrip = ToColor(FromColor({0.643137f, 0.321568f, 0.329411f, 1.0f}));
  engine::log::info("164,82,84   .... 0.643137f, 0.321568f, 0.329411f  :" + ColorText(roundTrip));
}

}  // namespace tq::vorn::framework::utility
