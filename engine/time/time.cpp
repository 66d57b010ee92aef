#include "engine/time/time.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"

namespace engine {

void Time::setTimeScale(float scale) {
  // A NaN scale would turn game time into NaN for good, and every game-time wait with it.
  if (!(scale >= 0.0f) || std::isinf(scale)) {
    log::error("time scale " + std::to_string(scale) + " is not a finite number >= 0; game time stops (scale 0)");
    scale = 0.0f;
  }
  timeScale_ = scale;
}

void Time::beginFrame(float unscaledDelta, double realtime) {
  unscaledDeltaTime_ = unscaledDelta >= 0.0f && std::isfinite(unscaledDelta) ? unscaledDelta : 0.0f;
  deltaTime_ = unscaledDeltaTime_ * timeScale_;
  time_ += deltaTime_;
  unscaledTime_ += unscaledDeltaTime_;
  realtime_ = realtime;
  ++frameCount_;
}

}  // namespace engine
