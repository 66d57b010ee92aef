// Frame time: scaled and unscaled deltas, the time scale, real time, the frame count, the target rate.

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/log.h"
#include "engine/time/frame_clock.h"
#include "engine/time/time.h"
#include "tests/support/test_engine.h"

namespace {

using testing_support::TestEngine;

constexpr float kStep = engine::FrameClock::kStep;

// The step is 1/60 s, so sixty frames make one second on both clocks. A delta holds a single step,
// while the sums gather rounding error and are compared within 1e-6.
TEST(Time, HeadlessFramesAdvanceGameAndRealTimeByTheFixedStep) {
  TestEngine t;
  const engine::Time& time = t.engine.time();
  EXPECT_EQ(time.frameCount(), 0);
  t.frames(60);
  EXPECT_EQ(time.frameCount(), 60);
  EXPECT_FLOAT_EQ(time.deltaTime(), kStep);
  EXPECT_FLOAT_EQ(time.unscaledDeltaTime(), kStep);
  EXPECT_NEAR(time.time(), 1.0, 1e-6);
  EXPECT_NEAR(time.realtimeSinceStartup(), 1.0, 1e-6);
}

TEST(Time, TimeScaleScalesGameTimeOnlyAndZeroStopsIt) {
  TestEngine t;
  engine::Time& time = t.engine.time();
  t.frames(6);
  time.setTimeScale(0.0f);
  t.frames(6);
  EXPECT_FLOAT_EQ(time.deltaTime(), 0.0f);
  EXPECT_FLOAT_EQ(time.unscaledDeltaTime(), kStep);
  // The first six frames ran at scale 1 and gave 0.1 s of game time. The six at scale 0 added
  // nothing here but brought the unscaled and real clocks to 0.2 s.
  EXPECT_NEAR(time.time(), 0.1, 1e-6);
  EXPECT_NEAR(time.unscaledTime(), 0.2, 1e-6);
  EXPECT_NEAR(time.realtimeSinceStartup(), 0.2, 1e-6);
  time.setTimeScale(0.5f);
  t.frame();
  EXPECT_FLOAT_EQ(time.deltaTime(), kStep * 0.5f);
}

TEST(Time, BadScalesAndDeltasAreRefused) {
  engine::CaptureSink log;
  engine::Time time;
  time.setTimeScale(-1.0f);
  EXPECT_FLOAT_EQ(time.timeScale(), 0.0f);
  // Back to 1 first, so that the 0 read after the NaN comes from refusing it and is not left over
  // from the -1.
  time.setTimeScale(1.0f);
  time.setTimeScale(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(time.timeScale(), 0.0f);
  EXPECT_EQ(log.errors().size(), 2u);
  time.setTimeScale(1.0f);
  time.beginFrame(-0.5f, 1.0);
  EXPECT_FLOAT_EQ(time.deltaTime(), 0.0f);
  time.beginFrame(std::numeric_limits<float>::quiet_NaN(), 2.0);
  EXPECT_FLOAT_EQ(time.deltaTime(), 0.0f);
  EXPECT_DOUBLE_EQ(time.time(), 0.0);
  // A refused delta becomes 0, yet its frame still counts: two calls, two frames, no game time.
  EXPECT_EQ(time.frameCount(), 2);
}

TEST(Time, TargetFrameRateDefaultsToThePlatformsAndCanBeSet) {
  engine::Time time;
  EXPECT_EQ(time.targetFrameRate(), -1);
  time.setTargetFrameRate(60);
  EXPECT_EQ(time.targetFrameRate(), 60);
}

}  // namespace
