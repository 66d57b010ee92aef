// Playing and replacing a level: events, completion, the check that a level can still be won, clearing
// and the next level. The drop rule is LookSlots.cpp.
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/camera/virtual_camera.h"
#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/input/finger_selectable.h"
#include "engine/scene/scene_object.h"
#include "engine/sdk/analytics.h"
#include "engine/tween/tween_runner.h"
#include "engine/tween/tweens.h"
#include "game/board/DragLevelManager.h"
#include "game/board/Piece.h"
#include "game/board/Slot.h"
#include "game/drag/OrganizingDragTranslateAlong.h"
#include "game/flow/GameEvents.h"
#include "game/model/GameModel.h"
#include "game/model/LevelDataValidation.h"

namespace tq::vorn::game {

using framework::core::BaseEventArgs;

// Has to be called before onStart, which reads the stored Level through _gameModel and builds
// nothing without it.
void DragLevelManager::InjectModel(std::shared_ptr<GameModel> gameModel) { _gameModel = std::move(gameModel); }

void DragLevelManager::onStart() {
  BaseManager::onStart();
  PICSTACK_FAIL_IF(!_gameModel, &sceneObject(),
                   "DragLevelManager has no game model before its first frame: the game manager must InjectModel it; "
                   "no level is built");
  BuildWantedLevel(LevelWanted::Moment::Start);
}

void DragLevelManager::BuildWantedLevel(LevelWanted::Moment moment) {
  LevelWanted wanted{moment};
  OnLevelWanted.invoke(&sceneObject(), wanted);
  if (!wanted.built) CreateLevelFor(_gameModel->Level());
}

void DragLevelManager::Receive(const BaseEventArgs& baseEventArgs) {
  if (dynamic_cast<const EventRestartLevel*>(&baseEventArgs)) {
    RestartLevel();
  } else if (const auto* complete = dynamic_cast<const EventPieceComplete*>(&baseEventArgs)) {
    PieceComplete(*complete);
  } else if (dynamic_cast<const EventNextLevel*>(&baseEventArgs)) {
    NextLevel();
  } else if (dynamic_cast<const EventRetryLevel*>(&baseEventArgs)) {
    RetryLevel();
  }
}

engine::Ref<Slot> DragLevelManager::SlotOfId(int slotId) const {
  // A board slot carries row x columns + column of the whole grid; _slots leaves out the border ring.
  if (_columns <= 0 || slotId < 0) return nullptr;
  // With 7 columns, slotId 16 gives row 16 / 7 - 1 = 1 and column 16 % 7 - 1 = 1. The border cell
  // 7 gives column -1 and is turned away below.
  const int row = slotId / _columns - 1;
  const int column = slotId % _columns - 1;
  if (row < 0 || column < 0 || static_cast<std::size_t>(row) >= _slots.size() ||
      static_cast<std::size_t>(column) >= _slots[static_cast<std::size_t>(row)].size())
    return nullptr;
  const engine::Ref<Slot>& slot = _slots[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
  // Ids on the right or bottom border reach entries that stay empty, so the entry is tested before
  // its SlotId is read.
  return slot && slot->SlotId == slotId ? slot : nullptr;
}

void DragLevelManager::PieceComplete(const EventPieceComplete& pc) {
  ++_complatedPieceCount;
  engine::VirtualCamera* camera = _virtualCamera.get();
  if (!PICSTACK_REPORT_IF(!camera, &sceneObject(), "DragLevelManager has no _virtualCamera to shake; set it in the scene"))
    engine::tween::shakePosition(camera->sceneObject().transform(), 0.5f, glm::vec3(0.0f, 0.05f, 0.0f), 10, 30.0f,
                                 false, true)
        .setDelay(pc.shakeTime);
  engine::log::info(fmt::format("tamamlanan parça sayısı {} gereken parça sayısı {}", _complatedPieceCount, _pieceCount),
                    &sceneObject());
  if (_complatedPieceCount < _pieceCount) return;

  Broadcast(EventEndAnimation());
  // The win is kept (the won board saved) before it is reported: the two go to different files, and
  // a game ended between them starts again on this win, which then reports what the log is missing
  // (ResumeWin, from LevelRestore). Reported first, a kill would replay the won level and report it
  // twice.
  OnLevelWon.invoke(&sceneObject());
  if (_gameModel) engine().analytics().addProgressionEvent(engine::ProgressionStatus::Complete, ProgressionId());
  CloseBySelectable();
  Broadcast(EventLevelComplete());
  BroadcastUpward(EventLevelComplete());
}

void DragLevelManager::ResumeWin() {
  if (_gameModel) {
    const std::string id = ProgressionId();
    // Ended between keeping the win and reporting it: the log's latest word on the level is its start.
    if (engine().analytics().latestStatusOf(id) != engine::ProgressionStatus::Complete)
      engine().analytics().addProgressionEvent(engine::ProgressionStatus::Complete, id);
  }
  CloseBySelectable();
  Broadcast(EventLevelComplete(true));
  BroadcastUpward(EventLevelComplete(true));
}

void DragLevelManager::CloseBySelectable() {
  for (const engine::Ref<Piece>& pieceRef : _pieces) {
    Piece* piece = pieceRef.get();
    if (!piece) continue;
    if (auto* selectable = piece->_selectableByFinger.get()) selectable->setEnabled(false);
    if (auto* follower = piece->_dragTranslateAlong.get()) follower->setEnabled(false);
  }
}

void DragLevelManager::CheckLevelCanBeWon() {
  // Test boards of a few stacks are never meant to be won.
  if (_failed || _buildUnwinnableLevels || _pieces.empty()) return;
  if (_pieceCount > 0 && _complatedPieceCount >= _pieceCount) return;
  struct Cell {
    int onCell = 0;
    bool complete = false;
    std::vector<int> free;  // sizes of the stacks of this cell still to place
  };
  std::map<int, Cell> cells;
  const auto sizeOf = [](const Piece& parent) {
    int size = 1;
    for (const engine::Ref<Piece>& contained : parent.ContainPiece)
      if (contained) ++size;
    return size;
  };
  for (const auto& row : _slots)
    for (const engine::Ref<Slot>& slotRef : row) {
      const Slot* slot = slotRef.get();
      if (!slot) continue;
      Cell& cell = cells[slot->SlotId];
      const Piece* parent = slot->piece.get();
      if (!parent) continue;
      cell.onCell = sizeOf(*parent);
      // A spare stack dropped on a complete one may have become its parent: the cell stays complete.
      cell.complete = parent->IsComplated;
      for (const engine::Ref<Piece>& contained : parent->ContainPiece)
        cell.complete = cell.complete || (contained && contained->IsComplated);
    }
  const auto addFree = [&](const Piece* parent) {
    if (!parent) return;
    if (const auto found = cells.find(parent->SlotId); found != cells.end()) found->second.free.push_back(sizeOf(*parent));
  };
  for (const engine::Ref<Slot>& spawn : _SpawnSlots)
    if (const Slot* slot = spawn.get()) addFree(slot->piece.get());
  for (const engine::Ref<Piece>& waiting : _parentPieces) addFree(waiting.get());

  for (const auto& [slotId, cell] : cells) {
    if (cell.complete || LevelDataValidation::CanMakeNine(cell.onCell, cell.free)) continue;
    std::string sizes;
    for (const int size : cell.free) sizes += fmt::format("{}{}", sizes.empty() ? "" : ", ", size);
    engine::log::info(fmt::format("level {} can no longer be won: board slot {} holds {} pieces, and its stacks still "
                                  "to place ({}) make nine with them in no choice; the level has failed",
                                  _gameModel ? _gameModel->Level() : 0, slotId, cell.onCell,
                                  sizes.empty() ? "none" : sizes),
                      &sceneObject());
    _failed = true;
    CloseBySelectable();
    OnLevelFailed.invoke(&sceneObject());
    BroadcastUpward(EventLevelFailed());
    return;
  }
}

void DragLevelManager::ClearLevel() {
  DestroyLevel();
  OnLevelCleared.invoke(&sceneObject());
}

void DragLevelManager::DestroyLevel() {
  // Every tween of the game, without completing: pop-ins put their pieces back and free their pivots,
  // neon planes go without particles or sound.
  engine().tweens().killAll(false);
  for (const engine::Ref<Piece>& piece : _pieces)
    if (piece) piece->sceneObject().destroy();
  _pieces.clear();
  for (const auto& row : _slots)
    for (const engine::Ref<Slot>& slot : row)
      if (slot) slot->sceneObject().destroy();
  for (const engine::Ref<Slot>& slot : _SpawnSlots)
    if (slot) slot->sceneObject().destroy();
  for (const engine::Ref<engine::SceneObject>& object : _defaultCubes)
    if (object) object->destroy();
  _defaultCubes.clear();
}

void DragLevelManager::NextLevel() {
  PICSTACK_FAIL_IF(!_gameModel, &sceneObject(), "DragLevelManager has no game model; NextLevel does nothing");
  if (IsPlayerLevel()) {
    // The player's level is done with: the level put aside for it comes back as it was left.
    ClearLevel();
    _levelSource.reset();
    BuildWantedLevel(LevelWanted::Moment::AfterPlayerLevel);
    return;
  }
  DestroyLevel();
  _gameModel->Tutorial(1);
  const int level = _gameModel->Level();
  if (level == std::numeric_limits<int>::max()) {
    engine::log::error(fmt::format("Level {} is the highest level number; it is played again", level),
                       &sceneObject());
  } else {
    _gameModel->Level(level + 1);
  }
  // Only now, with the next level stored, is the won one let go of: a game ended in between starts
  // on the next level or on that win, never on the won level dealt afresh.
  OnLevelCleared.invoke(&sceneObject());
  CreateLevelFor(_gameModel->Level());
}

void DragLevelManager::RetryLevel() {
  PICSTACK_FAIL_IF(!_gameModel, &sceneObject(), "DragLevelManager has no game model; RetryLevel does nothing");
  const bool playerLevel = IsPlayerLevel();
  ClearLevel();
  if (playerLevel)
    BuildWantedLevel(LevelWanted::Moment::ReplayPlayerLevel);
  else
    CreateLevelFor(_gameModel->Level());
}

void DragLevelManager::RestartLevel() {
  PICSTACK_FAIL_IF(!_gameModel, &sceneObject(), "DragLevelManager has no game model; RestartLevel does nothing");
  const bool playerLevel = IsPlayerLevel();
  ClearLevel();
  if (playerLevel)
    BuildWantedLevel(LevelWanted::Moment::ReplayPlayerLevel);
  else
    CreateLevelFor(_gameModel->Level());
}

}  // namespace tq::vorn::game
