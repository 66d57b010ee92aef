/*
 * Draws one frame and times it on the CPU's clock. The reading back of a capture falls inside the
 * timed span, so captured frames report a longer renderMs. The capture's name carries the count
 * including this frame.
 */
#include "engine/backend/gl/window_frame.h"

#include <chrono>
#include <string>

namespace engine::gl {

std::shared_ptr<Texture> drawWindowFrame(GlRenderer& renderer, const RenderFrame& frame, glm::ivec2 size,
                                         RenderStats& stats, bool capture) {
  const auto begin = std::chrono::steady_clock::now();
  renderer.draw(frame, size, stats);
  ++stats.frames;
  std::shared_ptr<Texture> pixels;
  if (capture) pixels = std::make_shared<Texture>("frame " + std::to_string(stats.frames), size.x, size.y, renderer.readPixels(size));
  stats.renderMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
  return pixels;
}

}  // namespace engine::gl
