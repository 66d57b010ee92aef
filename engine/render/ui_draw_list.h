#pragma once
// What the renderer draws for the UI, built without GL: screen-space quads in draw order (back to
// front), grouped in commands that share one texture. The UI toolkit fills it; a frame carries it.
//
// Positions are screen pixels with the origin at the bottom left and y up (the same space as pointer
// events). A uv of (0, 0) is the first pixel of Texture::pixels() (its top-left corner) and v grows
// downwards. A null texture means a plain white texture: the quad shows its colour alone.
// Colours are straight (not premultiplied) alpha; the renderer blends src-alpha, one-minus-src-alpha.

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/render/texture.h"

namespace engine {

struct UiVertex {
  glm::vec2 position{0.0f};
  glm::vec2 uv{0.0f};
};

// Corners in the order bottom-left, bottom-right, top-right, top-left of the element's own rectangle
// (after rotation they are wherever the transform puts them).
struct UiQuad {
  std::array<UiVertex, 4> corners{};
  Color color;
};

struct UiDrawCommand {
  std::shared_ptr<Texture> texture;  // null: plain white
  std::size_t firstQuad = 0;
  std::size_t quadCount = 0;
  const void* graphic = nullptr;  // the UI element the quads belong to (only compared, never read)
};

struct UiDrawList {
  std::vector<UiQuad> quads;
  std::vector<UiDrawCommand> commands;

  void clear() {
    quads.clear();
    commands.clear();
  }
  // Appends a quad, joining the last command when it is of the same element and texture.
  void add(const void* graphic, const std::shared_ptr<Texture>& texture, const UiQuad& quad) {
    if (commands.empty() || commands.back().graphic != graphic || commands.back().texture != texture)
      commands.push_back({texture, quads.size(), 0, graphic});
    quads.push_back(quad);
    ++commands.back().quadCount;
  }
};

}  // namespace engine
