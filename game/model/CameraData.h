#pragma once
// CameraData: the camera placement for one board size (rows and columns include the border).

#include <vector>

#include <nlohmann/json.hpp>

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
