/*
 * Makes the three targets as a unit, so one failure frees them all and marks the layer as holding
 * nothing.
 */
#include "engine/backend/gl/still_target.h"

namespace engine::gl {

bool StillTarget::ensure(glm::ivec2 size) {
  if (layer_.ensure(size, 0, true) && beforeShadows_.ensure(size, 0, false) && beforeUi_.ensure(size, 0, false)) return true;
  release();
  return false;
}

void StillTarget::release() {
  layer_.release();
  beforeShadows_.release();
  beforeUi_.release();
  holds(0, 0, {0, 0});
}

}  // namespace engine::gl
