#pragma once
// A headless engine with an in-memory store, for tests: every frame is exactly 1/60 s.

#include <filesystem>

#include "engine/backend/headless/headless_backend.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"

namespace testing_support {

struct TestEngine {
  explicit TestEngine(std::filesystem::path dataPath = {})
      : engine(backend, engine::EngineOptions{std::move(dataPath), {}, true}) {}

  engine::Scene& scene() { return engine.scene(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.runFrame();
  }
  void frame() { engine.runFrame(); }

  engine::HeadlessBackend backend;
  engine::Engine engine;
};

}  // namespace testing_support
