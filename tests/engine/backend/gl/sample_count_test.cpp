// How many samples per pixel the GL renderer draws the scene with: chosen for the GPU or forced, then
// stepped down while frames run over budget. No GL needed.
#include <gtest/gtest.h>

#include <string>

#include "engine/backend/gl/sample_count.h"

namespace {

using engine::gl::isSoftwareRasterizer;
using engine::gl::kChooseSamples;
using engine::gl::SampleCount;

// The name ANGLE decides nothing by itself: over SwiftShader it is software, over an NVIDIA GPU it
// is not. An empty string counts as hardware.
TEST(SampleCount, SoftwareRasterisersAreToldApartByTheirRendererString) {
  struct Case {
    const char* renderer;
    bool software;
  };
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Google SwiftShader", true},
      {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", true},
      {"Microsoft Basic Render Driver", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"Adreno (TM) 650", false},
      {"Mali-G78", false},
      {"Apple M1", false},
      {"ANGLE (NVIDIA, NVIDIA GeForce RTX 3060 Direct3D11 vs_5_0 ps_5_0)", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isSoftwareRasterizer(c.renderer), c.software) << c.renderer;
}

TEST(SampleCount, IsChosenForTheGpuOrForcedWithinWhatItAllows) {
  struct Case {
    int requested;
    int maxSamples;
    const char* renderer;
    int samples;
    bool adapts;
  };
  // A chosen count is 4 cut to what the GPU allows, so a limit of 2 gives 2; a software rasteriser
  // gets 0. A forced count is cut the same way: 8 asked with 4 allowed gives 4. One sample is no
  // multisampling, so 1 becomes 0 on either path. Only a chosen count above 0 adapts.
  const Case cases[] = {
      {kChooseSamples, 8, "llvmpipe (LLVM 15.0.6, 256 bits)", 0, false},
      {kChooseSamples, 8, "Adreno (TM) 650", 4, true},
      {kChooseSamples, 2, "Adreno (TM) 650", 2, true},
      {kChooseSamples, 1, "Adreno (TM) 650", 0, false},
      {kChooseSamples, 0, "Adreno (TM) 650", 0, false},
      // Forced: as asked, even on a software rasteriser, and never stepped down.
      {4, 8, "llvmpipe (LLVM 15.0.6, 256 bits)", 4, false},
      {8, 4, "Adreno (TM) 650", 4, false},
      {2, 8, "Adreno (TM) 650", 2, false},
      {1, 8, "Adreno (TM) 650", 0, false},
      {0, 8, "Adreno (TM) 650", 0, false},
      {4, 0, "Adreno (TM) 650", 0, false},
  };
  for (const Case& c : cases) {
    const SampleCount count(c.requested, c.maxSamples, c.renderer);
    const std::string what = std::to_string(c.requested) + " asked, " + std::to_string(c.maxSamples) + " allowed, on " + c.renderer;
    EXPECT_EQ(count.samples(), c.samples) << what;
    EXPECT_EQ(count.adapts(), c.adapts) << what;
    EXPECT_FALSE(count.reason().empty()) << what;
  }
}

// A quarter over this budget is 1.25 x 16.67 = 20.8 ms, so the two lengths below lie just on
// either side of the limit.
constexpr double kBudget = 1.0 / 60.0;
constexpr double kOver = 0.021;   // beyond a quarter over the budget of 16.7 ms
constexpr double kWithin = 0.0205;  // slow, but within the tolerance

// Feeds n frames of that length; the number of them that stepped the count down.
int feed(SampleCount& count, int n, double seconds) {
  int steps = 0;
  // frameTook answers true in the very frame that lowers the count. The frames stay in the count's
  // history, so feeds in a row build on each other.
  for (int i = 0; i < n; ++i) steps += count.frameTook(seconds) ? 1 : 0;
  return steps;
}

TEST(SampleCount, StepsDownOnlyAfterMostOfASecondOfFramesRanOverBudget) {
  SampleCount count(kChooseSamples, 8, "Adreno (TM) 650");
  ASSERT_EQ(count.samples(), 4);
  EXPECT_EQ(feed(count, 600, kWithin), 0) << "slow frames within the tolerance change nothing";
  // The window now holds 16 frames within the tolerance and 44 beyond it; one more makes 45 of 60,
  // three quarters.
  EXPECT_EQ(feed(count, 44, kOver), 0) << "44 of the last 60 over budget are not enough";
  EXPECT_EQ(count.samples(), 4);
  EXPECT_TRUE(count.frameTook(kOver)) << "the 45th of the last 60 is";
  EXPECT_EQ(count.samples(), 2);
  EXPECT_NE(count.reason().find("4 samples became 2"), std::string::npos) << count.reason();

  // The next step waits for a whole window at the new count.
  EXPECT_EQ(feed(count, 59, kOver), 0);
  // The window began empty after the step, so 59 slow frames were not enough although 45 had been
  // before; the 60th fills it. From 2 the count goes straight to 0.
  EXPECT_TRUE(count.frameTook(kOver));
  EXPECT_EQ(count.samples(), 0);
  EXPECT_FALSE(count.adapts()) << "nothing is left to step down";
  EXPECT_EQ(feed(count, 600, 1.0), 0);
}

TEST(SampleCount, AStallOrAFewSlowFramesAmongFastOnesAreNoReasonToStepDown) {
  SampleCount count(kChooseSamples, 4, "Mali-G78");
  // Each round is 60 frames: one stall, 15 over budget and 44 on it. At most 16 are slow in any
  // window of 60, even across rounds, well short of 45.
  for (int second = 0; second < 10; ++second) {
    EXPECT_FALSE(count.frameTook(2.0)) << "a return from the background";
    EXPECT_EQ(feed(count, 15, kOver), 0);
    EXPECT_EQ(feed(count, 44, kBudget), 0);
  }
  EXPECT_EQ(count.samples(), 4);
}

TEST(SampleCount, AHeldOrForcedCountNeverSteps) {
  SampleCount held(kChooseSamples, 8, "Adreno (TM) 650");
  // The count was chosen and could adapt; holding it keeps it at 4 through frames of 100 ms.
  held.hold();
  EXPECT_EQ(feed(held, 600, 0.1), 0);
  EXPECT_EQ(held.samples(), 4);
  SampleCount forced(8, 8, "Adreno (TM) 650");
  EXPECT_EQ(feed(forced, 600, 0.1), 0);
  EXPECT_EQ(forced.samples(), 8);
  SampleCount slowBudget(kChooseSamples, 8, "Adreno (TM) 650");
  // Set before any frame is fed, so all 600 are measured against the longer budget. The same 21 ms
  // stepped the count down under the default one.
  slowBudget.setBudget(1.0 / 30.0);
  EXPECT_EQ(feed(slowBudget, 600, kOver), 0) << "21 ms is within a budget of 33 ms";
  // Giving up overrides even a forced count: it drops to 0 at once and the text passed in becomes
  // the reason.
  forced.giveUp("the target cannot be made");
  EXPECT_EQ(forced.samples(), 0);
  EXPECT_EQ(forced.reason(), "the target cannot be made");
}

}  // namespace
