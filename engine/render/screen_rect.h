#pragma once
// ScreenRect: a rectangle of whole pixels, from the bottom left (as GL's viewport and scissor count
// them), and where on screen a draw can touch: the rectangle its box projects to, a pixel wider on
// every side (the rasteriser and the scissor round differently at an edge).

#include <glm/glm.hpp>

namespace engine {

class Mesh;
struct InstanceData;

struct ScreenRect {
  glm::ivec2 low{0};   // the first pixel in
  glm::ivec2 high{0};  // one past the last pixel in

  static ScreenRect whole(glm::ivec2 screen) { return {{0, 0}, screen}; }
  bool empty() const { return high.x <= low.x || high.y <= low.y; }
  glm::ivec2 size() const { return empty() ? glm::ivec2(0) : high - low; }
  // Grows to take `other` in too.
  void add(const ScreenRect& other);
  bool overlaps(const ScreenRect& other) const;
  // The part inside `other`.
  ScreenRect clippedTo(const ScreenRect& other) const;
  bool operator==(const ScreenRect&) const = default;
};

// Where a box of the model's local space (corners `low` and `high`) shows on a screen of that many
// pixels; the whole screen when part of it lies behind the camera, nothing when it is all off screen.
ScreenRect projectBox(const glm::mat4& viewProjection, glm::ivec2 screen, const glm::mat4& model, glm::vec3 low,
                      glm::vec3 high);
// Where one instance of a mesh shows: its bounds, and for an instanced form (the rings) as far out
// as the instance's form parameters place its vertices.
ScreenRect projectInstance(const glm::mat4& viewProjection, glm::ivec2 screen, const Mesh& mesh,
                           const InstanceData& instance);
// Where a ground shadow (RenderFrame::shadows) shows: its square on the ground.
ScreenRect projectShadow(const glm::mat4& viewProjection, glm::ivec2 screen, const InstanceData& shadow);

}  // namespace engine
