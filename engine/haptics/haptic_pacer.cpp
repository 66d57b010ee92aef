/*
 * Judges each pulse against the last admitted one alone; a refused request leaves the state
 * unchanged.
 */
#include "engine/haptics/haptic_pacer.h"

#include <algorithm>

namespace engine {

bool HapticPacer::admit(double now, double duration) {
  if (started_ && (now < playingUntil_ || now - lastStart_ < kMinimumGap)) return false;
  started_ = true;
  lastStart_ = now;
  playingUntil_ = now + std::max(duration, 0.0);
  return true;
}

}  // namespace engine
