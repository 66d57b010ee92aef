#pragma once
// The easing curves the game's tweens name, written out from their textbook formulas, so that a test
// can say where a tween must stand at a chosen frame without asking the engine's own ease code.
// t runs from 0 to 1; each curve is 0 at 0 and 1 at 1.

#include <cmath>
#include <numbers>

namespace testing_support::curves {

inline constexpr double kPi = std::numbers::pi;
// The overshoot of the Back curves.
inline constexpr double kBack = 1.70158;

inline double linear(double t) { return t; }
inline double inQuad(double t) { return t * t; }
inline double outQuad(double t) { return 1.0 - (1.0 - t) * (1.0 - t); }
inline double inOutQuad(double t) { return t < 0.5 ? 2.0 * t * t : 1.0 - (2.0 - 2.0 * t) * (2.0 - 2.0 * t) / 2.0; }
inline double inOutSine(double t) { return (1.0 - std::cos(kPi * t)) / 2.0; }
// Dips below 0 before it rises: (k + 1) t^3 - k t^2.
inline double inBack(double t) { return (kBack + 1.0) * t * t * t - kBack * t * t; }
// Overshoots 1 before it settles: 1 + (k + 1) (t - 1)^3 + k (t - 1)^2.
inline double outBack(double t) {
  const double u = t - 1.0;
  return 1.0 + (kBack + 1.0) * u * u * u + kBack * u * u;
}
// Swings around the start in the first half and around the end in the second, once every 0.225 of
// the whole, growing towards the middle and dying away after it.
inline double inOutElastic(double t) {
  if (t <= 0.0) return 0.0;
  if (t >= 1.0) return 1.0;
  const double s = std::sin((20.0 * t - 11.125) * (2.0 * kPi / 4.5));
  return t < 0.5 ? -(std::pow(2.0, 20.0 * t - 10.0) * s) / 2.0 : std::pow(2.0, -20.0 * t + 10.0) * s / 2.0 + 1.0;
}

}  // namespace testing_support::curves
