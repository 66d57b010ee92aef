/*
 * Backs a framebuffer with renderbuffers, keeping it while size, samples and depth choice all
 * match and rebuilding it from nothing otherwise. Releasing zeroes the names, so it can be
 * repeated, and the next ensure starts afresh.
 */
#include "engine/backend/gl/render_target.h"

namespace engine::gl {

bool RenderTarget::ensure(glm::ivec2 size, int samples, bool depth) {
  if (framebuffer_ && size == size_ && samples == samples_ && depth == depth_) return true;
  release();
  gl_.genFramebuffers(1, &framebuffer_);
  gl_.genRenderbuffers(1, &colour_);
  gl_.bindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  gl_.bindRenderbuffer(GL_RENDERBUFFER, colour_);
  gl_.renderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
  gl_.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  if (depth) {
    gl_.genRenderbuffers(1, &depthBuffer_);
    gl_.bindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    gl_.renderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
    gl_.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
  }
  const bool complete = gl_.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  gl_.bindFramebuffer(GL_FRAMEBUFFER, 0);
  gl_.bindRenderbuffer(GL_RENDERBUFFER, 0);
  // Storage that cannot be allocated raises a GL error, so both checks must pass before the new
  // size is recorded.
  if (!complete || gl_.getError() != GL_NO_ERROR) {
    release();
    return false;
  }
  size_ = size;
  samples_ = samples;
  depth_ = depth;
  return true;
}

void RenderTarget::release() {
  if (framebuffer_) gl_.deleteFramebuffers(1, &framebuffer_);
  if (colour_) gl_.deleteRenderbuffers(1, &colour_);
  if (depthBuffer_) gl_.deleteRenderbuffers(1, &depthBuffer_);
  framebuffer_ = colour_ = depthBuffer_ = 0;
  size_ = {0, 0};
  samples_ = 0;
}

void RenderTarget::discard(bool colourToo) const {
  // The entry point can be null, as desktop GL before 4.3 lacks it; the contents are then simply
  // kept.
  if (!framebuffer_ || !gl_.invalidateFramebuffer) return;
  const GLenum attachments[2] = {GL_DEPTH_ATTACHMENT, GL_COLOR_ATTACHMENT0};
  // Depth comes first so one pointer and a count fit each case: depth with colourToo gives 2 from
  // the start, colour alone gives 1 from the second entry.
  const GLenum* first = depthBuffer_ ? attachments : attachments + 1;
  const GLsizei count = (depthBuffer_ ? 1 : 0) + (colourToo ? 1 : 0);
  if (count == 0) return;
  // This binding stays in place afterwards, so later drawing must bind its own framebuffer.
  gl_.bindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  gl_.invalidateFramebuffer(GL_FRAMEBUFFER, count, first);
}

}  // namespace engine::gl
