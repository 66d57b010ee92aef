// The browser's animation frames paced to the game's target rate, and the time each frame covers.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/time/frame_clock.h"

namespace {

using engine::FrameClock;

// Engine frames in one second of a display's animation frames at `hz`, aiming at `target`.
int framesInASecond(double hz, int target) {
  FrameClock clock;
  int frames = 0;
  for (int i = 0; i < static_cast<int>(std::lround(hz)); ++i) {
    const double now = 10.0 + i / hz;
    if (!clock.due(now, target)) continue;
    clock.beginFrame(now);
    ++frames;
  }
  return frames;
}

TEST(FrameClock, KeepsTheTargetRateOnDisplaysFasterThanIt) {
  struct Case {
    double hz;
    int target;
    int frames;
  };
  for (const Case c : {Case{60, 60, 60}, Case{59.94, 60, 60}, Case{90, 60, 60}, Case{120, 60, 60}, Case{144, 60, 60},
                       Case{30, 60, 30}, Case{120, 30, 30}, Case{120, 0, 120}, Case{120, -1, 120}}) {
    EXPECT_NEAR(framesInASecond(c.hz, c.target), c.frames, 1) << c.hz << " Hz aiming at " << c.target;
  }
}

TEST(FrameClock, EachFrameCoversTheRealTimeSinceTheLastUpToAStall) {
  FrameClock clock;
  ASSERT_TRUE(clock.due(5.0, 60));
  clock.beginFrame(5.0);
  EXPECT_FLOAT_EQ(clock.delta(), FrameClock::kStep) << "the first frame covers one step";
  EXPECT_DOUBLE_EQ(clock.realtime(), 0.0);
  ASSERT_TRUE(clock.due(5.02, 60));
  clock.beginFrame(5.02);
  EXPECT_NEAR(clock.delta(), 0.02f, 1e-5f);
  // The page was busy for two seconds: the frame covers no more than the cap.
  ASSERT_TRUE(clock.due(7.02, 60));
  clock.beginFrame(7.02);
  EXPECT_FLOAT_EQ(clock.delta(), FrameClock::kMaxDelta);
  EXPECT_NEAR(clock.realtime(), 2.02, 1e-9);
  // After a stall the rate starts afresh rather than running frames to catch up.
  EXPECT_FALSE(clock.due(7.025, 60));
  EXPECT_TRUE(clock.due(7.04, 60));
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
  EXPECT_TRUE(clock.due(31.017, 60));
  clock.beginFrame(31.017);
  EXPECT_NEAR(clock.delta(), 0.017f, 1e-5f) << "then frames cover real time again";
  clock.resume();  // a second return is no return
  EXPECT_FALSE(clock.due(31.02, 60));
}

}  // namespace
