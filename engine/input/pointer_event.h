#pragma once
// One finger event, as the pointer tracker hands it on (pointer_tracker.h) and Engine::queuePointer
// takes it: the input step of the frame turns them into fingers and UI presses.

#include <glm/glm.hpp>

namespace engine {

// In screen pixels with the origin at the bottom left (y up).
struct PointerEvent {
  enum class Type { Down, Move, Up, Cancel };
  Type type = Type::Down;
  int finger = 0;  // the mouse is finger 0; touches get their own numbers
  glm::vec2 position{0.0f};
};

}  // namespace engine
