#include "game/board/LevelSaver.h"

#include "engine/core/check.h"
#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "game/board/DragLevelManager.h"
#include "game/board/LevelCapture.h"
#include "game/board/LevelRestore.h"
#include "game/board/SavedLevel.h"
#include "game/drag/DragManager.h"
#include "game/model/GameModel.h"

namespace tq::vorn::game {

void LevelSaver::onStart() {
  DragLevelManager* board = _board.get();
  DragManager* drag = _dragManager.get();
  PICSTACK_FAIL_IF(!board || !drag, &sceneObject(),
                   "LevelSaver needs _board and _dragManager set in the scene; the level in progress is not saved");
  const engine::Ref<LevelSaver> self(this);
  drag->OnLanded.add([self](Piece&, Slot&) {
    if (LevelSaver* saver = self.get()) saver->Save();
  });
  // A win is kept the moment it happens: the won board stays saved until the next level is stored.
  board->OnLevelWon.add([self] {
    if (LevelSaver* saver = self.get()) saver->Save();
  });
  // A failed level is played again from its deal.
  board->OnLevelFailed.add([self] {
    if (LevelSaver* saver = self.get()) saver->Clear();
  });
  board->OnLevelCleared.add([self] {
    if (LevelSaver* saver = self.get()) saver->Clear();
  });
  if (LevelRestore* restore = _restore.get())
    restore->OnLevelSetAside.add([self] {
      if (LevelSaver* saver = self.get()) saver->Save();
    });

  // Every landing is saved already; this catches what a landing's save missed, and the engine then
  // makes the store safe from a power cut. A level still as it was dealt needs no save: it is dealt
  // the same again.
  background_ = engine().onEnterBackground().add([self] {
    LevelSaver* saver = self.get();
    const DragLevelManager* b = saver ? saver->_board.get() : nullptr;
    if (b && b->_gameModel && (b->IsPlayerLevel() ? b->_gameModel->PlayerLevelInProgress() : b->_gameModel->LevelInProgress()))
      saver->Save();
  });
}

void LevelSaver::onDestroy() { engine().onEnterBackground().remove(background_); }

void LevelSaver::Save() {
  const DragLevelManager* board = _board.get();
  if (!board || !board->_gameModel) return;
  const std::optional<SavedLevel> saved = CaptureLevel(*board);
  if (!saved) return;
  if (board->IsPlayerLevel()) board->_gameModel->PlayerLevelInProgress(saved->ToText());
  else board->_gameModel->LevelInProgress(saved->ToText());
}

void LevelSaver::Clear() {
  const DragLevelManager* board = _board.get();
  if (!board || !board->_gameModel) return;
  if (board->IsPlayerLevel()) board->_gameModel->ClearPlayerLevelInProgress();
  else board->_gameModel->ClearLevelInProgress();
}

}  // namespace tq::vorn::game
