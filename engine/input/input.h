#pragma once
// Input: the fingers of this frame, built in the frame's input step from the finger events the
// pointer tracker hands on. On a finger's down it selects the FingerSelectable whose collider is
// nearest under the main camera's ray; on its up it releases what that finger selected.
//
// While a TouchInput component is switched off the game gets no fingers and nothing is selected;
// fingers already holding something still release it when they come up, so nothing stays held.

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/pointer_event.h"
#include "engine/input/finger.h"
#include "engine/physics/physics.h"
#include "engine/scene/ref.h"

namespace engine {

class Engine;
class FingerSelectable;
class TouchInput;

class Input {
 public:
  explicit Input(Engine& engine);
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // The frame's input step.
  void beginFrame(const std::vector<PointerEvent>& events);

  // The fingers of this frame for the game: none while a TouchInput is switched off.
  const std::vector<Finger>& fingers() const;
  // Every finger of this frame, whatever the TouchInput components say.
  const std::vector<Finger>& allFingers() const { return fingers_; }
  // The finger with that index among fingers(), or null.
  const Finger* finger(int index) const;
  // False while some TouchInput component is disabled or on an inactive object.
  bool enabled() const;
  // True while some TouchInput asks for one held selectable at a time.
  bool exclusiveSelection() const;

  // The UI toolkit answers whether a screen point is over one of its controls; such a finger is
  // marked startedOverUi and selects nothing in the scene.
  void setUiHitTest(std::function<bool(glm::vec2)> isOverUi) { isOverUi_ = std::move(isOverUi); }

  // The layers and reach of the selection ray.
  LayerMask selectionLayerMask = kAllLayers;
  float selectionMaxDistance = Physics::kInfinity;
  // The live selectable whose collider is nearest under the main camera's ray through a pixel, or null.
  FingerSelectable* selectableAt(glm::vec2 screen) const;

 private:
  friend class TouchInput;
  friend class FingerSelectable;

  void applyEvent(const PointerEvent& event, std::vector<int>& deferred);
  Finger* findFinger(int index);
  void select(const Finger& finger);
  void release(const Finger& finger);

  Engine& engine_;
  std::vector<Finger> fingers_;
  // A finger that came up and went down again in one frame: the second press waits for the next frame.
  std::vector<PointerEvent> pending_;
  std::function<bool(glm::vec2)> isOverUi_;
  std::vector<TouchInput*> switches_;
  std::vector<Ref<FingerSelectable>> held_;  // selectables some finger holds now
  int liveSelectables_ = 0;
  bool reportedNoCamera_ = false;
};

}  // namespace engine
