#include "engine/time/frame_clock.h"

#include <algorithm>

namespace engine {

bool FrameClock::due(double now, int targetFps) {
  if (paused_) return false;
  const double period = targetFps > 0 ? 1.0 / targetFps : 0.0;
  if (period <= 0.0 || !started_ || resumed_) {
    nextDue_ = now + period;
    return true;
  }
  // A callback a little early still counts, since callbacks jitter around the display's period; a
  // display faster than the target skips the ones in between (every other at 120 Hz, one in three
  // at 90 Hz for 60 frames a second).
  if (now < nextDue_ - period * 0.25) return false;
  // The next frame is due a period after this one was due; a frame that fell behind starts afresh
  // rather than running several to catch up.
  nextDue_ = now - nextDue_ > period ? now + period : nextDue_ + period;
  return true;
}

void FrameClock::beginFrame(double now) {
  ++frames_;
  interval_ = started_ ? now - last_ : 0.0;
  if (!started_) {
    started_ = true;
    start_ = now;
  }
  last_ = now;
  if (mode_ == Mode::FixedStep) {
    delta_ = kStep;
    if (stall_ > 0.0) {
      delta_ = static_cast<float>(std::min(stall_, static_cast<double>(kMaxDelta)));
      stalled_ += stall_ - kStep;
      stall_ = 0.0;
    }
    realtime_ = static_cast<double>(frames_) * kStep + stalled_;
  } else {
    delta_ = frames_ == 1 || resumed_ ? kStep : static_cast<float>(std::clamp(interval_, 0.0, static_cast<double>(kMaxDelta)));
    realtime_ = now - start_;
  }
  resumed_ = false;
}

void FrameClock::pause() { paused_ = true; }

void FrameClock::resume() {
  if (!paused_) return;
  paused_ = false;
  resumed_ = true;
}

}  // namespace engine
