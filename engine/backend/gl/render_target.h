#pragma once
// RenderTarget: a framebuffer of the renderer's own, RGBA8 colour and 24-bit depth (or colour alone),
// single-sampled or multisampled. Made on first use and remade when the window's size or the sample
// count changes.

#include <glm/glm.hpp>

#include "engine/backend/gl/gl_api.h"

namespace engine::gl {

class RenderTarget {
 public:
  explicit RenderTarget(const Api& gl) : gl_(gl) {}
  ~RenderTarget() { release(); }
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // Makes (or keeps) the target at this size with this many samples (0: one), with a depth buffer or
  // without; false, with nothing made, when the GPU cannot. Leaves framebuffer 0 bound.
  bool ensure(glm::ivec2 size, int samples, bool depth = true);
  void release();

  GLuint framebuffer() const { return framebuffer_; }
  // Tells the GPU that the target's contents need not be kept (a tiled GPU then never writes them
  // out to memory); the depth only, or the colour as well.
  void discard(bool colourToo) const;

 private:
  const Api& gl_;
  GLuint framebuffer_ = 0, colour_ = 0, depthBuffer_ = 0;
  glm::ivec2 size_{0, 0};
  int samples_ = 0;
  bool depth_ = true;
};

}  // namespace engine::gl
