#pragma once
// FrameClock: how much time each frame covers, the same on every backend. A frame covers the real
// time since the one before, but never more than kMaxDelta (a stall, a breakpoint or a busy page is
// no jump in game time); the first frame, and the first after a pause (the app in the background, a
// hidden page), cover one step, not the time spent away. A fixed-step clock (headless runs,
// screenshots) makes every frame exactly one step of real and game time, so a run repeats.
//
// Where the platform calls back at the display's rate (the browser's animation frames: 60, 90, 120
// Hz, or slower when the page is busy), due() picks the callbacks that keep the game's target rate.

namespace engine {

class FrameClock {
 public:
  // The step of a fixed clock, and what a first frame covers.
  static constexpr float kStep = 1.0f / 60.0f;
  // The most a frame covers.
  static constexpr float kMaxDelta = 0.1f;

  enum class Mode { RealTime, FixedStep };
  explicit FrameClock(Mode mode = Mode::RealTime) : mode_(mode) {}

  // Whether the callback at `now` (seconds) runs a frame at `targetFps` (0 or less: every callback).
  // Never while paused.
  bool due(double now, int targetFps);
  // Starts a frame at `now` (seconds on the platform's clock; a fixed-step clock reads it only for
  // interval()).
  void beginFrame(double now);
  // Unscaled seconds the current frame covers.
  float delta() const { return delta_; }
  // Seconds since the first frame; a fixed-step clock counts its frames' steps, the first included.
  double realtime() const { return realtime_; }
  // Real seconds between the starts of the last two frames, uncapped; 0 for the first. What the
  // frames really took, for statistics.
  double interval() const { return interval_; }

  // A fixed-step clock's next frame comes `seconds` after the last (a device that stalled, as tests
  // feed it): its real time moves on by that much, its game time by at most kMaxDelta.
  void stallNextFrame(double seconds) { stall_ = seconds; }

  // The app went to the background (the page was hidden) / came back.
  void pause();
  void resume();
  bool paused() const { return paused_; }

 private:
  Mode mode_;
  bool started_ = false;
  bool paused_ = false;
  bool resumed_ = false;
  long long frames_ = 0;
  double start_ = 0.0;
  double last_ = 0.0;
  double nextDue_ = 0.0;
  float delta_ = 0.0f;
  double realtime_ = 0.0;
  double interval_ = 0.0;
  double stall_ = 0.0;
  double stalled_ = 0.0;  // the real time fixed-step stalls added beyond their steps
};

}  // namespace engine
