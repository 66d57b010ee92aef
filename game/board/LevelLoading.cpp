/*
 * Turns a level number into a record that the given board can build, or into an empty record with
 * the reason logged. LoadLevelData has the game model read the file, then hands the record to
 * CheckLevel, which only reports and leaves the logging to its caller. The checks run in a fixed
 * order because each relies on the one before: the Type must index the picture lists before a
 * picture is looked up, and the picture must have pixels before its size gives the board's cells.
 */
#include "game/board/LevelLoading.h"

#include <utility>

#include <fmt/format.h>

#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "game/board/DragLevelManager.h"
#include "game/model/GameModel.h"
#include "game/model/LevelDataValidation.h"

namespace tq::vorn::game {

namespace {

// Why a picture of the board cannot show a level, or nothing when it can.
std::optional<std::string> PictureProblem(const std::vector<std::shared_ptr<engine::Sprite>>& pictures,
                                          const char* listName, int type, const std::string& fileName) {
  // Indexes without a range check, so ValidateType must have accepted the type for this same list.
  const std::shared_ptr<engine::Sprite>& sprite = pictures[static_cast<std::size_t>(type)];
  if (!sprite) return fmt::format("{}: {}[{}] of the board has no picture; set it in the scene", fileName, listName, type);
  if (!sprite->texture())
    return fmt::format("{}: {}[{}] of the board, '{}', has no pixels: its file could not be loaded (the error that "
                       "names it says why)",
                       fileName, listName, type, sprite->name());
  return std::nullopt;
}

}  // namespace

// Both lists are indexed unchecked, so the record must have passed CheckLevel without pictures of
// its own. The result shares ownership of the two sprites.
LevelPictures PicturesOf(const DragLevelManager& board, const WrapperLevelData& wld) {
  return {board._sprites[static_cast<std::size_t>(wld.Type)], board._dummysprites[static_cast<std::size_t>(wld.Type)]};
}

LevelCheck CheckLevel(const DragLevelManager& board, const WrapperLevelData& wld, const std::string& fileName,
                      const LevelPictures* pictures) {
  LevelCheck check;
  if (pictures) {
    for (const auto& [sprite, what] : {std::pair{pictures->picture.get(), "picture"}, std::pair{pictures->filler.get(), "filler picture"}})
      if (!sprite || !sprite->texture()) {
        check.problem = fmt::format("{}: its {} has no pixels (the error that names it says why)", fileName, what);
        return check;
      }
  } else {
    if (auto problem = LevelDataValidation::ValidateType(wld, fileName, static_cast<int>(board._sprites.size()))) {
      check.problem = *problem + " in the board's _sprites";
      return check;
    }
    // The two lists may differ in length: with five _sprites and four _dummysprites, Type 4 has a
    // picture but no filler.
    if (auto problem = LevelDataValidation::ValidateType(wld, fileName, static_cast<int>(board._dummysprites.size()))) {
      check.problem = *problem + " in the board's _dummysprites";
      return check;
    }
    check.problem = PictureProblem(board._sprites, "_sprites", wld.Type, fileName);
    if (!check.problem) check.problem = PictureProblem(board._dummysprites, "_dummysprites", wld.Type, fileName);
    if (check.problem) return check;
  }
  // Only the main picture sets the board's size; the filler's size plays no part.
  const engine::PixelRect& rect =
      (pictures ? pictures->picture : board._sprites[static_cast<std::size_t>(wld.Type)])->rect();
  const LevelBoardSize size = LevelDataValidation::BoardSizeOf(rect.width, rect.height, board._matResoultion);
  check.problem = LevelDataValidation::Validate(wld, fileName, size);
  if (check.problem) return check;
  LevelDataValidation::CellLoads loads = LevelDataValidation::CheckCellLoads(wld, fileName, size);
  // With _buildUnwinnableLevels set, a cell load problem no longer refuses the record, while the
  // warning is passed on either way.
  if (!board._buildUnwinnableLevels) check.problem = std::move(loads.problem);
  check.warning = std::move(loads.warning);
  return check;
}

LoadedLevel LoadLevelData(const DragLevelManager& board, int level) {
  LoadedLevel loaded;
  PICSTACK_FAIL_IF_V(!board._gameModel, loaded, &board.sceneObject(),
                     "DragLevelManager has no game model: the game manager must InjectModel before the first frame");
  LevelDataRead read = board._gameModel->ReadLevelData(level);
  // Filled in before the record is looked at, so a failed load still tells its caller which file
  // and digest were read.
  loaded.source = {level, read.file, read.digest};
  if (!read.record) {
    engine::log::error(fmt::format("{} (level {}) gives no level: {}", read.file, level, read.problem),
                       &board.sceneObject());
    return loaded;
  }
  const LevelCheck check = CheckLevel(board, *read.record, read.file);
  if (check.problem) {
    engine::log::error(fmt::format("{} (level {}); the record is skipped", *check.problem, level), &board.sceneObject());
    return loaded;
  }
  if (check.warning) engine::log::warning(*check.warning, &board.sceneObject());
  // The record is handed over only here, so a caller can take an empty record as the sign of any
  // failure above.
  loaded.record = std::move(read.record);
  return loaded;
}

}  // namespace tq::vorn::game
