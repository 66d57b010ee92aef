#include "game/drag/IdleHint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "engine/tween/ease.h"
#include "game/board/DragLevelManager.h"
#include "game/board/Piece.h"
#include "game/board/Slot.h"
#include "game/drag/DragManager.h"
#include "game/drag/DragTutorial.h"
#include "game/drag/DropHighlight.h"

namespace tq::vorn::game {

namespace {

// One showing of the hand, in seconds from its start; then it begins again.
constexpr float kGrowEnd = 0.35f;
constexpr float kPress = 0.55f;
constexpr float kGlideStart = 0.75f;
constexpr float kGlideEnd = 1.95f;
constexpr float kLetGo = 2.15f;
constexpr float kShrinkStart = 2.35f;
constexpr float kShrinkEnd = 2.65f;
// The hand has shrunk to nothing at 2.65 s, which leaves 0.75 s of pause before the next cycle.
constexpr float kCycle = 3.4f;
// Clock readings are sums of frame steps; this much short of the goal still counts as reaching it.
constexpr double kIdleSlack = 1e-6;

// Clamped, so a phase holds 0 before it starts and 1 after it ends; from and to must differ. At t
// = 1.35 the glide from 0.75 to 1.95 is at 0.5.
float progress(float t, float from, float to) { return std::clamp((t - from) / (to - from), 0.0f, 1.0f); }

}  // namespace

Piece* IdleHint::HintedStack() const { return showing_ ? stack_.get() : nullptr; }

Slot* IdleHint::HintedCell() const { return showing_ ? cell_.get() : nullptr; }

void IdleHint::onStart() {
  PICSTACK_REPORT_IF(!dragManager, &sceneObject(), "IdleHint has no dragManager; set it in the scene");
  PICSTACK_REPORT_IF(!hand, &sceneObject(), "IdleHint has no hand to show; set it in the scene");
  PICSTACK_REPORT_IF(!handUp || !handDown, &sceneObject(), "IdleHint has no handUp or handDown sprite; set them in the scene");
  Hide();
}

void IdleHint::onUpdate() {
  const DragManager* drag = dragManager.get();
  const bool touched = !engine().input().allFingers().empty();
  const DragTutorial* demonstration = tutorial.get();
  const bool demonstrating = demonstration && demonstration->isDemonstrating();
  const bool playing = drag && drag->isLevelStarted() && !demonstrating && !drag->isTouching();
  // Idle time is the clock's, not a sum of frame times: a device's frame clock caps the time a
  // long frame covers (a level's build, a stall), and the ten seconds would stretch with them.
  const double now = engine().time().realtimeSinceStartup();
  if (touched || !playing) {
    lastBusy_ = now;
    if (showing_) Hide();
    return;
  }

  if (showing_) {
    // The level went (a restart) or the stack moved on: look again.
    const Piece* stack = stack_.get();
    const Slot* cell = cell_.get();
    if (!stack || !cell || !stack->CanBePickedUp()) {
      Hide();
    } else {
      Animate(static_cast<float>(engine().time().unscaledTime() - shownAt_));
      return;
    }
  }
  if (now - lastBusy_ + kIdleSlack < _idleSeconds) return;
  Slot* cell = nullptr;
  if (Piece* stack = Candidate(cell)) Show(*stack, *cell);
}

// Sets cell only when it returns a stack, so the caller may dereference cell after a non-null
// result and not otherwise.
Piece* IdleHint::Candidate(Slot*& cell) const {
  const DragManager* drag = dragManager.get();
  const DragLevelManager* board = drag ? drag->dragLevelManager.get() : nullptr;
  if (!board) return nullptr;
  for (const engine::Ref<Slot>& spawnRef : board->_SpawnSlots) {
    Slot* spawn = spawnRef.get();
    Piece* stack = spawn ? spawn->piece.get() : nullptr;
    // The link must hold both ways: the spawn slot names the stack and the stack names that slot.
    // Show relies on this when it reads the stack's slot.
    if (!stack || !stack->slot.sameTarget(spawn) || !stack->CanBePickedUp()) continue;
    Slot* own = board->SlotOfId(stack->SlotId).get();
    if (own && board->LookSlots(engine::Ref<Piece>(stack), nullptr, engine::Ref<Slot>(own))) {
      cell = own;
      return stack;
    }
  }
  return nullptr;
}

void IdleHint::Show(Piece& stack, Slot& cell) {
  engine::SpriteRenderer* renderer = hand.get();
  // Without a hand showing_ stays false, so HintedStack and HintedCell keep returning null.
  if (!renderer) return;
  stack_ = engine::Ref<Piece>(stack);
  cell_ = engine::Ref<Slot>(cell);
  // Both ends are captured once, so the path stays fixed for the whole showing.
  from_ = stack.slot->transform().position();
  to_ = cell.transform().position();
  shownAt_ = engine().time().unscaledTime();
  // Cycles count from 0, so -1 means that no cycle has pulsed yet.
  pulsedCycle_ = -1;
  showing_ = true;
  renderer->sceneObject().setActive(true);
  // Puts the hand at the stack with zero size straight away, so no pose from an earlier showing is
  // drawn.
  Animate(0.0f);
}

void IdleHint::Hide() {
  // The cell's pulse is part of the showing: a touch that sends the hand away sends it away too, so
  // the board the player looks at is the board as it stands.
  if (DropHighlight* highlight = dropHighlight.get(); highlight && pulsedCycle_ >= 0)
    if (const Slot* cell = cell_.get()) highlight->StopPulse(*cell);
  pulsedCycle_ = -1;
  showing_ = false;
  stack_ = nullptr;
  cell_ = nullptr;
  if (engine::SpriteRenderer* renderer = hand.get()) {
    renderer->transform().setLocalScale(glm::vec3(0.0f));
    if (renderer->sceneObject().activeSelf()) renderer->sceneObject().setActive(false);
  }
}

void IdleHint::Animate(float t) {
  engine::SpriteRenderer* renderer = hand.get();
  if (!renderer) return;
  // At t = 4.0 the cycle is 1 and c is 0.6: the hand is full size and pressing, and has not begun
  // to glide.
  const int cycle = static_cast<int>(std::floor(t / kCycle));
  const float c = t - static_cast<float>(cycle) * kCycle;

  float scale = 0.0f;
  if (c < kShrinkStart)
    scale = engine::evaluate(engine::Ease::OutBack, progress(c, 0.0f, kGrowEnd));
  else
    scale = 1.0f - engine::evaluate(engine::Ease::InQuad, progress(c, kShrinkStart, kShrinkEnd));
  renderer->transform().setLocalScale(glm::vec3(_handScale * scale));

  const bool pressing = c >= kPress && c < kLetGo;
  const std::shared_ptr<engine::Sprite>& sprite = pressing ? handDown : handUp;
  if (sprite && renderer->sprite() != sprite) renderer->setSprite(sprite);

  const float glide = engine::evaluate(engine::Ease::InOutSine, progress(c, kGlideStart, kGlideEnd));
  // Moves this component's object, while the scale goes to the hand. The jump back to the stack at
  // a new cycle is unseen because the hand has zero size then.
  transform().setPosition(from_ + (to_ - from_) * glide);

  // A frame rarely lands exactly on the arrival time, so the test is "at or after" and the cycle
  // number stops repeats: pulses fall at about 1.95 s, then 5.35 s.
  if (c >= kGlideEnd && pulsedCycle_ != cycle) {
    pulsedCycle_ = cycle;
    DropHighlight* highlight = dropHighlight.get();
    Slot* cell = cell_.get();
    if (highlight && cell) highlight->Pulse(*cell);
  }
}

}  // namespace tq::vorn::game
