#pragma once
// What every window layer does with a finished frame: draws it onto the window with the shared
// renderer, counts it and times it in the stats, and reads it back when a capture was asked for; or,
// when it shows nothing new and nothing asks for it, draws nothing (the window keeps its picture).

#include <memory>

#include <glm/glm.hpp>

#include "engine/backend/gl/gl_renderer.h"
#include "engine/render/render_frame.h"
#include "engine/render/render_stats.h"
#include "engine/render/texture.h"

namespace engine::gl {

struct WindowFrameRequest {
  bool capture = false;  // read the frame back (it is drawn, at rest or not)
  bool redraw = false;   // draw it at rest too: the window lost its picture, or every frame is timed
  bool whole = false;    // draw it whole, not over its still layer
};

// True when the frame was drawn: the window has a new picture to present. `pixels` gets the frame's
// pixels (rows from the top) when it was captured.
bool drawWindowFrame(GlRenderer& renderer, const RenderFrame& frame, glm::ivec2 size, RenderStats& stats,
                     const WindowFrameRequest& request, std::shared_ptr<Texture>* pixels = nullptr);

}  // namespace engine::gl
