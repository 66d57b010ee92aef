// The engine's own loop beside its services: what runs when the app goes to the background.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/backend/headless/headless_backend.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/store/key_value_store.h"

namespace {

TEST(EngineBackground, ListenersRunWhenTheBackendSaysSoAndNotOnceTheEngineIsGone) {
  engine::CaptureSink log;
  engine::HeadlessBackend backend;
  std::vector<std::string> calls;
  {
    engine::Engine engine(backend, engine::EngineOptions{{}, {}, true, true});
    engine.onEnterBackground().add([&] { calls.push_back("first"); });
    const auto removed = engine.onEnterBackground().add([&] { calls.push_back("removed"); });
    engine.onEnterBackground().add([&] {
      calls.push_back("thrower");
      throw std::runtime_error("disk on fire");
    });
    engine.onEnterBackground().remove(removed);
    engine.runFrame();
    EXPECT_TRUE(calls.empty()) << "a frame is no trip to the background";

    backend.enterBackground();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "thrower"}));
    // What a listener threw is logged and the game goes on.
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("disk on fire"), std::string::npos) << log.errors()[0];
    engine.store().setText("Kept", "yes");
    backend.enterBackground();
    EXPECT_EQ(engine.store().getText("Kept"), "yes");
    engine.runFrame();
  }
  calls.clear();
  // The backend outlives the engine: it no longer calls into it.
  backend.enterBackground();
  EXPECT_TRUE(calls.empty());
}

}  // namespace
