/*
 * Either lets a frame at rest pass, leaving renderMs at its previous value, or draws, counts and
 * times it.
 */
#include "engine/backend/gl/window_frame.h"

#include <chrono>
#include <string>

namespace engine::gl {

bool drawWindowFrame(GlRenderer& renderer, const RenderFrame& frame, glm::ivec2 size, RenderStats& stats,
                     const WindowFrameRequest& request, std::shared_ptr<Texture>* pixels) {
  if (frame.atRest && !request.capture && !request.redraw) {
    renderer.rest(frame);
    ++stats.framesAtRest;
    return false;
  }
  const auto begin = std::chrono::steady_clock::now();
  renderer.draw(frame, size, stats, request.whole);
  ++stats.frames;
  // The count has already gone up, so a capture drawn at count 0 is named "frame 1"; its readback
  // falls inside the measured time.
  if (request.capture && pixels)
    *pixels = std::make_shared<Texture>("frame " + std::to_string(stats.frames), size.x, size.y, renderer.readPixels(size));
  stats.renderMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
  return true;
}

}  // namespace engine::gl
