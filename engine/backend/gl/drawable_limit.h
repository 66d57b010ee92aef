#pragma once
// The largest drawing buffer a GL context takes: its renderbuffers' and viewport's limits, and the
// engine's own (kLargestDrawableSide). A window asked for beyond it is made smaller, of the same
// shape: drivers fail (or crash) when they are made to allocate a buffer beyond what they can draw.

#include <glm/glm.hpp>

#include "engine/backend/gl/gl_api.h"

namespace engine::gl {

// The context's limits, one per side, and at most kLargestDrawableSide; the context must be current.
glm::ivec2 largestDrawable(const Api& gl);

// `size` when it fits within `largest`; else the largest size of the same shape that does (at least
// one pixel a side).
glm::ivec2 fitDrawable(glm::ivec2 size, glm::ivec2 largest);

}  // namespace engine::gl
