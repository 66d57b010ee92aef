#pragma once
// FingerFilter: picks the fingers a component listens to in this frame.

#include <vector>

#include "engine/input/finger.h"
#include "engine/scene/ref.h"

namespace engine {

class FingerSelectable;
class Input;

struct FingerFilter {
  // When set, only the fingers that selected it count, the ones lifted during this frame included.
  // Once set, a selectable that has been destroyed lets no finger through.
  Ref<FingerSelectable> requiredSelectable;
  // Fingers that went down on a UI control do not count.
  bool ignoreStartedOverUi = true;

  std::vector<Finger> fingers(const Input& input) const;
};

}  // namespace engine
