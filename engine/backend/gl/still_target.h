#pragma once
// StillTarget: the still layer's pictures, each the window's size: the layer as drawn (its colour and
// depth, the UI included when the layer holds it), and two copies of its colour taken on the way:
// before its ground shadows were laid over the picture (their strength kept in alpha), and before its
// UI was drawn. A frame drawn over the layer starts as a copy of the first and takes the others back
// where what moves needs the picture without them: under moving shadows, which darken with the
// layer's own as one, and under UI that must stay on top of what moves.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/backend/gl/gl_api.h"
#include "engine/backend/gl/render_target.h"
#include "engine/render/render_frame.h"

namespace engine::gl {

class StillTarget {
 public:
  explicit StillTarget(const Api& gl) : layer_(gl), beforeShadows_(gl), beforeUi_(gl) {}

  // Makes (or keeps) the three at this size; false, with none kept, when the GPU cannot.
  bool ensure(glm::ivec2 size);
  void release();

  // Whether the layer holds the frame's still scene, and its still UI too, at this size.
  bool holdsScene(const RenderFrame& frame, glm::ivec2 size) const { return holdsScene(frame.stillScene, size); }
  bool holdsScene(std::uint64_t scene, glm::ivec2 size) const { return scene_ != 0 && scene_ == scene && size == size_; }
  bool holdsUi(const RenderFrame& frame) const { return ui_ == frame.stillUi; }
  std::uint64_t ui() const { return ui_; }
  // What the layer holds from now on (0, 0: nothing to trust).
  void holds(std::uint64_t scene, std::uint64_t ui, glm::ivec2 size) {
    scene_ = scene;
    ui_ = ui;
    size_ = size;
  }

  GLuint layer() const { return layer_.framebuffer(); }
  GLuint beforeShadows() const { return beforeShadows_.framebuffer(); }
  GLuint beforeUi() const { return beforeUi_.framebuffer(); }

 private:
  RenderTarget layer_;
  RenderTarget beforeShadows_;
  RenderTarget beforeUi_;
  std::uint64_t scene_ = 0;
  std::uint64_t ui_ = 0;
  glm::ivec2 size_{0, 0};
};

}  // namespace engine::gl
