/*
 * Tracks which fingers hold a component and reports the first one to arrive and the last one to
 * leave. Fingers released in the current frame are remembered separately, so a filter can still
 * see their final movement.
 */
#include "engine/input/finger_selectable.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/input/input.h"

namespace engine {

bool FingerSelectable::isSelectedBy(int finger) const {
  return std::find(fingers_.begin(), fingers_.end(), finger) != fingers_.end();
}

bool FingerSelectable::heldOrReleasedThisFrame(int finger) const {
  if (isSelectedBy(finger)) return true;
  // released_ is not emptied when a frame ends, so its contents count only while releasedFrame_
  // matches the current frame.
  return releasedFrame_ == engine().time().frameCount() &&
         std::find(released_.begin(), released_.end(), finger) != released_.end();
}

void FingerSelectable::addFinger(const Finger& finger) {
  if (isSelectedBy(finger.index)) return;
  const bool first = fingers_.empty();
  fingers_.push_back(finger.index);
  // Runs after the finger is stored, so callbacks see it as selected; further fingers trigger
  // nothing.
  if (first) run(onSelected, finger);
}

void FingerSelectable::removeFinger(const Finger& finger) {
  if (!isSelectedBy(finger.index)) return;
  std::erase(fingers_, finger.index);
  const std::int64_t frame = engine().time().frameCount();
  // The first release in a new frame discards older ones; later releases in the same frame
  // accumulate.
  if (releasedFrame_ != frame) released_.clear();
  releasedFrame_ = frame;
  released_.push_back(finger.index);
  if (fingers_.empty()) run(onDeselected, finger);
}

void FingerSelectable::run(const std::vector<Callback>& callbacks, const Finger& finger) {
  // A copy: a callback may add callbacks or destroy this component's object.
  const std::vector<Callback> toRun = callbacks;
  for (const Callback& callback : toRun)
    if (callback) callback(finger);
}

void FingerSelectable::onEnable() { ++engine().input().liveSelectables_; }

// Drops held fingers without running onDeselected, and balances the count raised in onEnable.
void FingerSelectable::onDisable() {
  --engine().input().liveSelectables_;
  fingers_.clear();
  released_.clear();
}

}  // namespace engine
