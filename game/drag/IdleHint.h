#pragma once
// IdleHint: when the player has not touched the screen for a while during a level, a hand shows one
// stack that can go onto its cell: it grows in over the stack, presses, glides to the cell the stack
// belongs to (which pulses as the hand arrives) and lets go, and does it again after a pause, until
// the next touch, which sends it away in that frame. Never while the tutorial's demonstration runs,
// a stack is held, or no level is being played (the win screen).
//
// The component moves its own object: the hand is a child placed so that its fingertip points at the
// cell whose corner is this object's position. It reads the drag and board managers; it changes neither.

#include <memory>

#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace tq::vorn::game {

class DragManager;
class DragTutorial;
class DropHighlight;
class Piece;
class Slot;

class IdleHint : public engine::Component {
 public:
  // Set in the scene.
  engine::Ref<DragManager> dragManager;
  engine::Ref<DragTutorial> tutorial;  // optional: never while it demonstrates
  engine::Ref<engine::SpriteRenderer> hand;  // a child of this object
  std::shared_ptr<engine::Sprite> handUp;
  std::shared_ptr<engine::Sprite> handDown;
  // Optional: pulses the cell the hand arrives at.
  engine::Ref<DropHighlight> dropHighlight;

  // Tunables (the scene may store other values).
  float _idleSeconds = 10.0f;  // untouched time before the hand shows
  float _handScale = 0.55f;    // the hand's size, as the tutorial shows it

  bool IsShowing() const { return showing_; }
  // The stack the hand shows and the cell it goes to, while it shows.
  Piece* HintedStack() const;
  Slot* HintedCell() const;

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  // The first stack on the spawn row, left to right, that a finger can take and its cell takes.
  Piece* Candidate(Slot*& cell) const;
  void Show(Piece& stack, Slot& cell);
  void Hide();
  void Animate(float t);

  engine::Ref<Piece> stack_;
  engine::Ref<Slot> cell_;
  glm::vec3 from_{0.0f};
  glm::vec3 to_{0.0f};
  double lastBusy_ = 0.0;  // the real time of the last frame a finger was down or no level was played
  double shownAt_ = 0.0;
  int pulsedCycle_ = -1;
  bool showing_ = false;
};

}  // namespace tq::vorn::game
