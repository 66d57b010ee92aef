#include <algorithm>
#include <cmath>

#include "game/board/CameraPlacement.h"

namespace tq::vorn::game {

CameraPlacement DefaultCameraPlacement(int rows, int columns) {
  // The same framing the level generator writes into the camera file: looking down at 60 degrees,
  // the board and the spawn row fit the width of a 9:16 portrait screen and the band between the
  // top bar and the lower fifth of the screen.
  constexpr float kPitch = 60.0f;
  constexpr float kAspect = kPlacementAspect;
  constexpr float kBandTop = kPlacementBandTop, kBandBottom = kPlacementBandBottom;
  const float pitch = kPitch * 3.14159265f / 180.0f;
  const glm::vec3 forward{0.0f, -std::sin(pitch), std::cos(pitch)};
  const glm::vec3 up{0.0f, std::cos(pitch), std::sin(pitch)};

  const float depth = up.z * static_cast<float>(rows + 1) + 0.6f;
  const float sizeForWidth = (static_cast<float>(columns) * 0.5f + 0.3f) / kAspect;
  const float sizeForHeight = depth / (2.0f * (kBandTop - kBandBottom));
  const float size = std::max(sizeForWidth, sizeForHeight);
  const glm::vec3 centre{static_cast<float>(columns) * 0.5f, 0.0f, (static_cast<float>(rows) - 1.0f) * 0.5f};
  const float lift = ((kBandTop + kBandBottom) - 1.0f) * size;

  CameraPlacement placement;
  placement.position = centre - forward * 20.0f - up * lift;
  placement.rotation = {kPitch, 0.0f, 0.0f};
  placement.orthographicSize = size;
  return placement;
}

}  // namespace tq::vorn::game
