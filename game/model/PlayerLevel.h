#pragma once
// PlayerLevel: a level made from a picture the player gave the game (a photo picked in the page, a
// file dropped on the window, --picture). The picture is cut to the board's shape around its
// centre and scaled to 128 pixels a cell, border ring included, like the shipped pictures, so the
// board is built from it by the same rules; its stacks are dealt by LevelLayout like the shipped
// levels', and the level is kept until it is won: the record in the store, the board's picture in
// the user folder.
//
// The store keeps it as one JSON text, whose level keys are those of a level file and are read by
// the same reader:
//   {"Version": 1, "Name": "IMG_1234.jpg", "Picture": "PlayerLevel/Picture-0123abcd....jpg",
//    "PictureDigest": "fnv1a64:...", "Filler": [0.8, 0.7, 0.6],
//    "Type": 0, "FullSlots": [[...], ...], "LevelData": [[...], ...]}

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/picture_file.h"
#include "framework/io/FileSystem.h"
#include "game/model/WrapperLevelData.h"

namespace tq::vorn::game {

// The interior cells of a player's board: 3 to 9 a side, 12 to 63 in all (from 3 x 4 to 7 x 9, the
// sizes of the shipped levels, either way up).
struct PlayerBoardSize {
  int Rows = 0;
  int Columns = 0;
};

struct PlayerLevel {
  static constexpr int CurrentVersion = 1;
  static constexpr int MinSide = 3;
  static constexpr int MaxSide = 9;
  static constexpr int MinCells = 12;
  static constexpr int MaxCells = 63;
  static constexpr int PixelsPerCell = 128;

  int Version = CurrentVersion;
  std::string Name;           // the picture's name as the player knows it
  std::string Picture;        // the board's picture, relative to the user folder
  std::string PictureDigest;  // of that file's bytes
  std::vector<float> Filler;  // the colour (r, g, b in 0..1) the ground around the board is painted in
  int Type = 0;
  std::vector<std::vector<int>> FullSlots;
  std::vector<std::vector<int>> LevelData;

  std::string ToText() const;
  // The level record, as a level file would give it.
  WrapperLevelData Record() const;
};

struct PlayerLevelRead {
  std::optional<PlayerLevel> level;
  std::string problem;  // when there is none: why
};
PlayerLevelRead ReadPlayerLevel(std::string_view text);

// Why a board cannot be given to a picture, or nothing when it can.
std::optional<std::string> PlayerBoardProblem(PlayerBoardSize board);
// The board that suits a picture of that shape: the one of about 30 cells (the middle of the
// shipped levels) whose shape, border ring included, is nearest to the picture's, so that little of
// the picture is cut away.
PlayerBoardSize DefaultPlayerBoard(int pictureWidth, int pictureHeight);

// A level made from a picture: its record (Picture and PictureDigest left for the one who keeps it)
// and the board's picture, (columns + 2) x (rows + 2) cells of PixelsPerCell.
struct MadePlayerLevel {
  PlayerLevel level;
  engine::Bitmap picture;
};
struct PlayerLevelMaking {
  std::optional<MadePlayerLevel> made;
  std::string problem;
};
// Makes the level of a decoded picture on that board, or on the default one; the same picture and
// board always give the same level.
PlayerLevelMaking MakePlayerLevel(const engine::DecodedPicture& picture, std::string name,
                                  std::optional<PlayerBoardSize> board = std::nullopt);

// A filler tile for the ground around a player's board, 128 x 128 and seamless, in that colour.
engine::Bitmap PlayerFillerTile(const std::vector<float>& colour);

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(PlayerLevel, Version, Name, Picture, PictureDigest, Filler, Type, FullSlots,
                                   LevelData)

}  // namespace tq::vorn::game

template <>
struct tq::vorn::framework::io::JsonNumberFields<tq::vorn::game::PlayerLevel> {
  static const std::vector<JsonField>& Of() {
    static const std::vector<JsonField> fields{{"Version", JsonNumbers::Whole},
                                               {"Filler", JsonNumbers::Decimal},
                                               {"Type", JsonNumbers::Whole},
                                               {"FullSlots", JsonNumbers::Whole},
                                               {"LevelData", JsonNumbers::Whole}};
    return fields;
  }
};
