#pragma once
// Renderers: every renderer that is enabled and active, so a frame's draw list walks them directly
// instead of searching the whole scene for them every frame; and the textures to have on the GPU
// before anything draws them.

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class Engine;
class Renderer;
class Texture;

class Renderers {
 public:
  explicit Renderers(Engine&) {}

  // In no particular order: opaque draws ignore it and transparent ones are sorted by the frame.
  const std::vector<Renderer*>& live() const { return live_; }

  // Puts the texture on the GPU with the next frame drawn, before anything shows it: the images of a
  // screen that appears later then draw right, and without a stall, in its first frame. Holds it
  // weakly: a texture gone by then is skipped.
  void preload(const std::shared_ptr<Texture>& texture);
  // The textures asked for since the last call that still exist, in the order asked; the frame
  // builder hands them to the backend.
  std::vector<std::shared_ptr<Texture>> takePreloads();

 private:
  friend class Renderer;
  void add(Renderer& renderer);
  void remove(Renderer& renderer);

  std::vector<Renderer*> live_;
  std::vector<std::weak_ptr<Texture>> preloads_;
};

}  // namespace engine
