#pragma once
// FingerSelectable: selected when a finger goes down over its object's collider (the nearest one
// under the finger's camera ray), released when that finger comes up. It needs a collider on the
// same object.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/input/finger.h"
#include "engine/scene/component.h"

namespace engine {

class FingerSelectable : public Component {
 public:
  using Callback = std::function<void(const Finger&)>;

  // Run when the first finger selects it and when the last of its fingers lets go. Callbacks may
  // add callbacks; those run from the next event on.
  std::vector<Callback> onSelected;
  std::vector<Callback> onDeselected;

  bool isSelected() const { return !fingers_.empty(); }
  // Held by that finger now.
  bool isSelectedBy(int finger) const;
  // Held by that finger now, or let go by it during this frame.
  bool heldOrReleasedThisFrame(int finger) const;

 protected:
  // Disabling or destroying it drops its fingers without the release callbacks: whoever switched
  // it off decided its fate already.
  void onEnable() override;
  void onDisable() override;

 private:
  friend class Input;
  void addFinger(const Finger& finger);
  void removeFinger(const Finger& finger);
  static void run(const std::vector<Callback>& callbacks, const Finger& finger);

  std::vector<int> fingers_;
  std::vector<int> released_;  // let go during releasedFrame_
  std::int64_t releasedFrame_ = -1;
};

}  // namespace engine
