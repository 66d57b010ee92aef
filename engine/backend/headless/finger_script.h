#pragma once
// FingerScript: a finger's presses and moves laid out frame by frame, for tests and the autoplay.
// Each step takes one frame unless it says otherwise; HeadlessBackend::play feeds frame k of the
// script to the k-th frame that follows.
//
//   backend.play(FingerScript().down({540, 600}).dragTo({540, 900}, 10).up());

#include <vector>

#include <glm/glm.hpp>

#include "engine/backend/backend.h"

namespace engine {

class FingerScript {
 public:
  explicit FingerScript(int finger = 0) : finger_(finger) {}

  FingerScript& down(glm::vec2 position);
  // One move, in one frame.
  FingerScript& moveTo(glm::vec2 position);
  // Evenly spaced moves from where the finger is to the position, one per frame, over `frames` frames (at least one).
  FingerScript& dragTo(glm::vec2 position, int frames);
  // Frames without events: the finger stays where it is.
  FingerScript& hold(int frames);
  // Lifts the finger where it is.
  FingerScript& up();
  // The system took the touch away (a call came in): like up, but without a final position.
  FingerScript& cancel();

  const std::vector<std::vector<PointerEvent>>& frames() const { return frames_; }
  int frameCount() const { return static_cast<int>(frames_.size()); }
  glm::vec2 position() const { return position_; }

 private:
  FingerScript& step(PointerEvent::Type type, glm::vec2 position);
  bool requireDown(const char* step) const;

  int finger_;
  glm::vec2 position_{0.0f};
  bool isDown_ = false;
  std::vector<std::vector<PointerEvent>> frames_;
};

}  // namespace engine
