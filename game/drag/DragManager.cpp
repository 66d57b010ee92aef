/*
 * Turns picking up, holding and letting go of a stack into moves on the board. SelectedPiece
 * readies the drag, onUpdate trails the contained pieces behind the held one, and DeSelectedPiece
 * casts a ray down to choose between a flight to a new slot, ending in Landing, and FlyBack to the
 * old one. In this class only Landing changes which stack stands on a slot. The release flight
 * lives in TweenDeSelectedPiece, which the next pick-up completes before it reads the stack;
 * _isTouching, BodyParts and PositionsHistory belong to the one stack being trailed.
 */
#include "game/drag/DragManager.h"

#include <algorithm>
#include <string>

#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/haptics/haptics.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "engine/tween/tween_runner.h"
#include "engine/tween/tweens.h"
#include "game/board/DragLevelManager.h"
#include "game/board/Piece.h"
#include "game/board/Slot.h"
#include "game/drag/OrganizingDragTranslateAlong.h"
#include "game/flow/GameEvents.h"
#include "game/model/GameModel.h"

namespace tq::vorn::game {

using framework::core::BaseEventArgs;

namespace {

// Trailing pieces hang this high above their slot while the stack is held.
constexpr float kTrailingHeight = 0.25f;

void hideIfActive(const engine::Ref<engine::SceneObject>& image) {
  if (engine::SceneObject* o = image.get(); o && o->activeSelf()) o->setActive(false);
}

// A merge switches off the collider of every piece it takes in: a piece template without one is told
// once, then counted.
void disableCollider(Piece& piece) {
  engine::BoxCollider* c = piece.collider.get();
  if (!PICSTACK_REPORT_IF_ONCE(!c, &piece.sceneObject(), "Piece has no collider to switch off; give the piece template a BoxCollider"))
    c->setEnabled(false);
}

// Stack `taker` absorbs the stack of `given` (its parent first, then its contained pieces).
void Absorb(Piece& taker, Piece& given) {
  disableCollider(given);
  // Read before the first AddPiece, which fixes the order: a given parent A holding B and C is
  // added as A, B, C.
  const std::vector<engine::Ref<Piece>> contained = given.GetPieces(std::vector<engine::Ref<Piece>>{});
  taker.AddPiece(engine::Ref<Piece>(given));
  for (const engine::Ref<Piece>& entry : contained) {
    Piece* p = entry.get();
    if (PICSTACK_REPORT_IF(!p, &taker.sceneObject(), "DragManager: a contained piece of a merged stack was destroyed"))
      continue;
    disableCollider(*p);
    taker.AddPiece(entry);
  }
}

// The second hint: the tutorial pending, the level's second stack merged, exactly one cell complete.
void TutorialCheck(const DragManager& drag, const Piece& piece) {
  const GameModel* model = drag.gameModel().get();
  if (!model || model->Tutorial() != 0) return;
  DragLevelManager* board = drag.dragLevelManager.get();
  PICSTACK_FAIL_IF(!board, &drag.sceneObject(), "DragManager has no dragLevelManager for the tutorial hint; set it in the scene");
  // Entry 1, the second stack, is read below, so a shorter list has to stop here.
  if (board->_parentPiecesTutorial.size() < 2) {
    engine::log::error("DragManager: the tutorial level has fewer than two stacks to place, so no second hint",
                       &drag.sceneObject());
    return;
  }
  // The count must be exactly 1: the same merge with two cells complete shows no hint.
  if (!board->_parentPiecesTutorial[1].sameTarget(&piece) || board->_complatedPieceCount != 1) return;
  engine::SceneObject* hint = drag.TutorialImage2.get();
  PICSTACK_FAIL_IF(!hint, &drag.sceneObject(), "DragManager has no TutorialImage2 to show; set it in the scene");
  hint->setActive(true);
}

// Deals the next waiting stack onto the emptied spawn slot.
void Refill(const DragManager& drag) {
  DragLevelManager* board = drag.dragLevelManager.get();
  PICSTACK_FAIL_IF(!board, &drag.sceneObject(), "DragManager has no dragLevelManager to deal the next stack; set it in the scene");
  board->ReLoad();
}

// A stack taken while it still grows in becomes full size at once (see EndReLoadAnim).
void EndPopIn(const DragManager& drag, Piece& piece) {
  PICSTACK_FAIL_IF(!drag.dragLevelManager, &drag.sceneObject(),
                   "DragManager has no dragLevelManager to finish the picked stack's pop-in; set it in the scene");
  EndReLoadAnim(piece.sceneObject());
  for (const engine::Ref<Piece>& entry : piece.ContainPiece)
    if (Piece* p = entry.get()) EndReLoadAnim(p->sceneObject());
}

}  // namespace

void DragManager::InjectModel(std::shared_ptr<GameModel> gameModel) { _gameModel = std::move(gameModel); }

void DragManager::Receive(const BaseEventArgs& baseEventArgs) {
  // Events are told apart by their dynamic type; one that matches no branch is ignored.
  if (dynamic_cast<const EventLevelType*>(&baseEventArgs)) {
    _isLevelStarted = true;
    // A new level replaces the one a finger may still hold a stack of (a restart tapped with another
    // finger): that drag is over, quietly.
    EndDrag();
  } else if (dynamic_cast<const EventLevelComplete*>(&baseEventArgs)) {
    _isLevelStarted = false;
  } else if (const auto* parents = dynamic_cast<const EventParentPiece*>(&baseEventArgs)) {
    // The callbacks look the manager up at each call, since a piece may outlive it. They are added
    // without removing earlier ones, so a piece announced twice would have each touch handled
    // twice.
    const engine::Ref<DragManager> self(this);
    for (const engine::Ref<Piece>& entry : parents->parentPiece) {
      Piece* piece = entry.get();
      if (PICSTACK_REPORT_IF(!piece, &sceneObject(),
                             "DragManager: a parent piece of the level was destroyed before it could be hooked up"))
        continue;
      piece->OnSelected.Add([self](Piece& p) {
        if (DragManager* m = self.get()) m->SelectedPiece(p);
      });
      piece->OnDeselected.Add([self](Piece& p) {
        if (DragManager* m = self.get()) m->DeSelectedPiece(p);
      });
    }
  } else if (dynamic_cast<const EventEndAnimation*>(&baseEventArgs)) {
    // The end wave is not tied to the win; nothing to do.
  } else if (dynamic_cast<const EventRestartLevel*>(&baseEventArgs)) {
    hideIfActive(TutorialImage);
    hideIfActive(TutorialImage2);
    OnRestartLevel.invoke(&sceneObject());
  }
}

void DragManager::SelectedPiece(Piece& piece) {
  hideIfActive(TutorialImage);
  hideIfActive(TutorialImage2);
  TweenKill(piece);
  // The previous release's flight ends now, so its landing (or return) happens before this pick-up.
  TweenDeSelectedPiece.kill(true);
  EndPopIn(*this, piece);

  OrganizingDragTranslateAlong* follower = piece._dragTranslateAlong.get();
  if (!PICSTACK_REPORT_IF_ONCE(!follower, &piece.sceneObject(),
                               "Piece has no OrganizingDragTranslateAlong; it cannot follow the finger")) {
    // The follower is enabled from pick-up to release only. Its stored deltas are zeroed first, so
    // that motion left from an earlier drag does not carry into this one.
    follower->remainingDelta2 = glm::vec3(0.0f);
    follower->deltaDifference2 = glm::vec2(0.0f);
    follower->setEnabled(true);
  }

  // The drag's state is reset only after the previous flight has been completed above, because
  // that may run a whole Landing.
  PositionsHistory.clear();
  BodyParts.clear();
  _selectedPiece = engine::Ref<Piece>(piece);

  // For the same reason the pieces are listed only now: any that a landing has just merged into
  // this stack trail along too.
  std::vector<engine::Ref<Piece>> trailing = piece.GetPieces(std::vector<engine::Ref<Piece>>{});
  for (const engine::Ref<Piece>& entry : trailing) {
    if (Piece* p = entry.get()) {
      // Only the local height jumps at once; from the next update VagonMove eases the pieces along
      // the held one's path.
      glm::vec3 local = p->transform().localPosition();
      local.y = kTrailingHeight;
      p->transform().setLocalPosition(local);
    }
  }
  BodyParts = std::move(trailing);
  _isTouching = true;
  // The offset from the finger to the piece is measured at once if a finger's point is known;
  // otherwise it stays zero until KeepUnderFinger first measures it.
  _grip = Grip{glm::vec3(0.0f), engine().screenSize(), false};
  if (const OrganizingDragTranslateAlong* follower = piece._dragTranslateAlong.get())
    if (const std::optional<glm::vec3> under = follower->PointUnderFingers())
      _grip.offset = piece.transform().position() - *under;
  startRoutine(MoveRoutine(engine::Ref<Piece>(piece), MovementType::Up, false));
  // Invoked last, so that listeners find the drag fully set up.
  OnPickedUp.invoke(&sceneObject(), piece);
}


// Ends the trailing without a flight or any of the drag's moments. _selectedPiece keeps its value,
// but onUpdate does not read it once _isTouching is false.
void DragManager::EndDrag() {
  _isTouching = false;
  BodyParts.clear();
  PositionsHistory.clear();
}

void DragManager::onUpdate() {
  if (!_isTouching) return;
  Piece* held = _selectedPiece.get();
  // The level was cleared under the finger: there is nothing left to trail.
  if (PICSTACK_REPORT_IF(!held, &sceneObject(), "DragManager: the held piece was destroyed during the drag; the trailing stops")) {
    // Clearing the flag also limits the report to one per drag.
    _isTouching = false;
    return;
  }
  // The held piece is corrected before VagonMove records its position, so that the trail never
  // follows a stale point.
  KeepUnderFinger(*held);
  VagonMove(held->sceneObject());
}

// Measures the offset from the finger to the held piece every frame while the screen keeps its
// size. When the size changes, the last offset measured is kept and applied one frame later, which
// brings the stack back under the finger.
void DragManager::KeepUnderFinger(Piece& held) {
  OrganizingDragTranslateAlong* follower = held._dragTranslateAlong.get();
  if (!follower) return;
  const glm::ivec2 screen = engine().screenSize();
  if (screen != _grip.screen) {
    // The camera takes the new shape later in this frame: the stack follows it in the next.
    _grip.screen = screen;
    // Returning here leaves the offset from before the change untouched; measuring now would
    // overwrite the very value the next frame needs.
    _grip.regrip = true;
    return;
  }
  const std::optional<glm::vec3> under = follower->PointUnderFingers();
  // With no point under a finger a pending regrip simply waits for a later frame.
  if (!under) return;
  if (!_grip.regrip) {
    _grip.offset = held.transform().position() - *under;
    return;
  }
  _grip.regrip = false;
  // With an offset of 0.4, a piece at x 3.0 and the finger's point now at 3.1, the piece goes to
  // 3.5 and the shift is 0.5. It must be computed before the piece moves, or it would come out as
  // zero.
  const glm::vec3 shift = *under + _grip.offset - held.transform().position();
  held.transform().setPosition(*under + _grip.offset);
  follower->remainingDelta2 = glm::vec3(0.0f);
  follower->deltaDifference2 = glm::vec2(0.0f);
  for (const engine::Ref<Piece>& part : BodyParts)
    if (Piece* p = part.get()) p->transform().setPosition(p->transform().position() + shift);
  // The recorded path moves by the same shift as the pieces, so the trail keeps its shape and
  // nothing races across the board to catch up.
  for (glm::vec3& point : PositionsHistory) point += shift;
}

// Puts the held piece's position at the front of the history, newest first, and draws each
// trailing piece towards an older point of it, so that the stack bends along the path of the
// finger.
void DragManager::VagonMove(engine::SceneObject& target) {
  PositionsHistory.insert(PositionsHistory.begin(), target.transform().position());
  const int last = static_cast<int>(PositionsHistory.size()) - 1;
  // The share of the remaining distance covered this frame: a _bodySpeed of 10 at 0.02 s a frame
  // gives a fifth.
  const float step = _bodySpeed * engine().time().deltaTime();
  for (std::size_t i = 0; i < BodyParts.size(); ++i) {
    Piece* p = BodyParts[i].get();
    // Every frame of the drag meets it again.
    if (PICSTACK_REPORT_IF_ONCE(!p, &sceneObject(), "DragManager: a trailing piece was destroyed during the drag"))
      continue;
    // With a _gap of 4 and ten points recorded, pieces 0 to 3 aim at points 0, 4, 8 and 9; the
    // last would be 12 and is held to the oldest point. Early in a drag several pieces therefore
    // share one aim.
    const int k = std::clamp(static_cast<int>(i) * _gap, 0, last);
    const glm::vec3 aim = PositionsHistory[static_cast<std::size_t>(k)];
    const glm::vec3 at = p->transform().position();
    p->transform().setPosition(at + (aim - at) * step);
  }
}

void DragManager::DeSelectedPiece(Piece& piece) {
  // Where two fingers may hold stacks at once, the later pick-up took the trailing over: a stack let
  // go that is not the one trailed takes its own pieces with it, and the one still held trails on.
  const bool trailed = _selectedPiece.sameTarget(&piece);
  const std::vector<engine::Ref<Piece>> trailing =
      trailed ? BodyParts : piece.GetPieces(std::vector<engine::Ref<Piece>>{});
  if (trailed) _isTouching = false;
  TweenKill(piece);
  OrganizingDragTranslateAlong* follower = piece._dragTranslateAlong.get();
  if (!PICSTACK_REPORT_IF_ONCE(!follower, &piece.sceneObject(), "Piece has no OrganizingDragTranslateAlong to switch off")) {
    follower->setEnabled(false);
    follower->remainingDelta2 = glm::vec3(0.0f);
    follower->deltaDifference2 = glm::vec2(0.0f);
  }

  // Decided from where the piece was let go, before any flight moves it.
  const DropTarget target = DropTargetOf(piece);
  Slot* slot = target.slot;
  PICSTACK_REPORT_IF(slot && !dragLevelManager, &sceneObject(),
                     "DragManager has no dragLevelManager to ask about the drop; set it in the scene");

  const engine::Ref<DragManager> self(this);
  const engine::Ref<Piece> pieceRef(piece);
  if (target.accepted) {
    const engine::Ref<Slot> slotRef(slot);
    const glm::vec3 to = slot->transform().position();
    // The slots keep their old occupants during the flight; Landing changes them, and checks again
    // because the board may have changed by then.
    TweenDeSelectedPiece =
        engine::tween::moveTo(piece.transform(), to, kReleaseMoveDuration).onComplete([self, pieceRef, slotRef] {
          if (DragManager* m = self.get()) m->Landing(pieceRef, slotRef);
        });
    for (const engine::Ref<Piece>& part : trailing)
      if (Piece* p = part.get()) SetBodyPartsEnd(to, *p);
    // Comes at the release, not the landing, so a listener cannot take it as proof that the stack
    // will stay there.
    OnAccepted.invoke(&sceneObject(), piece, *slot);
    return;
  }

  FlyBack(piece, trailing);
}

// Finds the slot below the middle of the piece and asks the board whether the stack may go there.
// With no slot hit, or no board to ask, accepted is false; when it is true, slot is not null.
DragManager::DropTarget DragManager::DropTargetOf(Piece& piece) const {
  DropTarget target;
  // A piece stands on its cell's corner, so the ray starts half a cell in: with its corner at x
  // 2.3 it casts at 2.8 and picks the cell from 2 to 3, while at 2.6 it would pick the next one.
  const glm::vec3 origin = piece.transform().position() + CellCentreOffset(kDropRayHeight);
  const auto hit =
      engine().physics().raycast(origin, glm::vec3(0.0f, -1.0f, 0.0f), kDropRayLength, engine::layerBit(kSlotLayer));
  if (hit)
    if (engine::Collider* collider = hit->collider.get()) target.slot = collider->sceneObject().getComponent<Slot>();
  const DragLevelManager* board = dragLevelManager.get();
  target.accepted =
      target.slot && board && board->LookSlots(engine::Ref<Piece>(piece), nullptr, engine::Ref<Slot>(target.slot));
  return target;
}

// Sends a stack home to the slot it still belongs to. OnRefused is invoked as the flight starts
// and OnReturned once it is over; a piece with no slot stays put and gets OnRefused only.
void DragManager::FlyBack(Piece& piece, const std::vector<engine::Ref<Piece>>& trailing) {
  const engine::Ref<DragManager> self(this);
  const engine::Ref<Piece> pieceRef(piece);
  Slot* own = piece.slot.get();
  if (PICSTACK_REPORT_IF(!own, &piece.sceneObject(),
                         "DragManager: the released piece stands on no slot; it stays where it was let go")) {
    for (const engine::Ref<Piece>& part : trailing)
      if (Piece* p = part.get()) SetBodyPartsEnd(piece.transform().position(), *p);
    startRoutine(MoveRoutine(pieceRef, MovementType::Down, false));
    OnRefused.invoke(&sceneObject(), piece);
    return;
  }
  const engine::Ref<Slot> ownRef(own);
  const glm::vec3 back = own->transform().position();
  TweenDeSelectedPiece =
      engine::tween::moveTo(piece.transform(), back, kReleaseMoveDuration).onComplete([self, pieceRef, ownRef] {
        DragManager* m = self.get();
        Piece* p = pieceRef.get();
        if (!m || !p) return;
        // The slot's position is read again at the end, so the piece stands exactly on it even if
        // the slot moved during the flight.
        if (Slot* s = ownRef.get()) p->transform().setPosition(s->transform().position());
        m->startRoutine(m->MoveRoutine(pieceRef, MovementType::Down, false));
        m->OnReturned.invoke(&m->sceneObject(), *p);
      });
  for (const engine::Ref<Piece>& part : trailing)
    if (Piece* p = part.get()) SetBodyPartsEnd(back, *p);
  OnRefused.invoke(&sceneObject(), piece);
}

// Flies one contained piece to the same point, in the same time, as its parent. A flight that is
// killed puts the piece on its end point, so it is never left hanging halfway.
void DragManager::SetBodyPartsEnd(glm::vec3 pos, Piece& piece) {
  const engine::Ref<Piece> ref(piece);
  engine::tween::moveTo(piece.transform(), pos, kReleaseMoveDuration).onKill([ref, pos] {
    if (Piece* p = ref.get()) p->transform().setPosition(pos);
  });
}

// Settles a stack on its slot when the flight completes, by itself or because a new pick-up forced
// it. The order matters: check the slot again, release the old one, merge or occupy, deal the next
// stack, then tell the listeners.
void DragManager::Landing(engine::Ref<Piece> pieceRef, engine::Ref<Slot> slotRef) {
  Piece* piece = pieceRef.get();
  Slot* slot = slotRef.get();
  PICSTACK_FAIL_IF(!piece || !slot, &sceneObject(), "DragManager: a dropped stack or its slot was destroyed before it landed");
  if (Piece* standing = slot->piece.get(); standing && standing != piece && standing->SlotId != piece->SlotId) {
    // Another cell's stack took the slot during the flight: merging would lock pieces into the wrong
    // cell for good, so the stack goes back instead, its pieces with it.
    const std::vector<engine::Ref<Piece>> contained = piece->GetPieces(std::vector<engine::Ref<Piece>>{});
    // Killing these flights first drops the pieces on the slot beside their parent and keeps the
    // old tweens from pulling against the ones FlyBack starts.
    for (const engine::Ref<Piece>& entry : contained)
      if (Piece* p = entry.get()) engine().tweens().killTarget(&p->transform());
    // Such a drop has already had its OnAccepted at the release, so listeners get OnRefused for it
    // as well.
    FlyBack(*piece, contained);
    return;
  }
  // Also covers a stack dropped on the slot it came from: the slot then reads as empty below, and
  // the stack is not compared with itself.
  if (Slot* old = piece->slot.get()) old->piece = nullptr;
  piece->slot = slotRef;
  piece->transform().setPosition(slot->transform().position());
  startRoutine(MoveRoutine(pieceRef, MovementType::Down, false));

  if (Piece* other = slot->piece.get()) {
    // The parent of the higher type takes the other stack in and owns the slot: a 5 dropped on a 3
    // becomes the new parent, while a 3 dropped on a 5 joins the stack standing there.
    if (other->segmentType < piece->segmentType) {
      Absorb(*piece, *other);
      slot->piece = pieceRef;
      // On the board the surviving parent is switched off too, which locks the stack in its cell;
      // on a spawn slot, SlotId -1, it keeps its collider.
      if (slot->SlotId != -1) disableCollider(*piece);
      startRoutine(MoveRoutine(pieceRef, MovementType::Shake, false));
      // Both branches pass the dropped piece, whichever parent survives, because the hint asks
      // which stack was moved.
      TutorialCheck(*this, *piece);
    } else if (other->segmentType > piece->segmentType) {
      Absorb(*other, *piece);
      slot->piece = engine::Ref<Piece>(other);
      if (slot->SlotId != -1) disableCollider(*other);
      startRoutine(MoveRoutine(engine::Ref<Piece>(other), MovementType::Shake, false));
      TutorialCheck(*this, *piece);
    }
    // Dealt after the stack has left its old slot and before OnLanded, so that listeners hear of
    // the landing last.
    Refill(*this);
    OnLanded.invoke(&sceneObject(), *piece, *slot);
    return;
  }

  slot->piece = pieceRef;
  // A board slot locks even a single, unmerged stack; on a spawn slot it neither shakes nor loses
  // its collider.
  if (slot->SlotId != -1) {
    startRoutine(MoveRoutine(pieceRef, MovementType::Shake, false));
    disableCollider(*piece);
  }
  Refill(*this);
  OnLanded.invoke(&sceneObject(), *piece, *slot);
}




}  // namespace tq::vorn::game
