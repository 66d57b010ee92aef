// The launch scene: its log lines for each answer of the social layer, the hide-app callback, and the
// hand-over to the game scene.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/sdk/analytics.h"
#include "engine/sdk/social.h"
#include "launch/VORN_ATTAuth_Manager.h"
#include "scenes/launch/launch_scene.h"
#include "tests/support/test_engine.h"

namespace {

const std::string kRule = "- - - - - - - - - - - - - - -\n";

std::string line(const std::string& method, const std::string& text) {
  return kRule + "[Class: VORN_ATTAuth_Manager] [Method: " + method + "] | " + text;
}

// The launch scene as build index 0 and a stand-in game scene as 1.
struct LaunchFixture {
  LaunchFixture() {
    t.engine.scenes().add(0, "Launch", scenes::buildLaunchScene);
    t.engine.scenes().add(1, "Game", [](engine::Scene& scene) { scene.createObject("GameMarker"); });
  }
  // Loads the launch scene and runs until it has had its first frame and a few more.
  void launch(int frames = 5) {
    t.engine.scenes().load(0);
    t.frames(1 + frames);
  }
  std::vector<std::string> launchLines() const {
    std::vector<std::string> out;
    for (const std::string& m : log.infos())
      if (m.rfind(kRule, 0) == 0) out.push_back(m);
    return out;
  }

  engine::CaptureSink log;
  testing_support::TestEngine t;
};

TEST(LaunchScene, LogsEachStepInOrderForEachAnswerOfTheSocialLayer) {
  const std::string start = line("Start", "MESSAGE : The platform is not iOS. | InitializeFB called...");
  const std::string activate = line("ActivateFB", "FB.ActivateApp called...");
  struct Case {
    const char* name;
    bool initialisedBefore;
    engine::SocialInitOutcome outcome;
    std::vector<std::string> lines;
    int activations;
  };
  const Case cases[] = {
      {"already initialised",
       true,
       engine::SocialInitOutcome::Succeed,
       {start, line("InitializeFB", "FB.IsInitialized : True"), line("InitializeFB", "ActivateFB called..."), activate},
       1},
      {"fresh, succeeds",
       false,
       engine::SocialInitOutcome::Succeed,
       {start, line("InitializeFB", "FB.IsInitialized : False"), line("InitializeFB", "FB.Init called..."),
        line("InitCallback", "FB.IsInitialized : True"), line("InitCallback", "ActivateFB called..."), activate},
       1},
      {"fresh, fails",
       false,
       engine::SocialInitOutcome::Fail,
       {start, line("InitializeFB", "FB.IsInitialized : False"), line("InitializeFB", "FB.Init called..."),
        line("InitCallback", "FB.IsInitialized : False"),
        line("InitCallback", "ERROR : Failed to Initialize the Facebook SDK")},
       0},
  };
  for (const Case& c : cases) {
    LaunchFixture f;
    if (c.initialisedBefore) {
      f.t.engine.social().initialize({}, {});
      f.t.frames(2);
      ASSERT_TRUE(f.t.engine.social().isInitialized());
    }
    f.t.engine.social().setInitOutcome(c.outcome);
    f.launch();
    EXPECT_EQ(f.launchLines(), c.lines) << c.name;
    EXPECT_EQ(f.t.engine.social().activateAppCount(), c.activations) << c.name;
    EXPECT_TRUE(f.t.engine.analytics().isInitialized()) << c.name;
    EXPECT_EQ(f.t.engine.scenes().activeIndex(), 1) << c.name;
  }
}

// Notes, as each launch line is written, whether analytics had been started by then.
class AnalyticsAtEachLine final : public engine::LogSink {
 public:
  explicit AnalyticsAtEachLine(engine::Engine& engine) : engine_(engine), previous_(engine::log::setSink(this)) {}
  ~AnalyticsAtEachLine() override { engine::log::setSink(previous_); }
  void write(const engine::LogEntry& entry) override {
    if (entry.message.rfind(kRule, 0) == 0) startedAt.push_back(engine_.analytics().isInitialized());
  }
  std::vector<bool> startedAt;

 private:
  engine::Engine& engine_;
  engine::LogSink* previous_;
};

// The launch component starts analytics itself, before its first line, without the scene's second
// component that also does.
TEST(LaunchScene, TheLaunchComponentStartsAnalyticsBeforeItsFirstLine) {
  LaunchFixture f;
  f.t.engine.social().setInitOutcome(engine::SocialInitOutcome::NeverAnswer);
  ASSERT_FALSE(f.t.engine.analytics().isInitialized());
  AnalyticsAtEachLine lines(f.t.engine);
  f.t.scene().createObject("Auth").addComponent<VORN_ATTAuth_Manager>();
  f.t.frame();
  EXPECT_EQ(lines.startedAt, (std::vector<bool>{true, true, true}));
  EXPECT_TRUE(f.t.engine.analytics().isInitialized());
}

TEST(LaunchScene, RequestsTheGameSceneInItsFirstFrameEvenWhenTheSocialLayerNeverAnswers) {
  LaunchFixture f;
  f.t.engine.social().setInitOutcome(engine::SocialInitOutcome::NeverAnswer);
  f.t.engine.scenes().load(0);
  f.t.frame();  // the launch scene is built at the end of this frame
  f.t.frame();  // its first frame asks for the game scene, which comes at the end of it
  EXPECT_EQ(f.t.engine.scenes().activeIndex(), 1);
  EXPECT_NE(f.t.scene().find("GameMarker"), nullptr);
  f.t.frames(10);
  EXPECT_TRUE(f.t.engine.social().initializePending());
  EXPECT_EQ(f.launchLines().size(), 3u) << "no callback line ever comes";
}

TEST(LaunchScene, TheHideAppCallbackStopsGameTimeWhileTheSocialScreenCoversTheAppAlsoAfterTheHandOver) {
  LaunchFixture f;
  f.launch();
  ASSERT_EQ(f.t.engine.scenes().activeIndex(), 1) << "the launch component is gone by now";
  f.t.engine.social().setOwnScreenShown(true);  // OnHide(false)
  EXPECT_EQ(f.t.engine.time().timeScale(), 0.0f);
  f.t.engine.social().setOwnScreenShown(false);  // OnHide(true)
  EXPECT_EQ(f.t.engine.time().timeScale(), 1.0f);
}

TEST(LaunchScene, TheTrackingAnswerIsLoggedThenStartsTheSocialLayer) {
  LaunchFixture f;
  auto& manager = f.t.scene().createObject("Auth").addComponent<VORN_ATTAuth_Manager>();
  manager.AuthorizationTrackingReceived(3);
  const std::vector<std::string> expected = {
      line("AuthorizationTrackingReceived", "Authorization Tracking Status : 3"),
      line("InitializeFB", "FB.IsInitialized : False"), line("InitializeFB", "FB.Init called...")};
  EXPECT_EQ(f.launchLines(), expected);
  EXPECT_TRUE(f.t.engine.social().initializePending());
}

}  // namespace
