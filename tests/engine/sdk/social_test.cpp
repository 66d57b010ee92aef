/*
 * Checks the timing and the flags of the social service's start-up. A call to initialize is
 * answered by a callback one frame later, and setInitOutcome decides whether that answer reports
 * success, reports failure or does not come at all. The cases step the test engine frame by frame
 * and compare what the callback saw with isInitialized, initializePending and the count of
 * activateApp calls. CaptureSink shows which misuse leaves a warning.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/sdk/social.h"
#include "tests/support/test_engine.h"

namespace {

using engine::CaptureSink;
using engine::LogLevel;
using engine::Social;
using engine::SocialInitOutcome;
using testing_support::TestEngine;

// What the init-complete callback saw when it ran.
struct Answer {
  std::int64_t frame;
  bool initialized;
};

// Calls initialize from its first-frame step, the way the launch scene does.
class Initializer final : public engine::Component {
 public:
  explicit Initializer(std::optional<Answer>& answer) : answer_(answer) {}
  std::int64_t askedInFrame = 0;

 protected:
  void onStart() override {
    askedInFrame = engine().time().frameCount();
    Social& social = engine().social();
    // The callback runs after onStart has returned. That works because social refers to the
    // engine's object, not to a local copy, and because the component, reached through this, is
    // still in the scene a frame later.
    social.initialize(
        [this, &social] {
          answer_ = Answer{engine().time().frameCount(), social.isInitialized()};
          // Init-complete also runs after a failure, so the flag has to be asked before the app is
          // activated.
          if (social.isInitialized()) social.activateApp();
        },
        nullptr);
  }

 private:
  std::optional<Answer>& answer_;
};

TEST(SocialTest, InitialiseIsAnsweredOnTheNextFrameNotTheSameOne) {
  TestEngine t;
  CaptureSink log;
  std::optional<Answer> answer;
  auto& initializer = t.scene().createObject("Launch").addComponent<Initializer>(answer);
  EXPECT_FALSE(t.engine.social().isInitialized());

  // The first frame runs onStart, which makes the request; the answer belongs to the frame after
  // it.
  t.frame();
  EXPECT_FALSE(answer.has_value()) << "answered inside the frame that asked";
  EXPECT_FALSE(t.engine.social().isInitialized());
  EXPECT_TRUE(t.engine.social().initializePending());

  t.frame();
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->frame, initializer.askedInFrame + 1);
  EXPECT_TRUE(answer->initialized) << "the flag is already set when init-complete runs";
  EXPECT_TRUE(t.engine.social().isInitialized());
  EXPECT_EQ(t.engine.social().activateAppCount(), 1);

  t.frames(10);
  EXPECT_EQ(t.engine.social().activateAppCount(), 1) << "init-complete runs once";
  EXPECT_TRUE(log.warnings().empty());
}

TEST(SocialTest, AFailedInitialiseAnswersWithTheFlagStillFalse) {
  TestEngine t;
  CaptureSink log;
  t.engine.social().setInitOutcome(SocialInitOutcome::Fail);
  std::optional<Answer> answer;
  t.scene().createObject("Launch").addComponent<Initializer>(answer);

  t.frames(2);
  ASSERT_TRUE(answer.has_value());
  EXPECT_FALSE(answer->initialized);
  EXPECT_FALSE(t.engine.social().isInitialized());
  // A failure ends the pending state as well, which is what lets the later attempt through; a call
  // made while one is pending is ignored.
  EXPECT_FALSE(t.engine.social().initializePending());
  EXPECT_EQ(t.engine.social().activateAppCount(), 0);

  // A later attempt may succeed.
  t.engine.social().setInitOutcome(SocialInitOutcome::Succeed);
  int answers = 0;
  t.engine.social().initialize([&] { ++answers; }, nullptr);
  t.frame();
  EXPECT_EQ(answers, 1);
  EXPECT_TRUE(t.engine.social().isInitialized());
}

TEST(SocialTest, NeverAnswerLeavesItPendingAndIgnoresASecondCall) {
  TestEngine t;
  CaptureSink log;
  t.engine.social().setInitOutcome(SocialInitOutcome::NeverAnswer);
  int answers = 0;
  t.engine.social().initialize([&] { ++answers; }, nullptr);
  t.frames(120);
  // Adds 100 instead of 1 so that a wrong total would tell which callback had run: 1 for the
  // first, 100 for the second.
  t.engine.social().initialize([&] { answers += 100; }, nullptr);
  t.frames(120);

  EXPECT_EQ(answers, 0);
  EXPECT_FALSE(t.engine.social().isInitialized());
  EXPECT_TRUE(t.engine.social().initializePending());
  EXPECT_EQ(log.warnings().size(), 1u);
}

TEST(SocialTest, ActivateAppIsRecordedOnlyOnceInitialised) {
  TestEngine t;
  CaptureSink log;
  Social& social = t.engine.social();
  social.activateApp();
  EXPECT_EQ(social.activateAppCount(), 0);
  EXPECT_EQ(log.warnings().size(), 1u);

  // Both callbacks may be null; the flag is still set one frame later.
  social.initialize(nullptr, nullptr);
  t.frame();
  social.activateApp();
  social.activateApp();
  EXPECT_EQ(social.activateAppCount(), 2);
  EXPECT_TRUE(log.contains(LogLevel::Info, "activate-app"));

  // Initialising again answers again and keeps the flag.
  bool answered = false;
  social.initialize([&] { answered = social.isInitialized(); }, nullptr);
  t.frame();
  EXPECT_TRUE(answered);
}

TEST(SocialTest, HideAppTellsWhetherTheGameIsShown) {
  TestEngine t;
  Social& social = t.engine.social();
  social.setOwnScreenShown(true);  // no callback yet: nothing to tell
  std::vector<bool> shown;
  // The callback counts from this call on: no frame runs in this case, so it is told directly by
  // setOwnScreenShown, before init-complete is due.
  social.initialize(nullptr, [&](bool isGameShown) { shown.push_back(isGameShown); });
  social.setOwnScreenShown(true);
  social.setOwnScreenShown(false);
  // The value is the opposite of the one passed in, because the service's own screen hides the
  // game: true, then false, arrives as false, then true. The call made before there was a callback
  // leaves no entry.
  EXPECT_EQ(shown, (std::vector<bool>{false, true}));
}

}  // namespace
