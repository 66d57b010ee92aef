#pragma once
// WrapperLevelData: one level file. Every inner list is a stack: segment types of the parent piece
// and its contained pieces, then the target cell index (its sign is ignored).

#include <vector>

#include <nlohmann/json.hpp>

#include "framework/io/FileSystem.h"

namespace tq::vorn::game {

struct WrapperLevelData {
  int Type = 0;  // the level's picture: index into the board's pictures
  std::vector<std::vector<int>> FullSlots;  // stacks that start in place on their cell
  std::vector<std::vector<int>> LevelData;  // stacks the player places, in dealing order
};

// A key that is absent leaves its field as a new record has it (no stacks in its list, Type 0), the
// way the reader maps keys to fields; a file whose keys give no stacks at all is refused by the
// board's checks.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(WrapperLevelData, Type, FullSlots, LevelData)

}  // namespace tq::vorn::game

// Every number of a level record is a whole number: a picture index, segment types, target cells.
template <>
struct tq::vorn::framework::io::JsonNumberFields<tq::vorn::game::WrapperLevelData> {
  static const std::vector<JsonField>& Of() {
    static const std::vector<JsonField> fields{
        {"Type", JsonNumbers::Whole}, {"FullSlots", JsonNumbers::Whole}, {"LevelData", JsonNumbers::Whole}};
    return fields;
  }
};
