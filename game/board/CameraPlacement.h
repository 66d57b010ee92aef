#pragma once
// The framing of a board by its size: where the camera goes when the camera file has no entry for the
// board, and what the level generator writes into that file. Plain math on glm only, so the generator
// compiles it without the game.

#include <glm/glm.hpp>

namespace tq::vorn::game {

// Where the camera goes for a board of that size (border ring included): looking down at 60 degrees,
// the board and spawn row framed on a portrait screen below the top bar.
struct CameraPlacement {
  glm::vec3 position{0.0f};
  glm::vec3 rotation{0.0f};  // Euler degrees x, y, z
  float orthographicSize = 5.0f;
};
CameraPlacement DefaultCameraPlacement(int rows, int columns);

// The screen every placement is made for: a 9:16 portrait screen, on which the board and the spawn
// row fill its width and the band of its height from kPlacementBandBottom to kPlacementBandTop (under
// the top bar, above the hints). Other screens fit the same framing to their own shape.
constexpr float kPlacementAspect = 9.0f / 16.0f;
constexpr float kPlacementBandBottom = 0.15f;
constexpr float kPlacementBandTop = 0.88f;

}  // namespace tq::vorn::game
