#include "engine/time/time.h"

namespace engine {

void Time::beginFrame(float unscaledDelta, double realtime) {
  unscaledDeltaTime_ = unscaledDelta < 0.0f ? 0.0f : unscaledDelta;
  deltaTime_ = unscaledDeltaTime_ * timeScale_;
  time_ += deltaTime_;
  unscaledTime_ += unscaledDeltaTime_;
  realtime_ = realtime;
  ++frameCount_;
}

}  // namespace engine
