#pragma once
// HapticPacer: what keeps a haptics device's pulses feeling like single ticks. The game asks for a
// pulse at every moment that earns one (a bounce wave of nine pieces asks eighteen times within a
// second), and a motor that restarts for each rattles. A pulse asked for while the last one still
// plays is merged into it, and pulses start at least kMinimumGap apart, so at most four a second
// reach the motor. Every backend's device (SDL, the browser) paces its pulses through one.

namespace engine {

class HapticPacer {
 public:
  // Seconds from one pulse's start to the next one's at the least.
  static constexpr double kMinimumGap = 0.25;

  // Whether a pulse asked for at `now` (seconds on a clock that never goes back), playing for
  // `duration` seconds, starts; when it does not, it is merged into the one playing or just played.
  bool admit(double now, double duration);

 private:
  bool started_ = false;
  double lastStart_ = 0.0;
  double playingUntil_ = 0.0;
};

}  // namespace engine
