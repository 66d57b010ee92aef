// The sound, music and haptic settings saved in the store, honoured over whole levels: the game is
// started from its launch scene on the headless backend and played by the autoplay, and what the
// recording audio and haptics devices heard and felt is compared with the settings.

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/backend/headless/headless_backend.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/key_value_store.h"
#include "scenes/play/autoplay.h"
#include "scenes/scenes.h"

namespace {

constexpr int kLevels = 2;  // level 0 with the tutorial's demonstration, then level 1
constexpr long long kFrameBudget = 20000;

struct SettingsCase {
  const char* name;
  int sound;      // stored "Sound"; only exactly 1 is on
  int haptic;     // stored "Haptic"
  int soundTrac;  // stored "SoundTrac" (the music)
};

void PrintTo(const SettingsCase& c, std::ostream* os) {
  *os << c.name << " (Sound " << c.sound << ", Haptic " << c.haptic << ", SoundTrac " << c.soundTrac << ")";
}

class SavedSettings : public ::testing::TestWithParam<SettingsCase> {};

int count(const std::vector<engine::RecordingAudioDevice::Play>& plays, const std::string& clip) {
  return static_cast<int>(std::count_if(plays.begin(), plays.end(),
                                        [&](const engine::RecordingAudioDevice::Play& p) { return p.clip == clip; }));
}

TEST_P(SavedSettings, DecideEverySoundAndHapticOfAPlaythrough) {
  const SettingsCase& c = GetParam();
  engine::CaptureSink log;
  engine::HeadlessBackend backend;
  backend.setDrawsFrames(false);  // a playthrough of sounds and haptics: the draw list is tested elsewhere
  engine::Engine engine(backend, engine::EngineOptions{PICSTACK_DATA_DIR, {}, true, true});
  engine.store().setInt("Sound", c.sound);
  engine.store().setInt("Haptic", c.haptic);
  engine.store().setInt("SoundTrac", c.soundTrac);
  scenes::registerScenes(engine.scenes());
  engine.scenes().load(scenes::kLaunchScene);
  engine.scenes().applyPendingLoad();

  const scenes::AutoplayResult result = scenes::runAutoplay(engine, kLevels, kFrameBudget, nullptr);
  ASSERT_EQ(result.levelsWon, kLevels) << "errors: " << ::testing::PrintToString(log.errors());
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
  // The game never rewrites a setting the player chose.
  EXPECT_EQ(engine.store().getInt("Sound"), c.sound);
  EXPECT_EQ(engine.store().getInt("Haptic"), c.haptic);
  EXPECT_EQ(engine.store().getInt("SoundTrac"), c.soundTrac);

  const std::vector<engine::RecordingAudioDevice::Play> oneShots = backend.audio().oneShots();
  std::vector<engine::RecordingAudioDevice::Play> loops;
  for (const auto& p : backend.audio().plays())
    if (p.loop) loops.push_back(p);
  const int haptics = backend.haptics().count(engine::HapticPreset::Success);
  const int ticks = backend.haptics().count(engine::HapticPreset::LightImpact);
  int drops = 0;  // the player's pick-ups: every stack the bot takes, it drops where it is taken
  for (const scenes::LevelReport& level : result.won) drops += level.drops;

  if (c.sound == 1) {
    EXPECT_EQ(count(oneShots, "Win"), kLevels) << "the win screen's sound, once per level";
    EXPECT_GT(count(oneShots, "Pop1") + count(oneShots, "Pop2"), 0) << "the pops of the neon planes";
    // The demonstration's drop sounds like the player's.
    EXPECT_EQ(count(oneShots, "PickUp"), drops + 1) << "a sound at every pick-up";
    EXPECT_EQ(count(oneShots, "Land"), drops + 1) << "a sound at every accepted drop";
    EXPECT_GT(count(oneShots, "Click"), 0) << "the next-level button's click";
  } else {
    EXPECT_TRUE(oneShots.empty()) << oneShots.size() << " clips played, the first " << oneShots.front().clip;
  }
  if (c.haptic == 1) {
    // The win screen's haptic, and one for every stack that completes its cell.
    EXPECT_GT(haptics, kLevels);
    // A light tick at every pick-up of the player's; none for the demonstration's, which no finger made.
    EXPECT_EQ(ticks, drops);
    EXPECT_EQ(backend.haptics().played().size(), static_cast<std::size_t>(haptics + ticks))
        << "only the Success preset and the pick-up's tick";
  } else {
    EXPECT_TRUE(backend.haptics().played().empty()) << backend.haptics().played().size() << " haptics played";
  }
  if (c.soundTrac == 1) {
    ASSERT_EQ(loops.size(), 1u) << "the music starts once and keeps playing across levels";
    EXPECT_EQ(loops[0].clip, "Music");
    EXPECT_EQ(backend.audio().playingLoops(), std::vector<std::string>{"Music"});
  } else {
    EXPECT_TRUE(loops.empty()) << "the music started: " << loops.front().clip;
    EXPECT_TRUE(backend.audio().playingLoops().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Playthrough, SavedSettings,
    ::testing::Values(SettingsCase{"AllOn", 1, 1, 1}, SettingsCase{"AllOff", 0, 0, 0},
                      SettingsCase{"OnlySoundOff", 0, 1, 1}, SettingsCase{"OnlyHapticOff", 1, 0, 1},
                      SettingsCase{"OnlyMusicOff", 1, 1, 0},
                      // Only exactly 1 is on: any other stored number is off.
                      SettingsCase{"TwoMeansOff", 2, 2, 2}),
    [](const ::testing::TestParamInfo<SettingsCase>& info) { return std::string(info.param.name); });

}  // namespace
