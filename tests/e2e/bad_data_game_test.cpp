// Broken level and camera files met by the running game: each case breaks one file of a copy of the
// data folder, then the game is started from its launch scene on the headless backend at the level
// that reads it and played by the autoplay. The game must name the file and what is wrong in its log,
// build the next level that loads (or frame the board by its size when the camera has no entry for
// it), and stay playable: the autoplay still wins the level.

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/backend/headless/headless_backend.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/key_value_store.h"
#include "game/board/CameraPlacement.h"
#include "game/board/DragLevelManager.h"
#include "scenes/play/autoplay.h"
#include "scenes/scenes.h"
#include "tests/e2e/e2e_support.h"

namespace {

namespace fs = std::filesystem;
using tq::vorn::game::DragLevelManager;

constexpr int kBrokenLevel = 3;  // reads LevelDatas/LevelData_0003.json; level 4 is the next that loads
constexpr long long kFrameBudget = 20000;
const char* const kLevelFile = "LevelData_0003.json";
const char* const kCameraFile = "Camera.json";

// A copy of the data folder made of links to the real files, except the one file a case replaces.
fs::path linkDataFolder(const fs::path& into) {
  const fs::path source = PICSTACK_DATA_DIR;
  const fs::path data = into / "data";
  fs::create_directories(data / "LevelDatas");
  for (const fs::directory_entry& entry : fs::directory_iterator(source))
    if (entry.path().filename() != "LevelDatas") fs::create_symlink(entry.path(), data / entry.path().filename());
  for (const fs::directory_entry& entry : fs::directory_iterator(source / "LevelDatas"))
    fs::create_symlink(entry.path(), data / "LevelDatas" / entry.path().filename());
  return data;
}

std::string stacks(int count, const std::string& stack) {
  std::string text;
  for (int i = 0; i < count; ++i) text += (i ? "," : "") + stack;
  return text;
}

// A full stack of nine on each of the first `count` cells.
std::string fullCells(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += fmt::format("{}[1, 2, 3, 4, 5, 6, 7, 8, 9, {}]", i ? "," : "", i);
  return text;
}

// A level record with the given picture and lists.
std::string level(const std::string& type, const std::string& fullSlots, const std::string& levelData) {
  return fmt::format(R"({{"Type": {}, "FullSlots": [{}], "LevelData": [{}]}})", type, fullSlots, levelData);
}

struct BrokenFile {
  const char* name;
  const char* file;                    // under LevelDatas/
  std::optional<std::string> content;  // nothing: the file is removed
  std::vector<std::string> logged;     // texts one warning or error must hold, besides the file's name
};

std::vector<BrokenFile> brokenFiles() {
  const std::string stack = "[1, 2, 3, 4, 5, 6, 7, 8, 9, 0]";
  return {
      {"EmptyLevelFile", kLevelFile, "", {"(level 3) is missing or cannot be read: the file is empty"}},
      {"MissingLevelFile", kLevelFile, std::nullopt, {"(level 3) is missing or cannot be read: there is no such file"}},
      {"LevelFileNotJson", kLevelFile, "Type: 3, LevelData: [[1, 0]", {"cannot be read", "parse error"}},
      {"TypeIsText", kLevelFile, level("\"three\"", "", stack), {"cannot be read", "type must be number"}},
      {"LevelDataIsAnObject", kLevelFile, R"({"Type": 3, "FullSlots": [], "LevelData": {"a": 1}})",
       {"cannot be read", "type must be array"}},
      {"SegmentTypeIsText", kLevelFile, level("3", "", "[1, \"two\", 0]"), {"cannot be read", "type must be number"}},
      {"LevelDataMissing", kLevelFile, R"({"Type": 3, "FullSlots": []})", {"cannot be read", "'LevelData' not found"}},
      {"NegativeType", kLevelFile, level("-1", "", stack), {"Type -1 is negative"}},
      {"TypeBeyondThe32BitRange", kLevelFile, level("99999999999", "", stack),
       {"the number 99999999999 is outside the 32-bit integer range"}},
      {"HugeTargetCell", kLevelFile, level("3", "", "[1, 2, 2147483647]"), {"target cell 2147483647 is outside"}},
      {"NegativeTargetCellOutOfRange", kLevelFile, level("3", "", "[1, 2, -9999]"), {"target cell -9999 is outside"}},
      {"SegmentTypeZero", kLevelFile, level("3", "", "[0, 2, 0]"), {"segment type 0 is not 1 to 9"}},
      {"SegmentTypeTen", kLevelFile, level("3", "[10, 1]", ""), {"FullSlots[0][0]", "segment type 10 is not 1 to 9"}},
      {"OneNumberStack", kLevelFile, level("3", "", stack + ", [5]"), {"LevelData[1]", "at least two numbers"}},
      {"StackOfTenPieces", kLevelFile, level("3", "", "[1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 0]"), {"at most nine pieces"}},
      {"TenThousandStacks", kLevelFile, level("3", "", stacks(10000, "[1, 0]")),
       {"LevelData[9]: cell 0 gets 10 pieces"}},
      {"TypeWithoutAPicture", kLevelFile, level("20", "", stack), {"Type 20 names no picture"}},
      {"EveryCellAlreadyFull", kLevelFile, level("0", fullCells(12), ""), {"no cell is left to complete"}},
      {"CameraFileMissing", kCameraFile, std::nullopt, {"has no placement for a board of"}},
      {"CameraFileEmpty", kCameraFile, "", {"has no placement for a board of"}},
      {"CameraFileNotJson", kCameraFile, "{\"CameraDatas\": [", {"has no placement for a board of"}},
      {"CameraPositionOfOneNumber", kCameraFile,
       R"({"CameraDatas": [{"RowCount": 6, "ColumnCount": 5, "OSize": 5, "Position": [1], "Rotation": [60, 0, 0]}]})",
       {"has no placement for a board of"}},
      {"CameraSizeIsText", kCameraFile,
       R"({"CameraDatas": [{"RowCount": "six", "ColumnCount": 5, "OSize": 5, "Position": [1, 2, 3], )"
       R"("Rotation": [60, 0, 0]}]})",
       {"has no placement for a board of"}},
      {"CameraEntryForNoBoard", kCameraFile, R"({"CameraDatas": []})", {"has no placement for a board of"}},
  };
}

// Failures name the case, not the bytes of the record.
void PrintTo(const BrokenFile& c, std::ostream* os) { *os << c.name; }

class BrokenDataFile : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(BrokenDataFile, IsLoggedWithItsNameAndTheGamePlaysOn) {
  const BrokenFile& c = GetParam();
  e2e::ScratchFolder scratch("bad-data");
  const fs::path data = linkDataFolder(scratch.path());
  const fs::path broken = data / "LevelDatas" / c.file;
  fs::remove(broken);
  if (c.content) std::ofstream(broken, std::ios::binary) << *c.content;
  const bool cameraCase = std::string(c.file) == kCameraFile;

  engine::CaptureSink log;
  engine::HeadlessBackend backend;
  engine::Engine engine(backend, engine::EngineOptions{data, {}, true, true});
  engine.store().setInt("Level", kBrokenLevel);
  engine.store().setInt("Tutorial", 1);
  scenes::registerScenes(engine.scenes());
  engine.scenes().load(scenes::kLaunchScene);
  engine.scenes().applyPendingLoad();

  const scenes::AutoplayResult result = scenes::runAutoplay(engine, 1, kFrameBudget, nullptr);
  ASSERT_EQ(result.levelsWon, 1) << ::testing::PrintToString(log.errors());
  ASSERT_EQ(result.won.size(), 1u);
  EXPECT_EQ(result.won[0].level, kBrokenLevel);
  EXPECT_EQ(engine.store().getInt("Level"), kBrokenLevel + 1) << "the next-level button still raises the level";

  // One message names the file and says what is wrong with it.
  std::vector<std::string> problems = log.errors();
  for (const std::string& w : log.warnings()) problems.push_back(w);
  bool named = false;
  for (const std::string& message : problems) {
    bool all = message.find(std::string("LevelDatas/") + c.file) != std::string::npos;
    for (const std::string& text : c.logged) all = all && message.find(text) != std::string::npos;
    named = named || all;
  }
  EXPECT_TRUE(named) << "no message names " << c.file << " with " << ::testing::PrintToString(c.logged)
                     << "; the messages: " << ::testing::PrintToString(problems);

  if (cameraCase) {
    // Nothing is wrong with the levels; the board is framed from its size instead.
    EXPECT_FALSE(log.contains(engine::LogLevel::Warning, "cannot be built"));
    const auto* board = engine.scene().findObjectOfType<DragLevelManager>();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(board->_virtualCamera);
    const tq::vorn::game::CameraPlacement expected =
        tq::vorn::game::DefaultCameraPlacement(board->_rows, board->_columns);
    EXPECT_FLOAT_EQ(board->_virtualCamera->orthographicSize, expected.orthographicSize);
    const glm::vec3 position = board->_virtualCamera->sceneObject().transform().position();
    EXPECT_NEAR(position.x, expected.position.x, 1e-3f);
    EXPECT_NEAR(position.y, expected.position.y, 1e-3f);
    EXPECT_NEAR(position.z, expected.position.z, 1e-3f);
  } else {
    // The level that cannot be built is played with the next file that loads in its place.
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning,
                             fmt::format("level {} cannot be built; building level {} in its place", kBrokenLevel,
                                         kBrokenLevel + 1)))
        << ::testing::PrintToString(log.warnings());
  }
}

INSTANTIATE_TEST_SUITE_P(GameLevel, BrokenDataFile, ::testing::ValuesIn(brokenFiles()),
                         [](const ::testing::TestParamInfo<BrokenFile>& info) { return std::string(info.param.name); });

}  // namespace
