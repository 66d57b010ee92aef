// DragManager's movements: lifting, lowering and bouncing a stack's model holders, the holder tween
// with its haptic pulse, stopping a stack, and the level-end wave.

#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/haptics/haptics.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween_runner.h"
#include "engine/tween/tweens.h"
#include "game/board/DragLevelManager.h"
#include "game/board/Piece.h"
#include "game/board/Slot.h"
#include "game/drag/DragManager.h"
#include "game/drag/OrganizingDragTranslateAlong.h"
#include "game/flow/GameEvents.h"
#include "game/model/GameModel.h"

namespace tq::vorn::game {

namespace {

// Holders closer to rest than this are not lowered by a tween.
constexpr float kHolderSettled = 0.2f;
// Seconds between two pieces of a stack in the end wave, and between two diagonals.
constexpr float kWavePieceStep = 0.05f;
constexpr float kWaveDiagonalStep = 0.2f;

using PieceList = std::vector<engine::Ref<Piece>>;

// The parent piece followed by its contained pieces, in the order they were added.
PieceList stackOf(Piece& piece) {
  // The parent goes to index 0 by hand because GetPieces supplies the contained pieces only. An
  // entry's piece may be gone by the time it is used, so callers test each Ref.
  PieceList list = piece.GetPieces(PieceList{});
  list.insert(list.begin(), engine::Ref<Piece>(piece));
  return list;
}

// Every piece is made from one template, and every move of a stack asks each of its pieces: a piece
// template without a holder or a follower is told once, then counted.
engine::SceneObject* holderOf(Piece& piece) {
  engine::SceneObject* holder = piece._piecesParent.get();
  PICSTACK_REPORT_IF_ONCE(!holder, &piece.sceneObject(),
                          "Piece has no _piecesParent holder to move; set it in the piece template");
  return holder;
}

void setMoving(Piece& piece, bool moving) {
  OrganizingDragTranslateAlong* follower = piece._dragTranslateAlong.get();
  if (!PICSTACK_REPORT_IF_ONCE(!follower, &piece.sceneObject(), "Piece has no OrganizingDragTranslateAlong"))
    follower->isMoving = moving;
}

// The haptic pulse of every holder tween's end, while the stored Haptic is 1.
void HapticPulse(const DragManager& drag) {
  const GameModel* model = drag.gameModel().get();
  if (model && model->Haptic() == 1) drag.engine().haptics().play(engine::HapticPreset::Success);
}

}  // namespace

engine::Routine DragManager::MoveRoutine(engine::Ref<Piece> piece, MovementType movementType, bool reverse) {
  Piece* routinePiece = piece.get();
  // A coroutine returns with co_return: the check reports, the routine ends.
  if (PICSTACK_REPORT_IF(!routinePiece, &sceneObject(), "DragManager.MoveRoutine: the piece to move was destroyed"))
    co_return;
  PieceList list = stackOf(*routinePiece);
  const glm::vec3 lifted(0.0f, _moveUpDistance, 0.0f);
  const glm::vec3 rest(0.0f);

  switch (movementType) {
    case MovementType::None:
      break;
    case MovementType::Up: {
      int a = 0;
      for (const engine::Ref<Piece>& entry : list) {
        Piece* p = entry.get();
        engine::SceneObject* holder = p ? holderOf(*p) : nullptr;
        if (!holder) continue;
        // The threshold is the duration less 0.2, as the lift has always measured it.
        if (glm::length(holder->transform().localPosition()) < _moveUpDownDuration - 0.2f) {
          Tweenmove(entry, lifted, _moveUpDownDuration, _moveUpDownEase,
                    (_moveUpDownDuration / 5.0f) * static_cast<float>(a));
          ++a;
        } else {
          holder->transform().setLocalPosition(lifted);
        }
      }
      setMoving(*routinePiece, true);
      break;
    }
    case MovementType::Down: {
      std::reverse(list.begin(), list.end());
      int a = 0;
      for (const engine::Ref<Piece>& entry : list) {
        Piece* p = entry.get();
        engine::SceneObject* holder = p ? holderOf(*p) : nullptr;
        if (!holder) continue;
        if (glm::length(holder->transform().localPosition()) > kHolderSettled) {
          Tweenmove(entry, rest, _moveUpDownDuration, _moveUpDownEase,
                    (_moveUpDownDuration / 5.0f) * static_cast<float>(a));
          ++a;
        } else {
          holder->transform().setLocalPosition(rest);
        }
      }
      setMoving(*routinePiece, false);
      break;
    }
    case MovementType::Shake: {
      if (reverse) std::reverse(list.begin(), list.end());
      const std::size_t n = list.size();
      const float h = _moveShakeDuration * 0.5f;
      const glm::vec3 up(0.0f, _moveShakeDistance, 0.0f);
      for (std::size_t i = 0; i < n; ++i) {
        if (Piece* p = list[i].get()) p->isUp = false;
        Tweenmove(list[i], up, _moveShakeDuration, _moveShakeEase, h * static_cast<float>(i + 1));
        if (i >= 1) Tweenmove(list[i - 1], rest, _moveShakeDuration, _moveShakeEase, h * static_cast<float>(i + 2));
      }
      Tweenmove(list[n - 1], rest, _moveShakeDuration, _moveShakeEase, h * static_cast<float>(n + 2));

      Slot* slot = routinePiece->slot.get();
      if (PICSTACK_REPORT_IF(!slot, &routinePiece->sceneObject(),
                             "DragManager.MoveRoutine: the bounced stack stands on no slot, so no completion test and "
                             "no neon plane"))
        break;
      bool isEnd = false;
      if (!routinePiece->IsComplated && n == 9 && slot->SlotId != -1) {
        routinePiece->IsComplated = true;
        isEnd = true;
        const float count = static_cast<float>(n);
        Broadcast(EventPieceComplete(_moveNeoPlaneDuration * count + _moveShakeDuration * count * 0.5f));
      }
      slot->CreateNeonPlane(list, _moveNeoPlaneDuration, reverse, audioSource, pop1Sound, pop2Sound, _gameModel,
                            _moveShakeDuration * static_cast<float>(n) * 0.5f, isEnd);
      break;
    }
  }
  co_await engine::WaitSeconds{0.0f};
}

void DragManager::Tweenmove(engine::Ref<Piece> piece, glm::vec3 positon, float time, engine::Ease ease, float delay) {
  Piece* p = piece.get();
  if (!p) return;
  engine::SceneObject* holder = holderOf(*p);
  if (!holder) return;
  const engine::Ref<DragManager> self(this);
  p->Tween(engine::tween::localMoveTo(holder->transform(), positon, time)
               .setSnapping(false)
               .setEase(ease)
               .onKill([self] {
                 if (const DragManager* m = self.get()) HapticPulse(*m);
               })
               .setDelay(delay));
}


void DragManager::TweenKill(Piece& piece) {
  engine::TweenRunner& tweens = engine().tweens();
  for (const engine::Ref<Piece>& entry : stackOf(piece)) {
    Piece* p = entry.get();
    if (!p) continue;
    tweens.killTarget(&p->transform());
    // Killing by target reaches both the rise and the fall that a bounce queues on one holder, not
    // just the tween the piece remembers. Each holder tween killed here also runs its haptic
    // callback.
    if (const void* holder = p->Tween().target()) tweens.killTarget(holder);
    if (const Slot* slot = p->slot.get()) tweens.killId(slot->NeonPlaneTweenId());
  }
}

void DragManager::EndAnim() {
  DragLevelManager* board = dragLevelManager.get();
  PICSTACK_FAIL_IF(!board, &sceneObject(), "DragManager has no dragLevelManager for the end wave; set it in the scene");
  // One diagonal after the other, from the far corner of the first three interior rows and columns.
  using Cell = std::pair<std::size_t, std::size_t>;
  const std::array<std::vector<Cell>, 5> groups{{
      {{2, 2}},
      {{2, 1}, {1, 2}},
      {{2, 0}, {1, 1}, {0, 2}},
      {{1, 0}, {0, 1}},
      {{0, 0}},
  }};
  bool reportedShortBoard = false;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const float delay = static_cast<float>(g) * kWaveDiagonalStep;
    for (const auto& [r, c] : groups[g]) {
      if (r >= board->_slots.size() || c >= board->_slots[r].size()) {
        if (!reportedShortBoard)
          engine::log::error(
              "DragManager.EndAnim: the board's slot table is smaller than 3 x 3; the missing cells "
              "do not bounce",
              &sceneObject());
        reportedShortBoard = true;
        continue;
      }
      Slot* slot = board->_slots[r][c].get();
      if (!slot) continue;
      Piece* standing = slot->piece.get();
      if (!PICSTACK_REPORT_IF(!standing, &slot->sceneObject(), "DragManager.EndAnim: a board slot of the wave holds no stack"))
        PlayTween(*standing, delay);
    }
  }
}

void DragManager::PlayTween(Piece& piece, float delay) {
  PieceList list;
  for (const engine::Ref<Piece>& entry : stackOf(piece)) {
    if (!PICSTACK_REPORT_IF(!entry, &piece.sceneObject(),
                            "DragManager.EndAnim: a piece of a stack was destroyed; it does not bounce"))
      list.push_back(entry);
  }
  // Largest segment first; equal types end in reverse stack order, as a stable sort then a reversal gives.
  std::stable_sort(list.begin(), list.end(), [](const engine::Ref<Piece>& a, const engine::Ref<Piece>& b) {
    return a->segmentType < b->segmentType;
  });
  std::reverse(list.begin(), list.end());

  const std::size_t n = list.size();
  const glm::vec3 up(0.0f, _moveShakeDistance, 0.0f);
  const glm::vec3 rest(0.0f);
  for (std::size_t i = 0; i < n; ++i) {
    const float t = delay + kWavePieceStep * static_cast<float>(i + 1);
    Tweenmove(list[i], up, _moveShakeDuration, _moveShakeEase, t);
    if (i >= 1) Tweenmove(list[i - 1], rest, _moveShakeDuration, _moveShakeEase, t);
  }
  Tweenmove(list[n - 1], rest, _moveShakeDuration, _moveShakeEase, delay + kWavePieceStep * static_cast<float>(n + 1));
}

}  // namespace tq::vorn::game
