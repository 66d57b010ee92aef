// Every level file of the data folder: valid, buildable, and solvable through fingers with one drop
// per stack it deals.

#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "game/model/GameModel.h"
#include "game/model/LevelDataValidation.h"
#include "scenes/game/game_assets.h"
#include "scenes/play/player_bot.h"
#include "tests/support/game_scene_fixture.h"

namespace {

using tq::vorn::game::GameModel;
using tq::vorn::game::LevelDataValidation;

// The parameter is the level number, so each level runs as a test of its own and one that fails
// doesn't stop the rest.
class EveryLevel : public ::testing::TestWithParam<int> {};

TEST_P(EveryLevel, IsValidAndPlaysToItsWin) {
  const int level = GetParam();
  // Declared before the fixture, so it already exists while the scene is set up and outlives it.
  engine::CaptureSink log(true);
  testing_support::GameSceneFixture f(PICSTACK_DATA_DIR, level, 1);
  f.t.backend.setDrawsFrames(false);  // the play is tested here; each level's draw list in draw_list_test

  const GameModel model(f.t.engine);
  const auto record = model.GetLevelData(level);
  ASSERT_TRUE(record.has_value()) << GameModel::LevelFileName(level);
  // The picture follows the record's Type, not the level number: Type 3 gives Level_03.jpg. Even
  // the longest int needs only 31 bytes here, terminator included.
  char pictureName[32];
  std::snprintf(pictureName, sizeof pictureName, "Pictures/Level_%02d.jpg", record->Type);
  const auto picture = engine::Texture::load(std::filesystem::path(PICSTACK_DATA_DIR) / pictureName);
  ASSERT_NE(picture, nullptr);
  const std::string fileName = GameModel::LevelFileName(level);
  EXPECT_EQ(LevelDataValidation::ValidateType(*record, fileName, scenes::kPictureCount), std::nullopt);
  EXPECT_EQ(LevelDataValidation::Validate(*record, fileName, static_cast<float>(picture->width()),
                                          static_cast<float>(picture->height())),
            std::nullopt);

  scenes::PlayerBot bot(f.engine());
  ASSERT_TRUE(bot.play(1, 40000)) << fileName << ": " << bot.problem();
  const scenes::LevelReport& report = bot.reports().at(0);
  EXPECT_EQ(report.level, level);
  // Each LevelData entry is one stack, so two entries must take exactly two drops; a stack dropped
  // twice would raise the count.
  EXPECT_EQ(report.drops, static_cast<int>(record->LevelData.size())) << fileName;
  EXPECT_EQ(log.errors(), std::vector<std::string>{}) << fileName;
}

// Range leaves out its end, so this runs levels 0 to 19; a level 20 needs the end raised. The
// suffix must stay unique and alphanumeric for gtest.
INSTANTIATE_TEST_SUITE_P(DataFolder, EveryLevel, ::testing::Range(0, 20),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

}  // namespace
