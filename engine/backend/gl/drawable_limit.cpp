/*
 * One function turns the context's limits into a maximum per side, and the other scales a size
 * down to fit such a maximum, keeping its shape up to rounding.
 */
#include "engine/backend/gl/drawable_limit.h"

#include <algorithm>

#include "engine/backend/backend.h"

namespace engine::gl {

glm::ivec2 largestDrawable(const Api& gl) {
  GLint renderbuffer = 0;
  GLint viewport[2] = {0, 0};
  gl.getIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
  gl.getIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
  // A context that answers nothing is taken at the least every ES 3.0 context supports.
  constexpr GLint kLeast = 2048;
  const GLint side = std::min(renderbuffer > 0 ? renderbuffer : kLeast, GLint{kLargestDrawableSide});
  return {std::min(side, viewport[0] > 0 ? viewport[0] : kLeast), std::min(side, viewport[1] > 0 ? viewport[1] : kLeast)};
}

glm::ivec2 fitDrawable(glm::ivec2 size, glm::ivec2 largest) {
  size = glm::max(size, glm::ivec2(1));
  largest = glm::max(largest, glm::ivec2(1));
  if (size.x <= largest.x && size.y <= largest.y) return size;
  // The tighter side sets one scale for both: 16384x4096 within 8192x8192 gives 0.5, so 8192x2048.
  const double scale = std::min(static_cast<double>(largest.x) / size.x, static_cast<double>(largest.y) / size.y);
  const glm::ivec2 fitted(static_cast<int>(size.x * scale), static_cast<int>(size.y * scale));
  // Truncation can take a thin side to 0 (1 pixel at scale 0.4), and the clamp lifts it back to 1.
  return glm::clamp(fitted, glm::ivec2(1), largest);
}

}  // namespace engine::gl
