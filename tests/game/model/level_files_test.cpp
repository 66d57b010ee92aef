// Level and camera files: which file a level reads, the camera look-up, and the files that give no
// record. Each test writes its own small data folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/store/key_value_store.h"
#include "game/model/GameModel.h"

namespace {

namespace fs = std::filesystem;
using engine::CaptureSink;
using tq::vorn::game::GameModel;

struct LevelFilesTest : ::testing::Test {
  fs::path dir = fs::temp_directory_path() /
                 ("picstack_levels_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::unique_ptr<engine::KeyValueStore> store = engine::KeyValueStore::openInMemory();
  CaptureSink log;

  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir / "LevelDatas");
  }
  void TearDown() override { fs::remove_all(dir); }

  void write(const std::string& name, const std::string& text) {
    std::ofstream(dir / "LevelDatas" / name, std::ios::binary) << text;
  }
  // Level file n has Type n, so the record tells which file was read.
  void writeNumberedLevels(int count) {
    for (int n = 0; n < count; ++n)
      write(GameModel::LevelFileName(n), fmt::format(R"({{"Type": {}, "FullSlots": [], "LevelData": [[1, 0]]}})", n));
  }
};

TEST_F(LevelFilesTest, LevelNumbersMapToFilesAndWrapPastTheLastFile) {
  writeNumberedLevels(20);
  GameModel model(*store, dir);
  const std::vector<std::pair<int, int>> levelToFile = {{0, 0},  {1, 1},  {7, 7},  {19, 19}, {20, 1},
                                                        {37, 18}, {38, 19}, {39, 1}, {57, 19}, {58, 1}};
  for (const auto& [level, file] : levelToFile) {
    const auto record = model.GetLevelData(level);
    ASSERT_TRUE(record) << level;
    EXPECT_EQ(record->Type, file) << level;
  }
}

TEST_F(LevelFilesTest, LogsStoredLevelRequestedLevelAndFile) {
  writeNumberedLevels(20);
  GameModel model(*store, dir);
  model.Level(20);
  log.clear();
  model.GetLevelData(20);
  EXPECT_EQ(log.infos(), (std::vector<std::string>{"20 | 1 | LevelData_0001"}));
  EXPECT_EQ(GameModel::LevelFileName(7), "LevelData_0007.json");
  EXPECT_EQ(GameModel::LevelFileName(12345), "LevelData_12345.json");
}

TEST_F(LevelFilesTest, ReadsEveryFieldOfALevel) {
  write("LevelData_0003.json", R"({"Type": 2, "FullSlots": [[3, 8, 0]], "LevelData": [[2, 1, -5], [6, 4]]})");
  GameModel model(*store, dir);
  const auto record = model.GetLevelData(3);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->Type, 2);
  EXPECT_EQ(record->FullSlots, (std::vector<std::vector<int>>{{3, 8, 0}}));
  EXPECT_EQ(record->LevelData, (std::vector<std::vector<int>>{{2, 1, -5}, {6, 4}}));
}

TEST_F(LevelFilesTest, MissingEmptyAndMalformedLevelFilesGiveNoRecordSilently) {
  GameModel model(*store, dir);
  const std::vector<std::pair<std::string, std::string>> files = {
      {"empty", ""},
      {"spaces", "   \n"},
      {"not json", "level one"},
      {"cut short", R"({"Type": 0, "FullSlots": [[1, 2)"},
      {"null", "null"},
      {"array", "[1, 2]"},
      {"Type a string", R"({"Type": "0", "FullSlots": [], "LevelData": []})"},
      {"list of numbers", R"({"Type": 0, "FullSlots": [1, 2], "LevelData": []})"},
      {"missing LevelData", R"({"Type": 0, "FullSlots": []})"},
      {"huge number", R"({"Type": 0, "FullSlots": [], "LevelData": [[1, 99999999999]]})"},
      {"huge float", R"({"Type": 1e40, "FullSlots": [], "LevelData": []})"},
      {"negative Type", R"({"Type": -1, "FullSlots": [], "LevelData": [[1, 0]]})"},
  };
  EXPECT_FALSE(model.GetLevelData(5)) << "missing file";
  for (const auto& [what, text] : files) {
    write("LevelData_0005.json", text);
    EXPECT_FALSE(model.GetLevelData(5)) << what;
  }
  EXPECT_TRUE(log.errors().empty());
  EXPECT_TRUE(log.warnings().empty());
}

TEST_F(LevelFilesTest, DataFolderGivenAsFileUrlIsReadThroughTheRequest) {
  writeNumberedLevels(3);
  GameModel model(*store, "file://" + dir.string());
  const auto record = model.GetLevelData(2);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->Type, 2);
}

TEST_F(LevelFilesTest, BrokenWrapSettingsAreReportedNotCrashed) {
  writeNumberedLevels(3);
  GameModel model(*store, dir);
  model.maxLevel = 0;
  EXPECT_FALSE(model.GetLevelData(5));
  model.maxLevel = 19;
  model.jsonSize = 0;
  EXPECT_FALSE(model.GetLevelData(2));
  EXPECT_EQ(log.errors().size(), 2u);
}

TEST_F(LevelFilesTest, CameraLookUpTakesTheFirstEntryOfTheRequestedSize) {
  write("Camera.json", R"({"CameraDatas": [
    {"RowCount": 9, "ColumnCount": 11, "OSize": 4.5, "Position": [1, 2, 3], "Rotation": [60, 0, 0]},
    {"RowCount": 11, "ColumnCount": 11, "OSize": 6, "Position": [5.5, 17.2, -7.1], "Rotation": [60, 0, 0]},
    {"RowCount": 11, "ColumnCount": 11, "OSize": 9, "Position": [0, 0, 0], "Rotation": [0, 0, 0]}]})");
  GameModel model(*store, dir);
  const auto camera = model.GetCameraData(11, 11);
  ASSERT_TRUE(camera);
  EXPECT_FLOAT_EQ(camera->OSize, 6.0f);
  EXPECT_EQ(camera->Position, (std::vector<float>{5.5f, 17.2f, -7.1f}));
  EXPECT_EQ(camera->Rotation, (std::vector<float>{60.0f, 0.0f, 0.0f}));
  EXPECT_FLOAT_EQ(model.GetCameraData(9, 11)->OSize, 4.5f);
  EXPECT_FALSE(model.GetCameraData(10, 10));
  EXPECT_FALSE(model.GetCameraData(11, 9));  // rows and columns are not interchangeable
  ASSERT_TRUE(model.GetCameraDataList());
  EXPECT_EQ(model.GetCameraDataList()->CameraDatas.size(), 3u);
}

TEST_F(LevelFilesTest, MissingEmptyAndMalformedCameraFilesGiveNothing) {
  GameModel model(*store, dir);
  EXPECT_FALSE(model.GetCameraDataList()) << "missing file";
  const std::vector<std::pair<std::string, std::string>> files = {
      {"empty", ""},
      {"not json", "{"},
      {"no list", R"({"Cameras": []})"},
      {"OSize a string", R"({"CameraDatas": [{"RowCount": 6, "ColumnCount": 5, "OSize": "5", "Position": [0, 0, 0], "Rotation": [0, 0, 0]}]})"},
      {"short Position", R"({"CameraDatas": [{"RowCount": 6, "ColumnCount": 5, "OSize": 5, "Position": [0, 0], "Rotation": [0, 0, 0]}]})"},
      {"short Rotation", R"({"CameraDatas": [{"RowCount": 6, "ColumnCount": 5, "OSize": 5, "Position": [0, 0, 0], "Rotation": []}]})"},
      {"huge OSize", R"({"CameraDatas": [{"RowCount": 6, "ColumnCount": 5, "OSize": 1e39, "Position": [0, 0, 0], "Rotation": [0, 0, 0]}]})"},
  };
  for (const auto& [what, text] : files) {
    write("Camera.json", text);
    EXPECT_FALSE(model.GetCameraDataList()) << what;
    EXPECT_FALSE(model.GetCameraData(6, 5)) << what;
  }
  EXPECT_TRUE(log.entries().empty());
}

TEST(ShippedData, EveryShippedLevelAndTheCameraFileRead) {
  const fs::path data = fs::path(PICSTACK_SOURCE_DIR) / "data";
  auto store = engine::KeyValueStore::openInMemory();
  GameModel model(*store, data);
  for (int level = 0; level <= model.maxLevel; ++level) EXPECT_TRUE(model.GetLevelData(level)) << level;
  EXPECT_TRUE(model.GetCameraDataList());
}

}  // namespace
