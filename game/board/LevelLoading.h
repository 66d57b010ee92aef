#pragma once
// Reading a level for the board: the record of a level number as the game model reads it from its
// file, checked against the board it will be built on (its pictures, their size in cells, and whether
// every cell can be completed). A record that cannot be used is logged against the board with its file
// and the reason; one that is playable but most likely a slip of its author, with a warning.

#include <memory>
#include <optional>
#include <string>

#include "game/model/WrapperLevelData.h"

namespace engine {
class Sprite;
}

namespace tq::vorn::game {

class DragLevelManager;

// The picture a level shows, and the filler cubes' picture around it.
struct LevelPictures {
  std::shared_ptr<engine::Sprite> picture;
  std::shared_ptr<engine::Sprite> filler;
};

// Where the level in play comes from: the level number, what names its file ("LevelDatas/..." or
// "your picture 'NAME'") and the digest of its bytes; `player` for the level made from the player's
// picture, kept in the store.
struct LevelSource {
  int level = 0;
  std::string file;
  std::string digest;
  bool player = false;
};

// A level read for building: its record (nothing when it cannot be built) and its source.
struct LoadedLevel {
  std::optional<WrapperLevelData> record;
  LevelSource source;
};

struct LevelCheck {
  std::optional<std::string> problem;  // the first reason the record cannot be built or won here
  std::optional<std::string> warning;  // what is playable but most likely a slip of the author
};

// Checks a record against the pictures it shows: `pictures` for the player's level, else those of its
// Type in the board's _sprites and _dummysprites.
LevelCheck CheckLevel(const DragLevelManager& board, const WrapperLevelData& wld, const std::string& fileName,
                      const LevelPictures* pictures = nullptr);
// The pictures of a record's Type; check it first.
LevelPictures PicturesOf(const DragLevelManager& board, const WrapperLevelData& wld);
// The record of a level number, or nothing (logged with its file and why) when it is missing, cannot
// be built or cannot be won; a record with too many pieces for a cell is logged as a warning.
LoadedLevel LoadLevelData(const DragLevelManager& board, int level);

}  // namespace tq::vorn::game
