#pragma once
// FrameClock: the browser's animation frames as the engine's frames. The browser calls back at the
// display's rate (60, 90, 120 Hz, or slower when the page is busy); the clock runs an engine frame on
// the callbacks that keep the game's target frame rate, gives each frame the real time it covers
// (clamped, so a stall is no jump), and holds still while the page is hidden: the first frame after
// it comes back covers one step, not the time spent away.

namespace engine {

class FrameClock {
 public:
  static constexpr float kStep = 1.0f / 60.0f;
  static constexpr float kMaxDelta = 0.1f;

  // Whether the animation frame at `now` (seconds) runs an engine frame at `targetFps` (0 or less:
  // every animation frame). Never while paused.
  bool due(double now, int targetFps);
  // Starts an engine frame at `now`.
  void beginFrame(double now);
  // Unscaled seconds the current frame covers.
  float delta() const { return delta_; }
  // Seconds since the first frame.
  double realtime() const { return realtime_; }

  // The page was hidden / is shown again.
  void pause();
  void resume();
  bool paused() const { return paused_; }

 private:
  bool started_ = false;
  bool paused_ = false;
  bool resumed_ = false;
  double start_ = 0.0;
  double last_ = 0.0;
  double nextDue_ = 0.0;
  float delta_ = 0.0f;
  double realtime_ = 0.0;
};

}  // namespace engine
