#pragma once
// The real game scene on a headless engine, built from a data folder through the scene manager, as
// the launch scene hands over to it. The store is set before the load, as a saved game would be.

#include <filesystem>

#include "engine/scene/scene_manager.h"
#include "engine/store/key_value_store.h"
#include "scenes/scenes.h"
#include "tests/support/test_engine.h"

namespace testing_support {

struct GameSceneFixture {
  GameSceneFixture(std::filesystem::path dataPath, int level, int tutorial) : t(std::move(dataPath)) {
    t.engine.store().setInt("Level", level);
    t.engine.store().setInt("Tutorial", tutorial);
    scenes::registerScenes(t.engine.scenes());
    t.engine.scenes().load(scenes::kGameScene);
    // The load is carried out at the end of this frame; the level is built in the next one.
    t.frame();
  }

  engine::Engine& engine() { return t.engine; }

  TestEngine t;
};

}  // namespace testing_support
