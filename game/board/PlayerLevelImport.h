#pragma once
// Turning a picture the player gave the game into the level to play next: the file read and
// decoded within the limits of outside pictures (engine/render/picture_file.h), the level made
// (PlayerLevel), its board picture written into the user folder and the level kept in the store, so
// that the board builds it (DragLevelManager::StartPlayerLevel) and a later start finds it again.
// Nothing is kept of a picture that cannot be played, and the level in play is left as it is.

#include <optional>
#include <string>

#include "game/model/PlayerLevel.h"

namespace engine {
class Engine;
struct GivenFile;
}  // namespace engine

namespace tq::vorn::game {

class GameModel;

struct PictureImport {
  bool ok = false;
  // For the player when it failed: the picture by its name, and why
  // ("'notes.txt' cannot be played: it is not a PNG or JPEG picture").
  std::string message;
};

// The name a picture is told by: its given name (else its file's), a long one cut to its last
// characters ("...20240612_183011.jpg"), so that a message stays readable on a phone.
std::string PictureName(const engine::GivenFile& file);

PictureImport ImportPlayerPicture(engine::Engine& engine, GameModel& model, const engine::GivenFile& file,
                                  std::optional<PlayerBoardSize> board = std::nullopt);

}  // namespace tq::vorn::game
