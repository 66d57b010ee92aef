/*
 * Turns each frame's pointer events into a list of fingers and lets those fingers select and
 * release objects in the scene. beginFrame ages the known fingers, applies the events, then runs
 * selections and after them releases. A finger that came up stays listed until the next
 * beginFrame, so events that would reuse its index wait in pending_. held_ remembers which
 * selectables have fingers on them, so that a release can reach them.
 */
#include "engine/input/input.h"

#include <algorithm>

#include "engine/camera/camera.h"
#include "engine/camera/cameras.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/input/finger_selectable.h"
#include "engine/input/touch_input.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {

const std::vector<Finger> kNoFingers;

}  // namespace

Input::Input(Engine& engine) : engine_(engine) {}

void Input::beginFrame(const std::vector<PointerEvent>& events) {
  // Must come before the events are applied: a down deferred from the last frame needs its index
  // free.
  std::erase_if(fingers_, [](const Finger& f) { return f.up; });
  const float delta = engine_.time().unscaledDeltaTime();
  for (Finger& finger : fingers_) {
    finger.lastScreenPosition = finger.screenPosition;
    finger.down = false;
    finger.age += delta;
  }

  // Deferred events go ahead of the new ones to keep each finger's order, and pending_ is emptied
  // first because applyEvent may fill it again.
  std::vector<PointerEvent> queue = std::move(pending_);
  pending_.clear();
  queue.insert(queue.end(), events.begin(), events.end());
  std::vector<int> deferred;
  for (const PointerEvent& event : queue) applyEvent(event, deferred);

  // Downs before ups: a tap that begins and ends within one frame still selects and releases.
  if (enabled()) {
    for (const Finger& finger : std::vector<Finger>(fingers_))
      if (finger.down && !finger.startedOverUi) select(finger);
  }
  // Runs even while input is disabled, so a finger that lifts then still lets go of what it held.
  for (const Finger& finger : std::vector<Finger>(fingers_))
    if (finger.up) release(finger);
}

void Input::applyEvent(const PointerEvent& event, std::vector<int>& deferred) {
  // Once one event of a finger is deferred, its later ones follow. For a held finger sending up,
  // down, up in one frame, the first up applies now and the other two wait for the next frame.
  if (std::find(deferred.begin(), deferred.end(), event.finger) != deferred.end()) {
    pending_.push_back(event);
    return;
  }
  // The pointer tracker hands on a down only for a finger that is up, and moves and an up or a cancel
  // only for one that is down; but a finger that came up stays listed to the end of its frame.
  Finger* finger = findFinger(event.finger);
  switch (event.type) {
    case PointerEvent::Type::Down:
      if (finger && finger->up) {
        deferred.push_back(event.finger);
        pending_.push_back(event);
      } else if (!finger) {
        Finger fresh;
        fresh.index = event.finger;
        fresh.screenPosition = fresh.lastScreenPosition = fresh.startScreenPosition = event.position;
        fresh.down = true;
        fresh.startedOverUi = isOverUi_ && isOverUi_(event.position);
        fingers_.push_back(fresh);
      }
      break;
    case PointerEvent::Type::Move:
      if (finger && !finger->up) finger->screenPosition = event.position;
      break;
    case PointerEvent::Type::Up:
    case PointerEvent::Type::Cancel:
      if (finger && !finger->up) {
        // A cancel keeps the last known position; its own is not used.
        if (event.type == PointerEvent::Type::Up) finger->screenPosition = event.position;
        finger->up = true;
      }
      break;
  }
}

Finger* Input::findFinger(int index) {
  for (Finger& finger : fingers_)
    if (finger.index == index) return &finger;
  return nullptr;
}

// Tracking goes on while input is disabled; callers just see no fingers.
const std::vector<Finger>& Input::fingers() const { return enabled() ? fingers_ : kNoFingers; }

const Finger* Input::finger(int index) const {
  for (const Finger& f : fingers())
    if (f.index == index) return &f;
  return nullptr;
}

bool Input::enabled() const {
  // True when there are no switches; otherwise one inactive switch is enough to disable input.
  return std::all_of(switches_.begin(), switches_.end(), [](const TouchInput* t) { return t->isActiveAndEnabled(); });
}

bool Input::exclusiveSelection() const {
  return std::any_of(switches_.begin(), switches_.end(), [](const TouchInput* t) { return t->exclusiveSelection; });
}

FingerSelectable* Input::selectableAt(glm::vec2 screen) const {
  Camera* camera = engine_.cameras().main();
  if (!camera) return nullptr;
  // Only the one hit counts, so a collider without a selectable blocks those behind it.
  const auto hit = engine_.physics().raycast(camera->screenPointToRay(screen), selectionMaxDistance, selectionLayerMask);
  if (!hit || !hit->collider) return nullptr;
  FingerSelectable* selectable = hit->collider->sceneObject().getComponent<FingerSelectable>();
  return selectable && selectable->isActiveAndEnabled() ? selectable : nullptr;
}

void Input::select(const Finger& finger) {
  // With no selectables there is nothing to cast for, and a missing camera is not reported.
  if (liveSelectables_ == 0) return;
  if (!engine_.cameras().main()) {
    if (!reportedNoCamera_)
      log::error("Input: no main camera to cast finger rays from; mark the scene's camera with Camera::setMain(true)");
    reportedNoCamera_ = true;
    return;
  }
  // Finding a camera rearms the report, so losing it later is logged again.
  reportedNoCamera_ = false;
  if (exclusiveSelection() &&
      std::any_of(held_.begin(), held_.end(), [](const Ref<FingerSelectable>& r) { return r && r->isSelected(); }))
    return;
  FingerSelectable* selectable = selectableAt(finger.screenPosition);
  if (!selectable) return;
  // One entry per selectable however many fingers hold it, so a release visits it once.
  if (std::none_of(held_.begin(), held_.end(), [&](const auto& r) { return r.sameTarget(selectable); }))
    held_.emplace_back(selectable);
  selectable->addFinger(finger);
}

void Input::release(const Finger& finger) {
  std::erase_if(held_, [](const Ref<FingerSelectable>& r) { return !r || !r->isSelected(); });
  // Release callbacks may select, destroy or disable other selectables: walk a copy.
  const std::vector<Ref<FingerSelectable>> held = held_;
  for (const Ref<FingerSelectable>& selectable : held)
    if (selectable) selectable->removeFinger(finger);
  std::erase_if(held_, [](const Ref<FingerSelectable>& r) { return !r || !r->isSelected(); });
}

}  // namespace engine
