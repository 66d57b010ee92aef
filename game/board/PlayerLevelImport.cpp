/*
 * Turns a given picture file into the player's stored level, through steps that can refuse with a
 * reason. The picture is decoded, made into a level, encoded as JPEG and written to the user
 * folder before the store is changed, so a refusal leaves the level kept there as it was. Building
 * the level on the board is left to the caller, once ok is true.
 */
#include "game/board/PlayerLevelImport.h"

#include <fmt/format.h>

#include "engine/backend/backend.h"
#include "engine/core/app_data.h"
#include "engine/core/digest.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/render/picture_file.h"
#include "game/model/GameModel.h"

namespace tq::vorn::game {

std::string PictureName(const engine::GivenFile& file) {
  constexpr std::size_t kLongest = 32;  // bytes kept of a longer name, ending it
  std::string name = file.name.empty() ? file.path.filename().string() : file.name;
  // The cut form takes up to 35 bytes itself, three dots and 32 of the name, so cutting a name
  // this short would gain nothing.
  if (name.size() <= kLongest + 3) return name;
  // A 40-byte name is kept from byte 8 on, or from slightly later when that byte falls inside a
  // character.
  std::size_t from = name.size() - kLongest;
  // Never inside a character: UTF-8 continuation bytes are 10xxxxxx.
  while (from < name.size() && (static_cast<unsigned char>(name[from]) & 0xC0) == 0x80) ++from;
  return "..." + name.substr(from);
}

PictureImport ImportPlayerPicture(engine::Engine& engine, GameModel& model, const engine::GivenFile& file,
                                  std::optional<PlayerBoardSize> board) {
  PictureImport result;
  const std::string name = PictureName(file);
  // Leaves ok at its default of false, so returning this ends the import with the reason both
  // logged and handed back.
  const auto refuse = [&](const std::string& why) {
    result.message = fmt::format("'{}' cannot be played: {}", name, why);
    engine::log::warning(result.message);
    return result;
  };
  if (file.path.empty()) return refuse(file.problem.empty() ? "it could not be read" : file.problem);
  if (model.UserPath().empty()) return refuse("the game has no user folder to keep it in");

  const engine::PictureRead read = engine::readPicture(file.path);
  if (!read.picture) return refuse(read.problem);
  PlayerLevelMaking making = MakePlayerLevel(*read.picture, name, board);
  if (!making.made) return refuse(making.problem);
  MadePlayerLevel& made = *making.made;

  const std::string bytes = engine::encodeJpeg(made.picture);
  if (bytes.empty()) return refuse("its board picture could not be encoded");
  // Taken from the encoded bytes, not the player's file. The file name uses what follows the
  // colon; without a colon, npos + 1 wraps to 0 and the whole digest is used.
  const std::string digest = engine::digestOf(bytes);
  // Named after its bytes: the level in play keeps its own picture until the new level is kept.
  made.level.Picture = fmt::format("{}/Picture-{}.jpg", GameModel::PlayerLevelFolder, digest.substr(digest.find(':') + 1));
  made.level.PictureDigest = digest;
  if (auto problem = engine::AppData::writeFileDurably(model.UserPath() / made.level.Picture, bytes))
    return refuse("it cannot be kept: " + *problem);
  // Reached only after the new picture is written, so a failed write does not cost the player the
  // level kept before.
  model.ClearPlayerLevel(made.level.Picture);
  model.PlayerLevelText(made.level.ToText());
  engine.userFilesWritten();
  // The made picture measures two cells more each way than the size logged: one 12 cells high is
  // reported as 10.
  engine::log::info(fmt::format("'{}' becomes a level of {} x {} cells with {} stacks to place", name,
                                made.picture.height / PlayerLevel::PixelsPerCell - 2,
                                made.picture.width / PlayerLevel::PixelsPerCell - 2, made.level.LevelData.size()));
  result.ok = true;
  return result;
}

}  // namespace tq::vorn::game
