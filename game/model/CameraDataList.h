#pragma once
// CameraDataList: the camera file, one placement per board size.

#include <vector>

#include <nlohmann/json.hpp>

#include "game/model/CameraData.h"

namespace tq::vorn::game {

struct CameraDataList {
  std::vector<CameraData> CameraDatas;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(CameraDataList, CameraDatas)

}  // namespace tq::vorn::game
