/*
 * Finds the pixel rectangle a draw can touch and combines such rectangles. projectInstance and
 * projectShadow each pick a local box for one draw, and projectBox takes its eight corners to the
 * screen. A rectangle without width or height counts as empty, which is how a miss is reported.
 */
#include "engine/render/screen_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/render/mesh.h"
#include "engine/render/render_frame.h"

namespace engine {

void ScreenRect::add(const ScreenRect& other) {
  if (other.empty()) return;
  // Taking the minimum with an empty rectangle at the origin would stretch the result to pixel (0,
  // 0).
  if (empty()) {
    *this = other;
    return;
  }
  low = glm::min(low, other.low);
  high = glm::max(high, other.high);
}

bool ScreenRect::overlaps(const ScreenRect& other) const { return !clippedTo(other).empty(); }

// Rectangles that do not meet give a high at or below low, which empty() catches; overlaps relies
// on it.
ScreenRect ScreenRect::clippedTo(const ScreenRect& other) const {
  return {glm::max(low, other.low), glm::min(high, other.high)};
}

ScreenRect projectBox(const glm::mat4& viewProjection, glm::ivec2 screen, const glm::mat4& model, glm::vec3 low,
                      glm::vec3 high) {
  const glm::mat4 toClip = viewProjection * model;
  // Starts inside out, so a box wholly past an edge stays inverted or flat after the clamp and
  // returns empty.
  glm::vec2 from(1.0f), to(-1.0f);
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec3 p((corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y, (corner & 4) ? high.z : low.z);
    const glm::vec4 clip = toClip * glm::vec4(p, 1.0f);
    // Behind a perspective camera a corner has no place on screen; take the whole screen then.
    if (clip.w <= 1e-6f) return ScreenRect::whole(screen);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    from = glm::min(from, ndc);
    to = glm::max(to, ndc);
  }
  from = glm::max(from, glm::vec2(-1.0f));
  to = glm::min(to, glm::vec2(1.0f));
  if (from.x >= to.x || from.y >= to.y) return {};
  const glm::vec2 size(screen);
  // On a 100 pixel width, -0.5 to 0.5 becomes 25 to 75, then 24 to 76 with the margin.
  return {glm::max(glm::ivec2(glm::floor((from * 0.5f + 0.5f) * size)) - 1, glm::ivec2(0)),
          glm::min(glm::ivec2(glm::ceil((to * 0.5f + 0.5f) * size)) + 1, screen)};
}

ScreenRect projectInstance(const glm::mat4& viewProjection, glm::ivec2 screen, const Mesh& mesh,
                           const InstanceData& instance) {
  glm::vec3 low = mesh.boundsMin(), high = mesh.boundsMax();
  if (const float reach = mesh.shapeReach(); reach > 0.0f) {
    // The larger parameter sets the reach on both x and z; the height stays the mesh's own.
    const float out = reach * std::max(std::abs(instance.params.x), std::abs(instance.params.y));
    low -= glm::vec3(out, 0.0f, out);
    high += glm::vec3(out, 0.0f, out);
  }
  return projectBox(viewProjection, screen, instance.model, low, high);
}

ScreenRect projectShadow(const glm::mat4& viewProjection, glm::ivec2 screen, const InstanceData& shadow) {
  return projectBox(viewProjection, screen, shadow.model, glm::vec3(0.0f), glm::vec3(1.0f, 0.0f, 1.0f));
}

}  // namespace engine
