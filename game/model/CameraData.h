#pragma once
// CameraData: the camera placement for one board size (rows and columns include the border).

#include <vector>

#include <nlohmann/json.hpp>

#include "framework/io/FileSystem.h"

namespace tq::vorn::game {

struct CameraData {
  int RowCount = 0;
  int ColumnCount = 0;
  float OSize = 0.0f;             // orthographic lens size
  std::vector<float> Position;    // x, y, z in world units
  std::vector<float> Rotation;    // Euler angles x, y, z in degrees
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(CameraData, RowCount, ColumnCount, OSize, Position, Rotation)

}  // namespace tq::vorn::game

// The board size is counted in whole cells; the lens and the placement take any float.
template <>
struct tq::vorn::framework::io::JsonNumberFields<tq::vorn::game::CameraData> {
  static const std::vector<JsonField>& Of() {
    static const std::vector<JsonField> fields{{"RowCount", JsonNumbers::Whole},
                                               {"ColumnCount", JsonNumbers::Whole},
                                               {"OSize", JsonNumbers::Decimal},
                                               {"Position", JsonNumbers::Decimal},
                                               {"Rotation", JsonNumbers::Decimal}};
    return fields;
  }
};
