#pragma once
// What the last frame cost the renderer, for tests and benchmarks.

#include <cstdint>

namespace engine {

struct RenderStats {
  int drawCalls = 0;
  // Drawn renderers, particles included (ground shadows are not counted).
  std::int64_t triangles = 0;
  std::int64_t instances = 0;
  int textureUploads = 0;  // textures put on the GPU during the frame
  int samples = 0;         // samples per pixel the scene was drawn with (0: one, no multisampling)
  double renderMs = 0.0;  // CPU time of the last render: issuing the draws of the finished frame
  double frameMs = 0.0;   // wall time between the starts of the last two frames
  std::int64_t frames = 0;  // frames drawn
  // Frames that showed nothing new and were not drawn (the picture on screen stayed).
  std::int64_t framesAtRest = 0;
  // How the last drawn frame was drawn: whole, over the still layer, over the layer drawn again
  // where it changed, or over one made for it.
  enum class Still { Whole, OverLayer, OverChangedLayer, OverNewLayer };
  Still still = Still::Whole;
};

}  // namespace engine
