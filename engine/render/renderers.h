#pragma once
// Renderers: every renderer that is enabled and active, so a frame's draw list walks them directly
// instead of searching the whole scene for them every frame.

#include <cstddef>
#include <vector>

namespace engine {

class Engine;
class Renderer;

class Renderers {
 public:
  explicit Renderers(Engine&) {}

  // In no particular order: opaque draws ignore it and transparent ones are sorted by the frame.
  const std::vector<Renderer*>& live() const { return live_; }

 private:
  friend class Renderer;
  void add(Renderer& renderer);
  void remove(Renderer& renderer);

  std::vector<Renderer*> live_;
};

}  // namespace engine
