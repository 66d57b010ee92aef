#pragma once
// Frame time: scaled and unscaled deltas, the time scale (0 stops game time), game time, real time
// since start-up, the frame count and the target frame rate. The engine advances it once per frame.

#include <cstdint>

namespace engine {

class Time {
 public:
  // Seconds of game time the current frame covers (unscaled delta times the time scale).
  float deltaTime() const { return deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float timeScale() const { return timeScale_; }
  // Negative and non-number scales are refused (kept at 0); 0 stops game time, tweens and game-time waits.
  void setTimeScale(float scale);
  // Game time since start-up: the sum of the scaled deltas.
  double time() const { return time_; }
  // The sum of the unscaled deltas.
  double unscaledTime() const { return unscaledTime_; }
  // Real time since start-up, as the backend's clock reports it (headless: frames times the step).
  double realtimeSinceStartup() const { return realtime_; }
  // Frames begun since start-up; the first frame is frame 1.
  std::int64_t frameCount() const { return frameCount_; }
  // Frames per second the backend paces to; -1 means the platform's default.
  int targetFrameRate() const { return targetFrameRate_; }
  void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  // Starts a new frame covering `unscaledDelta` seconds, with the clock at `realtime`.
  void beginFrame(float unscaledDelta, double realtime);

 private:
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  float timeScale_ = 1.0f;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  double realtime_ = 0.0;
  std::int64_t frameCount_ = 0;
  int targetFrameRate_ = -1;
};

}  // namespace engine
