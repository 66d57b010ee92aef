/*
 * Averages finger movement, so fingers moving 4 and 0 pixels give 2; no fingers returns early,
 * avoiding division by zero.
 */
#include "engine/input/finger.h"

namespace engine {

glm::vec2 screenDelta(const std::vector<Finger>& fingers) {
  if (fingers.empty()) return glm::vec2(0.0f);
  glm::vec2 sum(0.0f);
  for (const Finger& finger : fingers) sum += finger.screenDelta();
  return sum / static_cast<float>(fingers.size());
}

}  // namespace engine
