// The time each frame covers, and the platform's callbacks paced to the game's target rate, fed the
// jitter of real displays: callbacks a millisecond or two off, early and late ones, stalls, a clock
// that steps back, and time spent in the background.

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/time/frame_clock.h"

namespace {

using engine::FrameClock;

constexpr double kPeriod = 1.0 / 60.0;

// Engine frames in one second of a display's callbacks at `hz`, aiming at `target`; each callback
// comes up to `jitterMs` early or late.
int framesInASecond(double hz, int target, double jitterMs = 0.0) {
  constexpr std::array<double, 7> kOffsets{1.0, -0.6, 0.2, -1.0, 0.8, -0.3, 0.5};
  FrameClock clock;
  int frames = 0;
  for (int i = 0; i < static_cast<int>(std::lround(hz)); ++i) {
    const double now = 10.0 + i / hz + kOffsets[static_cast<std::size_t>(i) % kOffsets.size()] * jitterMs / 1000.0;
    if (!clock.due(now, target)) continue;
    clock.beginFrame(now);
    ++frames;
  }
  return frames;
}

TEST(FrameClock, KeepsTheTargetRateOnDisplaysFasterThanItThroughTheJitterOfTheirCallbacks) {
  struct Case {
    double hz;
    int target;
    int frames;
  };
  for (const Case c : {Case{60, 60, 60}, Case{59.94, 60, 60}, Case{90, 60, 60}, Case{120, 60, 60}, Case{144, 60, 60},
                       Case{30, 60, 30}, Case{120, 30, 30}, Case{120, 0, 120}, Case{120, -1, 120}}) {
    for (const double jitterMs : {0.0, 2.0}) {
      EXPECT_NEAR(framesInASecond(c.hz, c.target, jitterMs), c.frames, 1)
          << c.hz << " Hz aiming at " << c.target << ", callbacks up to " << jitterMs << " ms off";
    }
  }
}

// A callback a little early runs: up to a quarter of the period; a frame that fell behind keeps the
// rate's schedule up to one period late, and starts afresh beyond it.
TEST(FrameClock, ACallbackUpToAQuarterPeriodEarlyRunsAndOneOverAPeriodLateStartsTheScheduleAfresh) {
  const auto startedAt = [](double now) {
    FrameClock clock;
    clock.due(now, 60);
    clock.beginFrame(now);
    return clock;
  };
  FrameClock early = startedAt(1.0);
  EXPECT_TRUE(early.due(1.0 + kPeriod * 0.76, 60));
  early = startedAt(1.0);
  EXPECT_FALSE(early.due(1.0 + kPeriod * 0.74, 60));
  EXPECT_TRUE(early.due(1.0 + kPeriod, 60)) << "and runs when it is due";

  FrameClock late = startedAt(1.0);  // due next at 1 + p
  ASSERT_TRUE(late.due(1.0 + kPeriod * 1.9, 60));
  EXPECT_TRUE(late.due(1.0 + kPeriod * 2.4, 60)) << "0.9 of a period late: the next is due at 1 + 2p";
  late = startedAt(1.0);
  ASSERT_TRUE(late.due(1.0 + kPeriod * 2.1, 60));
  EXPECT_FALSE(late.due(1.0 + kPeriod * 2.6, 60)) << "1.1 periods late: the next is due a period after this one";
  EXPECT_TRUE(late.due(1.0 + kPeriod * 3.1, 60));
}

TEST(FrameClock, EachFrameCoversTheRealTimeSinceTheLastUpToTheCap) {
  FrameClock clock;
  clock.beginFrame(5.0);
  EXPECT_FLOAT_EQ(clock.delta(), FrameClock::kStep) << "the first frame covers one step";
  EXPECT_DOUBLE_EQ(clock.realtime(), 0.0);
  EXPECT_DOUBLE_EQ(clock.interval(), 0.0);
  struct Gap {
    double seconds;
    float delta;
  };
  double now = 5.0;
  for (const Gap g : {Gap{0.02, 0.02f}, Gap{0.001, 0.001f}, Gap{0.099, 0.099f}, Gap{0.101, FrameClock::kMaxDelta},
                      Gap{2.0, FrameClock::kMaxDelta}, Gap{-0.002, 0.0f}}) {
    now += g.seconds;
    clock.beginFrame(now);
    EXPECT_NEAR(clock.delta(), g.delta, 1e-6f) << "after " << g.seconds << " s";
    EXPECT_NEAR(clock.interval(), g.seconds, 1e-9) << "what the frame really took, uncapped";
    EXPECT_NEAR(clock.realtime(), now - 5.0, 1e-9);
  }
}

TEST(FrameClock, AHiddenPageRunsNoFramesAndComesBackWithoutATimeJump) {
  FrameClock clock;
  clock.due(1.0, 60);
  clock.beginFrame(1.0);
  clock.pause();
  EXPECT_FALSE(clock.due(1.02, 60));
  EXPECT_FALSE(clock.due(30.0, 0));
  clock.resume();
  ASSERT_TRUE(clock.due(31.0, 60)) << "the first callback after the return runs";
  clock.beginFrame(31.0);
  EXPECT_FLOAT_EQ(clock.delta(), FrameClock::kStep) << "thirty seconds away are no jump";
  EXPECT_NEAR(clock.realtime(), 30.0, 1e-9) << "real time went on";
  EXPECT_TRUE(clock.due(31.017, 60));
  clock.beginFrame(31.017);
  EXPECT_NEAR(clock.delta(), 0.017f, 1e-5f) << "then frames cover real time again";
  clock.resume();  // a second return is no return
  EXPECT_FALSE(clock.due(31.02, 60));
  clock.beginFrame(31.05);
  EXPECT_NEAR(clock.delta(), 0.033f, 1e-5f);
}

// Headless runs and screenshots: every frame one step, however long it took and wherever the clock is.
TEST(FrameClock, AFixedStepClockGivesEveryFrameOneStepAndCountsRealTimeInSteps) {
  FrameClock clock(FrameClock::Mode::FixedStep);
  double now = 0.0;
  for (const double gap : {0.0, 0.5, 0.004, 3.0, -1.0}) {
    now += gap;
    clock.beginFrame(now);
    EXPECT_FLOAT_EQ(clock.delta(), FrameClock::kStep);
  }
  EXPECT_DOUBLE_EQ(clock.realtime(), 5 * static_cast<double>(FrameClock::kStep));
  EXPECT_NEAR(clock.interval(), -1.0, 1e-9);
  clock.pause();
  clock.resume();
  clock.beginFrame(now + 10.0);
  EXPECT_FLOAT_EQ(clock.delta(), FrameClock::kStep);
  EXPECT_DOUBLE_EQ(clock.realtime(), 6 * static_cast<double>(FrameClock::kStep));
}

// A stalled device, as tests feed it: the frame after the stall comes that much later in real time,
// and covers at most the cap of game time; the frames after it are steps again.
TEST(FrameClock, AFixedStepClockStalledMovesRealTimeByTheStallAndGameTimeByAtMostTheCap) {
  FrameClock clock(FrameClock::Mode::FixedStep);
  clock.beginFrame(0.0);
  double real = FrameClock::kStep;
  struct Stall {
    double seconds;
    float delta;
  };
  for (const Stall s : {Stall{0.35, FrameClock::kMaxDelta}, Stall{0.05, 0.05f}, Stall{0.018, 0.018f},
                        Stall{0.015, 0.015f}, Stall{0.1, FrameClock::kMaxDelta}}) {
    clock.stallNextFrame(s.seconds);
    clock.beginFrame(0.0);
    real += s.seconds;
    EXPECT_NEAR(clock.delta(), s.delta, 1e-6f) << "a stall of " << s.seconds << " s";
    EXPECT_NEAR(clock.realtime(), real, 1e-9) << "a stall of " << s.seconds << " s";
    clock.beginFrame(0.0);
    real += FrameClock::kStep;
    EXPECT_FLOAT_EQ(clock.delta(), FrameClock::kStep) << "the frame after a stall of " << s.seconds << " s";
    EXPECT_NEAR(clock.realtime(), real, 1e-9);
  }
}

}  // namespace
