// The level made from the player's picture: built in place of the numbered level, which waits as it
// was left, and resumed at launch as its own saved progress left it.
#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/render/picture_file.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "game/board/DragLevelManager.h"
#include "game/board/SavedLevel.h"
#include "game/flow/GameEvents.h"
#include "game/model/GameModel.h"

namespace tq::vorn::game {

bool DragLevelManager::StartPlayerLevel() {
  if (!_gameModel) {
    engine::log::error("DragLevelManager has no game model; StartPlayerLevel does nothing", &sceneObject());
    return false;
  }
  // What the drag manager does for a level that gives way to another: a demonstration or a hint
  // under way ends, and a held stack is let go.
  Broadcast(EventRestartLevel());
  // Not cleared: a numbered level's saved progress stays and brings the level back as it was left
  // once the picture's level is won. One not yet saved (no stack has landed) is saved now, so that it
  // comes back as the same attempt, not as a new start.
  if (!IsPlayerLevel() && !_pieces.empty()) OnLevelSetAside.invoke(&sceneObject());
  DestroyLevel();
  if (BuildPlayerLevel(false)) return true;
  // A picture's level that was in play gave its own way to the one that failed; the numbered
  // level comes back as it was left.
  _levelSource.reset();
  if (!ResumeSavedLevel()) CreateLevelFor(_gameModel->Level());
  return false;
}

bool DragLevelManager::BuildPlayerLevel(bool resume) {
  if (!_gameModel || !_gameModel->PlayerLevelText()) return false;
  const PlayerLevelDataRead read = _gameModel->ReadPlayerLevel();
  const auto forget = [&](const std::string& why) {
    engine::log::error(fmt::format("{} cannot be played: {}; it is forgotten and the game goes on with level {}",
                                   read.read.file, why, _gameModel->Level()),
                       &sceneObject());
    _gameModel->ClearPlayerLevel();
    engine().userFilesWritten();
    return false;
  };
  if (!read.read.record || !read.level) return forget(read.read.problem);

  LevelPictures pictures;
  pictures.picture = engine::Sprite::fromTexture(engine::Texture::loadDeferred(read.picture));
  const engine::Bitmap filler = PlayerFillerTile(read.level->Filler);
  pictures.filler = engine::Sprite::fromTexture(
      std::make_shared<engine::Texture>("player filler", filler.width, filler.height, filler.rgba));
  const LevelCheck check = Check(*read.read.record, read.read.file, &pictures);
  if (check.problem) return forget(*check.problem);
  if (check.warning) engine::log::warning(*check.warning, &sceneObject());

  LevelSource source{_gameModel->Level(), read.read.file, read.read.digest, true};
  std::optional<SavedLevel> saved;
  if (const std::optional<std::string> text = resume ? _gameModel->PlayerLevelInProgress() : std::nullopt) {
    SavedLevelRead progress = ReadSavedLevel(*text);
    if (!progress.level)
      engine::log::warning(fmt::format("the saved progress of {} cannot be read: {}; the level starts afresh",
                                       read.read.file, progress.problem),
                           &sceneObject());
    else if (progress.level->File != source.file || progress.level->Digest != source.digest)
      engine::log::warning(fmt::format("the saved progress of {} was made on another picture; the level starts "
                                       "afresh",
                                       read.read.file),
                           &sceneObject());
    else
      saved = std::move(progress.level);
    if (!saved) _gameModel->ClearPlayerLevelInProgress();
  }
  _levelSource = std::move(source);
  if (BuildLevel(*read.read.record, pictures, saved ? &*saved : nullptr)) {
    engine::log::info(fmt::format("{} resumed where it was left: {} of {} cells complete", read.read.file,
                                  _complatedPieceCount, _pieceCount),
                      &sceneObject());
    OnLevelResumed.invoke(&sceneObject());
    // Ended between the last cell and Next: the picture's win screen comes back, as a numbered
    // level's does.
    if (IsWon()) ResumeWin();
  } else if (saved) {
    _gameModel->ClearPlayerLevelInProgress();
  }
  return true;
}

}  // namespace tq::vorn::game
