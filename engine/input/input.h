#pragma once
// Touch input: the fingers of this frame, built from the backend's pointer events (filled in by the
// input library).

#include <vector>

#include "engine/backend/backend.h"

namespace engine {

class Engine;

class Input {
 public:
  explicit Input(Engine& engine) : engine_(engine) {}
  void beginFrame(const std::vector<PointerEvent>&) {}

 private:
  [[maybe_unused]] Engine& engine_;
};

}  // namespace engine
