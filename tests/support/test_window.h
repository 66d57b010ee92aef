#pragma once
// A window for the tests that draw: hidden, through SDL's offscreen driver (Mesa's software
// rasteriser) unless the caller chose a video driver, every frame one fixed step, and no sound or
// haptics device. Tests change what they need before they create the backend.

#include <cstdlib>

#include <glm/glm.hpp>

#include "engine/backend/sdl/sdl_backend.h"

namespace testing_support {

inline engine::SdlBackendOptions testWindow(glm::ivec2 size) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine::SdlBackendOptions options;
  options.windowSize = size;
  options.hidden = true;
  options.fixedStep = true;
  options.audio = false;
  options.haptics = false;
  return options;
}

}  // namespace testing_support
