#include "engine/input/finger_filter.h"

#include "engine/input/finger_selectable.h"
#include "engine/input/input.h"

namespace engine {

std::vector<Finger> FingerFilter::fingers(const Input& input) const {
  std::vector<Finger> out;
  // address() tells a selectable that was set and is gone from one never set: the first must not
  // fall back to every finger on the screen.
  const bool needsSelectable = requiredSelectable.address() != nullptr;
  const FingerSelectable* selectable = requiredSelectable.get();
  if (needsSelectable && !selectable) return out;
  for (const Finger& finger : input.fingers()) {
    if (ignoreStartedOverUi && finger.startedOverUi) continue;
    if (selectable && !selectable->heldOrReleasedThisFrame(finger.index)) continue;
    out.push_back(finger);
  }
  return out;
}

}  // namespace engine
