#pragma once
// Finger: one touch (the mouse is finger 0) as the game sees it in one frame.

#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct Finger {
  int index = 0;
  glm::vec2 screenPosition{0.0f};       // pixels, origin bottom left
  glm::vec2 lastScreenPosition{0.0f};   // at the end of the last frame (where it went down, if new)
  glm::vec2 startScreenPosition{0.0f};  // where it went down
  bool down = false;  // went down in this frame
  bool up = false;    // came up (or was cancelled) in this frame; listed for this frame still
  float age = 0.0f;   // unscaled seconds since it went down
  bool startedOverUi = false;  // went down on a UI control: it selects nothing in the scene

  glm::vec2 screenDelta() const { return screenPosition - lastScreenPosition; }
};

// How far a set of fingers moved on screen since the last frame: their average movement, in pixels;
// zero for no fingers.
glm::vec2 screenDelta(const std::vector<Finger>& fingers);

}  // namespace engine
