#pragma once
// What the GL renderer's two source files share: gl_renderer.cpp draws, gl_device_objects.cpp makes
// and deletes the GL objects it draws with.

#include <cstddef>

#include "engine/backend/gl/gl_shaders.h"
#include "engine/render/render_frame.h"

namespace engine::gl::detail {

constexpr int kUiFloatsPerVertex = 9;

inline const void* byteOffset(std::size_t offset) { return reinterpret_cast<const void*>(offset); }

// The smallest program variant that holds this many textures.
inline int slotsFor(std::size_t textures) {
  for (int slots : kSlotVariants)
    if (textures <= static_cast<std::size_t>(slots)) return slots;
  return kMaxBatchTextures;
}

}  // namespace engine::gl::detail
