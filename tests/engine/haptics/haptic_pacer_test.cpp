// The pacing every haptics device applies: fed the moments a drop asks for pulses, on a frame clock
// with a real device's jitter, it lets a few through, spread out, and never one on top of another.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/haptics/haptic_pacer.h"

namespace {

using engine::HapticPacer;

// The seconds at which a pick-up and a drop of a stack of nine ask for a pulse, as the game asks:
// the tick of the press, then the end of every holder tween: the lift (a tween a piece, 0.08 s
// apart, 0.4 s long), and after the release a lowering and a bounce wave of two tweens a piece.
std::vector<double> pulsesOfOneDrop() {
  std::vector<double> asked{0.0};
  for (int i = 0; i < 9; ++i) asked.push_back(0.4 + 0.08 * i);  // the lift, held 1.2 s
  const double release = 1.2 + 0.2;                              // and a 0.2 s flight
  for (int i = 0; i < 9; ++i) asked.push_back(release + 0.4 + 0.08 * i);
  for (int i = 0; i < 9; ++i) {
    asked.push_back(release + 0.08 * (i + 1) + 0.16);  // rises
    asked.push_back(release + 0.08 * (i + 3) + 0.16);  // falls
  }
  std::sort(asked.begin(), asked.end());
  return asked;
}

TEST(HapticPacer, ADropsBurstOfPulsesReachesTheMotorAsAFewSpreadOutTicks) {
  std::mt19937 random(7);
  // Pulses come out in the frame after the tween ends: a 60 Hz clock, each frame a few ms late or early.
  std::uniform_real_distribution<double> jitter(-0.004, 0.004);
  for (int run = 0; run < 20; ++run) {
    SCOPED_TRACE(run);
    HapticPacer pacer;
    const double start = 1000.0 + run * 37.3;
    std::vector<double> played;
    for (const double at : pulsesOfOneDrop()) {
      const double now = start + std::ceil(at * 60.0) / 60.0 + jitter(random);
      if (pacer.admit(now, 0.13)) played.push_back(now);
    }
    ASSERT_FALSE(played.empty());
    EXPECT_NEAR(played.front(), start, 0.005) << "the press's tick is felt at once";
    for (std::size_t i = 1; i < played.size(); ++i)
      EXPECT_GE(played[i] - played[i - 1], 0.25 - 1e-9) << "two ticks run together: a quarter second apart at the least";
    for (const double from : played) {
      const auto inASecond = std::count_if(played.begin(), played.end(), [&](double t) { return t >= from && t < from + 1.0; });
      EXPECT_LE(inASecond, 4);
    }
    // Every stretch of the burst is felt: the lift, the landing and the end of the bounce.
    EXPECT_GE(played.size(), 5u);
    EXPECT_LE(played.size(), 9u);
  }
}

TEST(HapticPacer, APulseWaitsForTheOneStillPlayingAndTheNextAfterAPauseIsFeltAtOnce) {
  HapticPacer pacer;
  EXPECT_TRUE(pacer.admit(10.0, 0.3));
  EXPECT_FALSE(pacer.admit(10.26, 0.03)) << "still playing: merged into it";
  EXPECT_FALSE(pacer.admit(10.29, 0.03));
  EXPECT_TRUE(pacer.admit(10.31, 0.03)) << "the long one is over and the gap kept";
  EXPECT_FALSE(pacer.admit(10.5, 0.03)) << "too soon after the last";
  EXPECT_TRUE(pacer.admit(10.56, 0.03));
  EXPECT_TRUE(pacer.admit(60.0, 0.03)) << "after a pause";
  // Both limits on both sides, at moments a double holds exactly: the end of a long pulse, then a
  // quarter second from a short one's start.
  EXPECT_TRUE(pacer.admit(70.0, 0.5));
  EXPECT_FALSE(pacer.admit(70.4921875, 0.0625)) << "a hair before the long one ends";
  EXPECT_TRUE(pacer.admit(70.5, 0.0625)) << "the moment it ends";
  EXPECT_FALSE(pacer.admit(70.7421875, 0.0625)) << "a hair short of the gap";
  EXPECT_TRUE(pacer.admit(70.75, 0.0625)) << "the gap exactly";
}

}  // namespace
