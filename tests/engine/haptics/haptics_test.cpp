/*
 * Plays presets through the engine's haptics service and reads them back from the headless
 * backend, which records repeats too and in order: 18 equal plays and one other give 19 entries.
 */
#include <gtest/gtest.h>

#include "engine/haptics/haptics.h"
#include "tests/support/test_engine.h"

namespace {

using engine::HapticPreset;

TEST(HapticsTest, EveryPlayOfSuccessIsRecordedOnTheBackend) {
  testing_support::TestEngine t;
  for (int i = 0; i < 18; ++i) t.engine.haptics().play(HapticPreset::Success);
  t.engine.haptics().play(HapticPreset::LightImpact);

  EXPECT_EQ(t.backend.haptics().count(HapticPreset::Success), 18);
  EXPECT_EQ(t.backend.haptics().played().size(), 19u);
  EXPECT_EQ(t.backend.haptics().played().back(), HapticPreset::LightImpact);
  EXPECT_EQ(engine::toString(HapticPreset::Success), "Success");
}

}  // namespace
