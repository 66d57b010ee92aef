#pragma once
// Easing curves: map a tween's progress in [0, 1] to the blend between its start and end values.

namespace engine {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,          // overshoot 1.70158
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

// Every tween eases with this unless told otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The curve at progress t (clamped to [0, 1]); 0 at t = 0 and 1 at t = 1 for every curve. Back and
// Elastic leave [0, 1] on the way.
float evaluate(Ease ease, float t);

}  // namespace engine
