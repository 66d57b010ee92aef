#pragma once
// A small scene that exercises the whole render pipeline the way the game's board will: board slots,
// border and filler cubes showing a generated picture, spawn slots, ring stacks, a neon plane,
// particles, a sprite and a bit of UI, seen through the board's tilted orthographic camera.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/camera/camera.h"
#include "engine/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"

namespace render_testing {

struct DemoOptions {
  int columns = 5;  // board size, border ring included
  int rows = 6;
  bool topDown = false;  // the camera looks straight down (for pixel checks) instead of tilting 60 degrees
  bool ui = true;
  bool effects = true;  // the neon plane and the particles
};

struct DemoScene {
  int columns = 0;
  int rows = 0;
  std::shared_ptr<engine::Texture> picture;
  std::shared_ptr<engine::Texture> filler;
  std::shared_ptr<engine::Material> slotMaterial;  // shared by every board slot
  engine::Camera* camera = nullptr;
  std::vector<engine::MeshRenderer*> boardSlots;
  engine::SpriteRenderer* hand = nullptr;  // over the middle of cell (columns - 2, rows - 3)
  // The cell whose stack stands on a spawn slot instead of its own cell, and that spawn slot's corner.
  glm::ivec2 travellingCell{0};
  glm::vec3 travellingAt{0.0f};
  // A complete stack of nine on its own cell.
  glm::ivec2 completeCell{0};
  // An empty interior cell.
  glm::ivec2 emptyCell{0};
};

// The colour of a cell's disc in the generated picture (cells are (column, row)).
engine::Color discColor(glm::ivec2 cell, int columns);
// The filler picture's colour at the centre of each of its tiles.
engine::Color fillerCentreColor();
engine::Color slotTint();

DemoScene buildDemoScene(engine::Engine& engine, const DemoOptions& options = {});

}  // namespace render_testing
