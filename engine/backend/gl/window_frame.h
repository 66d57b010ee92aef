#pragma once
// What every window layer does with a finished frame: draws it onto the window with the shared
// renderer, counts it and times it in the stats, and reads it back when a capture was asked for.

#include <memory>

#include <glm/glm.hpp>

#include "engine/backend/gl/gl_renderer.h"
#include "engine/render/render_frame.h"
#include "engine/render/render_stats.h"
#include "engine/render/texture.h"

namespace engine::gl {

// The frame's pixels when `capture` is set (rows from the top), else null.
std::shared_ptr<Texture> drawWindowFrame(GlRenderer& renderer, const RenderFrame& frame, glm::ivec2 size,
                                         RenderStats& stats, bool capture);

}  // namespace engine::gl
