#include "game/board/LevelRestore.h"

#include <functional>
#include <utility>

#include <fmt/format.h>

#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/render/picture_file.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "game/board/LevelCapture.h"
#include "game/board/SavedLevel.h"
#include "game/board/Slot.h"
#include "game/flow/GameEvents.h"
#include "game/model/GameModel.h"

namespace tq::vorn::game {

namespace {

// Places the stacks on the board just built as `saved` left them, when it fits; `resumed` then says
// so. One that does not fit is dropped with a warning, and the board deals the level afresh.
std::function<bool()> Arrangement(DragLevelManager& board, const WrapperLevelData& wld, const SavedLevel& saved,
                                  std::function<void()> resumed) {
  return [&board, &wld, &saved, resumed = std::move(resumed)] {
    if (const std::optional<std::string> problem = SavedLevelProblem(board, wld, saved)) {
      engine::log::warning(fmt::format("the saved level in progress does not fit the board of {}: {}; it is "
                                       "dropped and the level starts afresh",
                                       saved.File, *problem),
                           &board.sceneObject());
      return false;
    }
    ArrangeSavedLevel(board, saved);
    resumed();
    return true;
  };
}

}  // namespace

void LevelRestore::onStart() {
  DragLevelManager* board = _board.get();
  PICSTACK_FAIL_IF(!board, &sceneObject(), "LevelRestore has no _board; set it in the scene (no level is picked up "
                   "where it was left)");
  PICSTACK_REPORT_IF(!board->_pieces.empty(), &sceneObject(),
                     "LevelRestore started after the board built its first level, which is not picked up where it "
                     "was left; create it before the board's object is activated");
  const engine::Ref<LevelRestore> self(this);
  board->OnLevelWanted.add([self](DragLevelManager::LevelWanted& wanted) {
    if (LevelRestore* restore = self.get()) restore->Build(wanted);
  });
}

void LevelRestore::Build(DragLevelManager::LevelWanted& wanted) {
  using Moment = DragLevelManager::LevelWanted::Moment;
  switch (wanted.moment) {
    case Moment::Start:
      wanted.built = BuildPlayerLevel(true) || ResumeSavedLevel();
      break;
    case Moment::AfterPlayerLevel:
      // The player's level is done with: the level put aside for it comes back as it was left.
      if (DragLevelManager* board = _board.get(); board && board->_gameModel) {
        board->_gameModel->ClearPlayerLevel();
        engine().userFilesWritten();
      }
      wanted.built = ResumeSavedLevel();
      break;
    case Moment::ReplayPlayerLevel:
      wanted.built = BuildPlayerLevel(false) || ResumeSavedLevel();
      break;
  }
}

bool LevelRestore::ResumeSavedLevel() {
  DragLevelManager* board = _board.get();
  if (!board || !board->_gameModel) return false;
  GameModel& model = *board->_gameModel;
  const std::optional<std::string> text = model.LevelInProgress();
  if (!text) return false;
  const int level = model.Level();
  const auto drop = [&](const std::string& why) {
    engine::log::warning(
        fmt::format("the saved level in progress {}; it is dropped and level {} starts afresh", why, level),
        &board->sceneObject());
    model.ClearLevelInProgress();
    return false;
  };
  SavedLevelRead read = ReadSavedLevel(*text);
  if (!read.level) return drop("cannot be read: " + read.problem);
  const SavedLevel& saved = *read.level;
  if (saved.Level != level) {
    // The won level the player went on from: the game was ended after the next level was stored and
    // before the win was let go of.
    if (saved.IsWon() && saved.Level == level - 1) {
      engine::log::info(fmt::format("level {} was won and left for level {}; its saved board is let go of", saved.Level,
                                    level),
                        &board->sceneObject());
      model.ClearLevelInProgress();
      return false;
    }
    return drop(fmt::format("is of level {}, not of the stored level {}", saved.Level, level));
  }
  LoadedLevel loaded = LoadLevelData(*board, level);
  // The level's file was read for the saved level: the level is dealt from that read, not a second one.
  const auto dropAndDeal = [&](const std::string& why) {
    drop(why);
    board->CreateLevelFor(level, &loaded);
    return true;
  };
  if (!loaded.record) return dropAndDeal(fmt::format("is of {}, which no longer gives a level", saved.File));
  if (loaded.source.file != saved.File || loaded.source.digest != saved.Digest)
    return dropAndDeal(fmt::format("was played on another {} than the data folder holds now", saved.File));

  const WrapperLevelData& record = *loaded.record;
  const auto resumed = [board, level] {
    int toPlace = static_cast<int>(board->_parentPieces.size());
    for (const engine::Ref<Slot>& spawn : board->_SpawnSlots)
      if (spawn && spawn->piece) ++toPlace;
    engine::log::info(fmt::format("level {} resumed where it was left: {} of {} cells complete, {} stacks to place",
                                  level, board->_complatedPieceCount, board->_pieceCount, toPlace),
                      &board->sceneObject());
  };
  if (!board->BuildLevel(record, PicturesOf(*board, record), std::move(loaded.source),
                         Arrangement(*board, record, saved, resumed))) {
    model.ClearLevelInProgress();
    return true;
  }
  if (board->IsWon()) board->ResumeWin();
  return true;
}

bool LevelRestore::StartPlayerLevel() {
  DragLevelManager* board = _board.get();
  PICSTACK_FAIL_IF_V(!board, false, &sceneObject(), "LevelRestore has no _board; set it in the scene");
  PICSTACK_FAIL_IF_V(!board->_gameModel, false, &board->sceneObject(),
                     "DragLevelManager has no game model; StartPlayerLevel does nothing");
  // What the drag manager does for a level that gives way to another: a demonstration or a hint
  // under way ends, and a held stack is let go.
  board->Broadcast(EventRestartLevel());
  // Not cleared: a numbered level's saved progress stays and brings the level back as it was left
  // once the picture's level is won. One not yet saved (no stack has landed) is saved now, so that it
  // comes back as the same attempt, not as a new start.
  if (!board->IsPlayerLevel() && !board->_pieces.empty()) OnLevelSetAside.invoke(&sceneObject());
  board->DestroyLevel();
  if (BuildPlayerLevel(false)) return true;
  // A picture's level that was in play gave its own way to the one that failed; the numbered
  // level comes back as it was left.
  if (!ResumeSavedLevel()) board->CreateLevelFor(board->_gameModel->Level());
  return false;
}

bool LevelRestore::BuildPlayerLevel(bool resume) {
  DragLevelManager* board = _board.get();
  if (!board || !board->_gameModel || !board->_gameModel->PlayerLevelText()) return false;
  GameModel& model = *board->_gameModel;
  const PlayerLevelDataRead read = model.ReadPlayerLevel();
  const auto forget = [&](const std::string& why) {
    engine::log::error(fmt::format("{} cannot be played: {}; it is forgotten and the game goes on with level {}",
                                   read.read.file, why, model.Level()),
                       &board->sceneObject());
    model.ClearPlayerLevel();
    engine().userFilesWritten();
    return false;
  };
  if (!read.read.record || !read.level) return forget(read.read.problem);

  LevelPictures pictures;
  pictures.picture = engine::Sprite::fromTexture(engine::Texture::loadDeferred(read.picture));
  const engine::Bitmap filler = PlayerFillerTile(read.level->Filler);
  pictures.filler = engine::Sprite::fromTexture(
      std::make_shared<engine::Texture>("player filler", filler.width, filler.height, filler.rgba));
  const LevelCheck check = CheckLevel(*board, *read.read.record, read.read.file, &pictures);
  if (check.problem) return forget(*check.problem);
  if (check.warning) engine::log::warning(*check.warning, &board->sceneObject());

  LevelSource source{model.Level(), read.read.file, read.read.digest, true};
  std::optional<SavedLevel> saved;
  if (const std::optional<std::string> text = resume ? model.PlayerLevelInProgress() : std::nullopt) {
    SavedLevelRead progress = ReadSavedLevel(*text);
    if (!progress.level)
      engine::log::warning(fmt::format("the saved progress of {} cannot be read: {}; the level starts afresh",
                                       read.read.file, progress.problem),
                           &board->sceneObject());
    else if (progress.level->File != source.file || progress.level->Digest != source.digest)
      engine::log::warning(fmt::format("the saved progress of {} was made on another picture; the level starts "
                                       "afresh",
                                       read.read.file),
                           &board->sceneObject());
    else
      saved = std::move(progress.level);
    if (!saved) model.ClearPlayerLevelInProgress();
  }
  const WrapperLevelData& record = *read.read.record;
  const std::string file = read.read.file;
  const auto resumed = [board, file] {
    engine::log::info(fmt::format("{} resumed where it was left: {} of {} cells complete", file,
                                  board->_complatedPieceCount, board->_pieceCount),
                      &board->sceneObject());
  };
  const bool arranged =
      board->BuildLevel(record, pictures, std::move(source), saved ? Arrangement(*board, record, *saved, resumed) : nullptr);
  if (!arranged && saved) model.ClearPlayerLevelInProgress();
  // Won and ended before going on: it picks up on its win screen, as a numbered level does.
  if (arranged && board->IsWon()) board->ResumeWin();
  return true;
}

}  // namespace tq::vorn::game
