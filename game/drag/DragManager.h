#pragma once
// DragManager: everything a finger does to the pieces. It picks a stack up (its other pieces trail
// behind the held one), drops it where the ray under it finds a slot that accepts it (or flies it
// back), lands and merges stacks, lifts, lowers and bounces the pieces' model holders, recognises a
// completed stack and plays the level-end wave. The first game's demonstration (DragTutorial) plays it
// as a finger does, with the hand, path and hints set here.
// Its moments (a pick-up, an accepted or refused drop, a landing, a refused stack back home, a
// restart) are listener lists, so what answers a touch beside the drag itself (sounds, highlights,
// hints, the demonstration) listens instead of being written into the drag.

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/listeners.h"
#include "engine/routine/routine.h"
#include "engine/scene/ref.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "framework/core/BaseManager.h"
#include "game/drag/MovementType.h"
#include "game/flow/IModelInjectable.h"

namespace engine {
class AudioSource;
class SceneObject;
class SplineFollower;
class Sprite;
class SpriteRenderer;
class TouchInput;
}  // namespace engine

namespace tq::vorn::game {

class DragLevelManager;
class GameModel;
class Piece;
class Slot;

class DragManager : public framework::core::BaseManager, public IModelInjectable {
 public:
  // The drop ray starts this far above the centre of the piece's cell, and reaches this far.
  static constexpr float kDropRayHeight = 1.0f;
  static constexpr float kDropRayLength = 10.0f;
  // Slots of both kinds are on this layer, the only one the drop ray sees.
  static constexpr int kSlotLayer = 8;
  // Seconds of one release move (to the slot hit, or back to the piece's own slot).
  static constexpr float kReleaseMoveDuration = 0.2f;

  void InjectModel(std::shared_ptr<GameModel> gameModel) override;
  // Level start and win, piece subscription, and hiding the hints on a restart.
  void Receive(const framework::core::BaseEventArgs& baseEventArgs) override;

  // A finger (or the tutorial) picked a parent piece up: its stack rises and trails the finger.
  void SelectedPiece(Piece& piece);
  // The finger let go: the stack flies to the slot under it, or back to its own slot.
  void DeSelectedPiece(Piece& piece);

  // Where a release of the piece would send its stack, found as the release finds it (the drop ray
  // and the board's rule) but without doing anything: no log, no tween, no change.
  struct DropTarget {
    Slot* slot = nullptr;   // the slot under the piece, if any
    bool accepted = false;  // the board takes the stack there
  };
  DropTarget DropTargetOf(Piece& piece) const;

  // The moments of a drag, each raised once the drag's own work for it is done.
  // A parent piece was picked up (by a finger or the tutorial).
  engine::Listeners<Piece&> OnPickedUp{"an OnPickedUp listener"};
  // A released stack flies to the slot under it, which takes it.
  engine::Listeners<Piece&, Slot&> OnAccepted{"an OnAccepted listener"};
  // A released stack flies back: the slot under it did not take it.
  engine::Listeners<Piece&> OnRefused{"an OnRefused listener"};
  // A refused stack is back on its own slot.
  engine::Listeners<Piece&> OnReturned{"an OnReturned listener"};
  // An accepted stack has taken its slot (merged, if it did).
  engine::Listeners<Piece&, Slot&> OnLanded{"an OnLanded listener"};
  // EventRestartLevel reached the drag manager: the level in play gives way to its restart (or to
  // the player's picture); raised once the hints are hidden.
  engine::Listeners<> OnRestartLevel{"an OnRestartLevel listener"};

  // Lifts, lowers or bounces the holders of the piece's whole stack; start it on this manager.
  // All its work happens in its first step; it ends one frame later.
  engine::Routine MoveRoutine(engine::Ref<Piece> piece, MovementType movementType, bool reverse);
  // Tweens the piece's model holder in local space; every end or kill pulses the haptics (when on).
  void Tweenmove(engine::Ref<Piece> piece, glm::vec3 positon, float time, engine::Ease ease, float delay);
  // Stops everything that moves the stack: release moves, trailing snaps, holder tweens and the
  // pending neon plane of each piece's slot.
  void TweenKill(Piece& piece);
  // The decorative wave across the first three interior rows and columns; nothing calls it yet.
  void EndAnim();

  // Set in the scene.
  engine::AudioClip pop1Sound;
  engine::AudioClip pop2Sound;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<DragLevelManager> dragLevelManager;

  // The trailing pieces of the held stack, in the stack's order.
  std::vector<engine::Ref<Piece>> BodyParts;
  // World positions of the held piece, newest first, one per frame of the drag.
  std::vector<glm::vec3> PositionsHistory;
  // Trailing speed, per second, and history entries between two consecutive trailing pieces.
  float _bodySpeed = 6.0f;
  int _gap = 7;
  // The move of the most recent release.
  engine::Tween TweenDeSelectedPiece;

  // Tunables (the scene may store other values).
  float _moveUpDistance = 0.8f;
  float _moveUpDownDuration = 0.4f;
  float _moveShakeDistance = 1.2f;
  float _moveShakeDuration = 0.16f;
  float _moveNeoPlaneDuration = 0.1f;
  engine::Ease _moveUpDownEase = engine::Ease::OutBack;
  engine::Ease _moveShakeEase = engine::Ease::Linear;
  float _templateScale = 2.0f;     // kept for the scene; no operation reads it
  float _unitMoveDuration = 0.3f;  // kept for the scene; no operation reads it

  // Set in the scene: the input switch, the tutorial path, hand and hints (DragTutorial plays them).
  engine::Ref<engine::TouchInput> _touchInput;
  std::vector<engine::Ref<engine::SceneObject>> posObjects;  // kept for the scene; no operation reads it
  engine::Ref<engine::SplineFollower> _splineController;
  engine::Ref<engine::SpriteRenderer> tut_Hand;
  std::shared_ptr<engine::Sprite> tut_Hand_Up;
  std::shared_ptr<engine::Sprite> tut_Hand_Down;
  engine::Ref<engine::SceneObject> TutorialImage;
  engine::Ref<engine::SceneObject> TutorialImage2;

  // State, for the screens and tests.
  const std::shared_ptr<GameModel>& gameModel() const { return _gameModel; }
  engine::Ref<Piece> selectedPiece() const { return _selectedPiece; }
  bool isTouching() const { return _isTouching; }
  bool isLevelStarted() const { return _isLevelStarted; }

  // Forgets the held stack: no trailing until the next pick-up.
  void EndDrag();

 protected:
  // Trails the held stack.
  void onUpdate() override;

 private:
  void VagonMove(engine::SceneObject& target);
  void SetBodyPartsEnd(glm::vec3 pos, Piece& piece);
  // A refused stack flies back to its own slot, the trailing pieces with it, and comes down there.
  void FlyBack(Piece& piece, const std::vector<engine::Ref<Piece>>& trailing);
  // Keeps the held stack under the finger when the window changes shape (a phone turned): the camera
  // frames the board anew, and the stack, its trailing pieces and their path move to where the finger
  // is, together, in the first frame that camera draws.
  void KeepUnderFinger(Piece& held);
  // An accepted drop's move has ended: the stack takes the slot, merging with the stack there.
  void Landing(engine::Ref<Piece> piece, engine::Ref<Slot> slot);
  void PlayTween(Piece& piece, float delay);

  std::shared_ptr<GameModel> _gameModel;
  engine::Ref<Piece> _selectedPiece;
  bool _isTouching = false;
  bool _isLevelStarted = false;
  // Where the held stack stands from the point under the finger and the window's size, as of the last
  // frame; `regrip` once the window changed shape, until the stack is under the finger again.
  struct Grip {
    glm::vec3 offset{0.0f};
    glm::ivec2 screen{0};
    bool regrip = false;
  };
  Grip _grip;
};

}  // namespace tq::vorn::game
