/*
 * Builds a list with one entry per frame, each holding the events of that frame. Calls that make
 * an event go through step, which also moves position_, so the next drag or lift starts from
 * there. A call that does not fit the finger's state logs an error and adds no frame, so later
 * steps come earlier.
 */
#include "engine/backend/headless/finger_script.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"

namespace engine {

FingerScript& FingerScript::step(PointerEvent::Type type, glm::vec2 position) {
  position_ = position;
  frames_.push_back({PointerEvent{type, finger_, position}});
  return *this;
}

bool FingerScript::requireDown(const char* what) const {
  if (isDown_) return true;
  log::error(std::string("FingerScript: ") + what + " while the finger is up; start the press with down()");
  return false;
}

FingerScript& FingerScript::down(glm::vec2 position) {
  if (isDown_) {
    log::error("FingerScript: down while the finger is already down; lift it with up() first");
    return *this;
  }
  isDown_ = true;
  return step(PointerEvent::Type::Down, position);
}

FingerScript& FingerScript::moveTo(glm::vec2 position) {
  if (!requireDown("moveTo")) return *this;
  return step(PointerEvent::Type::Move, position);
}

FingerScript& FingerScript::dragTo(glm::vec2 position, int frames) {
  if (!requireDown("dragTo")) return *this;
  // Copied before the loop, because step overwrites position_ with every move.
  const glm::vec2 from = position_;
  frames = std::max(frames, 1);
  // From (0, 0) to (0, 300) in 3 frames this gives 100, 200 and 300; the last move takes the
  // position itself, so no rounding is left.
  for (int i = 1; i <= frames; ++i)
    step(PointerEvent::Type::Move, i == frames ? position : from + (position - from) * (float(i) / float(frames)));
  return *this;
}

FingerScript& FingerScript::hold(int frames) {
  // Zero or a negative count adds nothing.
  for (int i = 0; i < frames; ++i) frames_.emplace_back();
  return *this;
}

FingerScript& FingerScript::up() {
  if (!requireDown("up")) return *this;
  isDown_ = false;
  return step(PointerEvent::Type::Up, position_);
}

FingerScript& FingerScript::cancel() {
  if (!requireDown("cancel")) return *this;
  isDown_ = false;
  return step(PointerEvent::Type::Cancel, position_);
}

}  // namespace engine
