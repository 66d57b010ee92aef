// Scenes by build index: a load is carried out at the end of the frame it was asked in.

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "step_journal.h"
#include "tests/support/test_engine.h"

namespace {

using engine::CaptureSink;
using engine::LogLevel;
using engine::Ref;
using engine::Scene;
using engine::SceneObject;
using scene_test::Journal;
using scene_test::Recorder;
using scene_test::stepsOf;
using testing_support::TestEngine;
using Steps = std::vector<std::string>;

// Checks what happens to objects when a scene load, asked for by build index, is carried out.
// SetUp registers two builders whose recorders write their steps into one shared journal. A
// builder runs when its load is carried out, not when it is added or asked for, so a test has to
// call t.frame() after load() before it can look at the new scene. The launcher in scene 0 asks
// for scene 1 from its own update, which makes its first full frame the one that changes scenes.
struct SceneManagerTest : ::testing::Test {
  // The journal and the log outlive the engine: its teardown still runs steps.
  Journal journal;
  CaptureSink log;
  TestEngine t;

  void SetUp() override {
    t.engine.scenes().add(0, "Launch", [this](Scene& scene) {
      SceneObject& launcher = scene.createObject("Launcher");
      launcher.addComponent<Recorder>(journal, "launcher").onUpdateHook = [this] {
        if (!t.engine.scenes().loadPending()) t.engine.scenes().load(1);
        journal.push_back("--asked");
      };
      scene.createObject("Keeper").addComponent<Recorder>(journal, "keeper");
      // Keeper is a root object, so it can pass into scene 1 as it stands, without being moved
      // first.
      scene.find("Keeper")->keepOnSceneChange();
    });
    t.engine.scenes().add(1, "Game", [this](Scene& scene) {
      SceneObject& root = scene.createObject("GameRoot");
      root.addComponent<Recorder>(journal, "game");
      scene.createObject("Child", &root.transform()).addComponent<Recorder>(journal, "gameChild");
      // Written while the builder still runs; the journal later shows it ahead of game.create, so
      // creation steps are held back until the builder is done.
      journal.push_back("--game built");
    });
  }
};

TEST_F(SceneManagerTest, LoadIsCarriedOutAtTheEndOfTheFrame) {
  t.engine.scenes().load(0);
  EXPECT_TRUE(t.engine.scenes().loadPending());
  EXPECT_EQ(t.scene().objectCount(), 0u);
  // Frame 1 builds scene 0 at its end, too late for start and update steps, which is why the next
  // frame begins with them.
  t.frame();
  EXPECT_EQ(t.engine.scenes().activeIndex(), 0);
  EXPECT_EQ(t.engine.scenes().activeName(), "Launch");
  Ref<SceneObject> launcher = t.scene().find("Launcher");
  Ref<SceneObject> keeper = t.scene().find("Keeper");
  ASSERT_TRUE(launcher && keeper);
  journal.clear();

  // The launcher asks for the game scene in its first frame; the rest of that frame still runs.
  t.frame();
  EXPECT_FALSE(launcher.exists());
  EXPECT_TRUE(keeper.exists());
  EXPECT_EQ(t.engine.scenes().activeIndex(), 1);
  EXPECT_EQ(journal, (Journal{"launcher.start", "keeper.start", "launcher.update", "--asked", "keeper.update",
                              "launcher.disable", "launcher.destroy", "--game built", "game.create",
                              "game.enable", "gameChild.create", "gameChild.enable"}));
  EXPECT_TRUE(log.contains(LogLevel::Info, "loading scene 1 (Game)"));
  journal.clear();

  // The new scene's first-frame steps come before its first frame's updates; the survivor goes on.
  t.frame();
  EXPECT_EQ(journal, (Journal{"game.start", "gameChild.start", "keeper.update", "game.update", "gameChild.update"}));
  EXPECT_EQ(t.scene().roots().size(), 2u);
  EXPECT_EQ(stepsOf(journal, "keeper"), (Steps{"update"}));
}

TEST_F(SceneManagerTest, UnknownBuildIndexIsAnErrorAndLoadsNothing) {
  t.engine.scenes().load(0);
  t.frame();
  t.engine.scenes().load(7);
  // Refused inside load() itself, before another frame is run.
  EXPECT_FALSE(t.engine.scenes().loadPending());
  EXPECT_TRUE(log.contains(LogLevel::Error, "no scene has that build index"));
  EXPECT_EQ(t.engine.scenes().activeIndex(), 0);
}

TEST_F(SceneManagerTest, OnlyRootObjectsSurviveAndAChildIsMovedToTheRoot) {
  SceneObject& parent = t.scene().createObject("parent");
  SceneObject& child = t.scene().createObject("child", &parent.transform());
  child.transform().setLocalPosition({1, 2, 3});
  parent.transform().setPosition({10, 0, 0});
  child.keepOnSceneChange();
  EXPECT_TRUE(log.contains(LogLevel::Warning, "only root objects survive"));
  EXPECT_EQ(child.transform().parent(), nullptr);
  // Parent at x = 10 plus local x = 1: the move to the root keeps the world position.
  EXPECT_FLOAT_EQ(child.transform().position().x, 11.0f);
  Ref<SceneObject> kept = child;
  Ref<SceneObject> gone = parent;
  t.engine.scenes().load(1);
  t.frame();
  EXPECT_TRUE(kept.exists());
  EXPECT_FALSE(gone.exists());
}

TEST_F(SceneManagerTest, ObjectsMadeByDestroyStepsGoWithTheOldScene) {
  t.engine.scenes().load(0);
  t.frame();
  // Set before the launcher's first update, whose load request leads to its destruction in the
  // next frame. The object made here, in the middle of the teardown, must not be left over in the
  // new scene.
  t.scene().find("Launcher")->getComponent<Recorder>()->onDestroyHook = [this] {
    t.scene().createObject("Debris").addComponent<Recorder>(journal, "debris");
  };
  t.frame();
  EXPECT_EQ(t.scene().find("Debris"), nullptr);
  EXPECT_EQ(stepsOf(journal, "debris"), (Steps{"create", "enable", "disable", "destroy"}));
  EXPECT_EQ(t.scene().roots().size(), 2u);
}

}  // namespace
