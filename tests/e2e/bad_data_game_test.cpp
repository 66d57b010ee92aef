// Broken level and camera files met by the running game: each case breaks one file of a copy of the
// data folder, then the game is started from its launch scene on the headless backend at the level
// that reads it and played by the autoplay. The game must name the file and what is wrong in its log,
// build the next level that loads and play it as the stored level (or frame the board by its size when
// the camera has no usable entry for it, or play the level as it is when it is playable), and stay
// playable: the autoplay still wins the level.

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/backend/headless/headless_backend.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/sdk/analytics.h"
#include "engine/store/key_value_store.h"
#include "game/board/CameraPlacement.h"
#include "game/board/DragLevelManager.h"
#include "scenes/play/autoplay.h"
#include "scenes/scenes.h"
#include "tests/e2e/e2e_support.h"

namespace {

namespace fs = std::filesystem;
using tq::vorn::game::DragLevelManager;

constexpr int kBrokenLevel = 3;  // reads LevelDatas/LevelData_0003.json (picture 3); level 4 is the next that loads
constexpr long long kFrameBudget = 20000;
const char* const kLevelFile = "LevelDatas/LevelData_0003.json";
const char* const kCameraFile = "LevelDatas/Camera.json";
const char* const kPictureFile = "Pictures/Level_03.jpg";

// A copy of the data folder made of links to the real files, except the one file a case replaces.
fs::path linkDataFolder(const fs::path& into) {
  const fs::path source = PICSTACK_DATA_DIR;
  const fs::path data = into / "data";
  fs::create_directories(data);
  for (const fs::directory_entry& entry : fs::directory_iterator(source)) {
    const fs::path name = entry.path().filename();
    if (name != "LevelDatas" && name != "Pictures") {
      fs::create_symlink(entry.path(), data / name);
      continue;
    }
    fs::create_directories(data / name);
    for (const fs::directory_entry& file : fs::directory_iterator(entry.path()))
      fs::create_symlink(file.path(), data / name / file.path().filename());
  }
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

// The shipped file, changed by `edit`.
std::string edited(const char* file, const std::function<void(nlohmann::json&)>& edit) {
  std::ifstream in(fs::path(PICSTACK_DATA_DIR) / file);
  nlohmann::json json = nlohmann::json::parse(in);
  edit(json);
  return json.dump(2);
}

// What a case puts where the file was.
using Make = std::function<void(const fs::path&)>;
Make text(std::string content) {
  return [content](const fs::path& at) { std::ofstream(at, std::ios::binary) << content; };
}
Make removed() {
  return [](const fs::path&) {};
}
Make fifo() {
  return [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); };
}
Make linkTo(fs::path target) {
  return [target](const fs::path& at) { fs::create_symlink(target, at); };
}
Make linkLoop() {
  return [](const fs::path& at) { fs::create_symlink(at, at); };
}

// What the game makes of the file.
enum class Outcome {
  Replaced,      // the level cannot be played: the next one is built in its place and becomes the stored Level
  Played,        // the level is played as it is (a warning may say what its author should look at)
  DefaultFrame,  // the level is played, framed by its size because the camera file gives it no placement
};

struct BrokenFile {
  const char* name;
  const char* file;                  // under data/
  Make make;
  Outcome outcome;
  std::vector<std::string> logged;   // texts one warning or error must hold, besides the file's name; none: silence
};

// What a cell of the level file gets once its last dealt stack is taken away: "target cell 5 gets 8
// pieces" (every cell of a shipped level gets nine).
std::string shortCellOfLastStack(const char* file) {
  std::string text;
  edited(file, [&](nlohmann::json& j) {
    const nlohmann::json& last = j["LevelData"].back();
    text = fmt::format("target cell {} gets {} pieces", last.back().get<int>(), 9 - (last.size() - 1));
  });
  return text;
}

// The stack of a cell the level file fills from the start (nine pieces of FullSlots), its cell last:
// more pieces sent there are spare, and the level is still won without them.
nlohmann::json fullCellStack(const char* file) {
  nlohmann::json full;
  edited(file, [&](nlohmann::json& j) {
    for (const auto& stack : j["FullSlots"])
      if (full.is_null() && stack.size() == 10) full = stack;
  });
  return full;
}

std::vector<BrokenFile> brokenFiles() {
  const std::string stack = "[1, 2, 3, 4, 5, 6, 7, 8, 9, 0]";
  const Outcome replaced = Outcome::Replaced;
  const Outcome framed = Outcome::DefaultFrame;
  return {
      {"EmptyLevelFile", kLevelFile, text(""), replaced, {"(level 3) gives no level: the file is empty"}},
      {"MissingLevelFile", kLevelFile, removed(), replaced, {"(level 3) gives no level", "No such file or directory"}},
      {"LevelFileIsAFifo", kLevelFile, fifo(), replaced, {"it is a FIFO, not a regular file"}},
      {"LevelFileLinkedToDevZero", kLevelFile, linkTo("/dev/zero"), replaced, {"it is a character device"}},
      {"LevelFileLinkLoop", kLevelFile, linkLoop(), replaced, {"Too many levels of symbolic links"}},
      {"LevelFileOfTwoMegabytes", kLevelFile, text(std::string(2 << 20, ' ')), replaced,
       {"it holds 2097152 bytes, more than the 1048576 a file of this kind may have"}},
      {"LevelFileNotJson", kLevelFile, text("Type: 3, LevelData: [[1, 0]"), replaced, {"gives no level", "parse error"}},
      {"TypeIsText", kLevelFile, text(level("\"three\"", "", stack)), replaced, {"type must be number"}},
      {"LevelDataIsAnObject", kLevelFile, text(R"({"Type": 3, "FullSlots": [], "LevelData": {"a": 1}})"), replaced,
       {"type must be array"}},
      {"SegmentTypeIsText", kLevelFile, text(level("3", "", "[1, \"two\", 0]")), replaced, {"type must be number"}},
      {"SegmentTypeIsAFraction", kLevelFile, text(level("3", "", "[1, 2.5, 0]")), replaced,
       {"LevelData[0][1]: the number 2.5 is not a whole number"}},
      {"LevelDataMissing", kLevelFile, text(R"({"Type": 3, "FullSlots": []})"), replaced, {"the level has no stacks"}},
      // An absent key leaves its list empty: the stacks that stood in place are dealt instead.
      {"FullSlotsMissing", kLevelFile, text(edited(kLevelFile, [](nlohmann::json& j) {
         for (const nlohmann::json& stack : j["FullSlots"]) j["LevelData"].push_back(stack);
         j.erase("FullSlots");
       })),
       Outcome::Played, {}},
      {"NegativeType", kLevelFile, text(level("-1", "", stack)), replaced, {"Type -1 is negative"}},
      {"TypeBeyondThe32BitRange", kLevelFile, text(level("99999999999", "", stack)), replaced,
       {"Type: the number 99999999999 is outside the 32-bit integer range"}},
      {"HugeTargetCell", kLevelFile, text(level("3", "", "[1, 2, 2147483647]")), replaced,
       {"target cell 2147483647 is outside"}},
      {"NegativeTargetCellOutOfRange", kLevelFile, text(level("3", "", "[1, 2, -9999]")), replaced,
       {"target cell -9999 is outside"}},
      {"SegmentTypeZero", kLevelFile, text(level("3", "", "[0, 2, 0]")), replaced, {"segment type 0 is not 1 to 9"}},
      {"SegmentTypeTen", kLevelFile, text(level("3", "[10, 1]", "")), replaced,
       {"FullSlots[0][0]", "segment type 10 is not 1 to 9"}},
      {"OneNumberStack", kLevelFile, text(level("3", "", stack + ", [5]")), replaced,
       {"LevelData[1]", "at least two numbers"}},
      {"StackOfTenPieces", kLevelFile, text(level("3", "", "[1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 0]")), replaced,
       {"at most nine pieces"}},
      {"TenThousandStacksOnOneCell", kLevelFile, text(level("3", "", stacks(10000, "[1, 0]"))), replaced,
       {"target cell 1 gets no pieces", "cannot be won"}},
      // A megabyte of small stacks took seconds and a gigabyte to build.
      {"MoreStacksThanALevelMayHave", kLevelFile, text(level("3", "", stacks(131023, "[1, 0]"))), replaced,
       {"the level has 131023 stacks in FullSlots and LevelData; a level may have at most 20000"}},
      {"MorePiecesThanALevelMayHave", kLevelFile, text(level("3", "", stacks(2300, stack))), replaced,
       {"the level has 20700 pieces in FullSlots and LevelData; a level may have at most 20000"}},
      {"TypeWithoutAPicture", kLevelFile, text(level("20", "", stack)), replaced, {"Type 20 names no picture"}},
      {"EveryCellAlreadyFull", kLevelFile, text(level("3", fullCells(20), "")), replaced, {"no cell is left to complete"}},
      {"NoStacks", kLevelFile, text(level("3", "", "")), replaced, {"the level has no stacks"}},
      {"ACellShortOfNine", kLevelFile,
       text(edited(kLevelFile, [](nlohmann::json& j) { j["LevelData"].erase(j["LevelData"].size() - 1); })), replaced,
       {shortCellOfLastStack(kLevelFile) + " from FullSlots and LevelData", "cannot be won"}},
      {"KeysNoFieldReads", kLevelFile, text(edited(kLevelFile, [](nlohmann::json& j) {
         j["Reviewed"] = true;
         j["Difficulty"] = 0.5;
         j["GeneratedAt"] = 20250101120000;
       })),
       Outcome::Played, {}},
      {"ACellGetsMoreThanNine", kLevelFile, text(edited(kLevelFile, [](nlohmann::json& j) {
         // Two spare pieces under one of the standing stack's type, which a player (and the bot)
         // cannot merge onto it: the level is won with them left on the spawn row.
         const nlohmann::json full = fullCellStack(kLevelFile);
         j["LevelData"].push_back({full[0], full[1], full.back()});
       })),
       Outcome::Played,
       {fmt::format("more than 9 pieces go to a cell (cell {} gets 11)", fullCellStack(kLevelFile).back().get<int>())}},
      {"PictureMissing", kPictureFile, removed(), replaced, {"cannot load the image", "No such file or directory"}},
      {"PictureDeclaresThirtyThousandPixels", kPictureFile,
       text(std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x75\x30\0\0\x75\x30\x08\x06\0\0\0", 29)), replaced,
       {"it is 30000 x 30000 pixels; pictures may be at most 4096 x 4096"}},
      {"CameraFileMissing", kCameraFile, removed(), framed, {"gives no placements", "No such file or directory"}},
      {"CameraFileEmpty", kCameraFile, text(""), framed, {"gives no placements: the file is empty"}},
      {"CameraFileNotJson", kCameraFile, text("{\"CameraDatas\": ["), framed,
       {"gives no placements: [json.exception.parse_error"}},
      {"CameraFileIsAFifo", kCameraFile, fifo(), framed, {"it is a FIFO, not a regular file"}},
      {"CameraPositionOfOneNumber", kCameraFile,
       text(R"({"CameraDatas": [{"RowCount": 7, "ColumnCount": 6, "OSize": 5, "Position": [1], "Rotation": [60, 0, 0]}]})"),
       framed, {"CameraDatas[0]: Position has 1 numbers"}},
      {"CameraSizeIsText", kCameraFile,
       text(R"({"CameraDatas": [{"RowCount": "six", "ColumnCount": 5, "OSize": 5, "Position": [1, 2, 3], )"
            R"("Rotation": [60, 0, 0]}]})"),
       framed, {"CameraDatas[0]: [json.exception.type_error.302] type must be number, but is string"}},
      {"CameraLensOfZeroForThisBoard", kCameraFile, text(edited(kCameraFile, [](nlohmann::json& j) {
         for (nlohmann::json& entry : j["CameraDatas"])
           if (entry["RowCount"] == 7 && entry["ColumnCount"] == 6) entry["OSize"] = 0;
       })),
       framed, {"OSize 0 is not a lens size", "the entry is left out"}},
      {"CameraRowCountAFraction", kCameraFile, text(edited(kCameraFile, [](nlohmann::json& j) {
         for (nlohmann::json& entry : j["CameraDatas"])
           if (entry["RowCount"] == 7 && entry["ColumnCount"] == 6) entry["RowCount"] = 6.9;
       })),
       framed, {"RowCount: the number 6.9 is not a whole number"}},
      {"CameraKeysNoFieldReads", kCameraFile,
       text(edited(kCameraFile, [](nlohmann::json& j) { j["GeneratedAt"] = 20250101120000; })), Outcome::Played, {}},
      {"CameraEntryForNoBoard", kCameraFile, text(R"({"CameraDatas": []})"), framed, {"has no placement for a board of"}},
  };
}

// Failures name the case, not the bytes of the record.
void PrintTo(const BrokenFile& c, std::ostream* os) { *os << c.name; }

class BrokenDataFile : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(BrokenDataFile, IsLoggedWithItsNameAndTheGamePlaysOn) {
  const BrokenFile& c = GetParam();
  e2e::ScratchFolder scratch("bad-data");
  const fs::path data = linkDataFolder(scratch.path());
  const fs::path broken = data / c.file;
  fs::remove(broken);
  c.make(broken);

  engine::CaptureSink log;
  engine::HeadlessBackend backend;
  engine::Engine engine(backend, engine::EngineOptions{data, {}, true, true});
  engine.store().setInt("Level", kBrokenLevel);
  engine.store().setInt("Tutorial", 1);
  scenes::registerScenes(engine.scenes());
  engine.scenes().load(scenes::kLaunchScene);
  engine.scenes().applyPendingLoad();

  // The level that cannot be played is replaced by the next, which is then the level played and saved.
  const int played = c.outcome == Outcome::Replaced ? kBrokenLevel + 1 : kBrokenLevel;
  const scenes::AutoplayResult result = scenes::runAutoplay(engine, 1, kFrameBudget, nullptr);
  ASSERT_EQ(result.levelsWon, 1) << ::testing::PrintToString(log.errors());
  ASSERT_EQ(result.won.size(), 1u);
  EXPECT_EQ(result.won[0].level, played);
  EXPECT_EQ(engine.store().getInt("Level"), played + 1) << "the next-level button raises the level played";
  const std::vector<engine::ProgressionEvent> events = engine.analytics().storedEvents();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front().id, e2e::levelId(played));

  std::vector<std::string> problems = log.errors();
  for (const std::string& w : log.warnings()) problems.push_back(w);
  if (c.logged.empty()) {
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
  } else {
    // One message names the file and says what is wrong with it.
    bool named = false;
    for (const std::string& message : problems) {
      bool all = message.find(c.file) != std::string::npos;
      for (const std::string& text : c.logged) all = all && message.find(text) != std::string::npos;
      named = named || all;
    }
    EXPECT_TRUE(named) << "no message names " << c.file << " with " << ::testing::PrintToString(c.logged)
                       << "; the messages: " << ::testing::PrintToString(problems);
  }

  const auto* board = engine.scene().findObjectOfType<DragLevelManager>();
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(board->_virtualCamera);
  if (c.outcome == Outcome::DefaultFrame) {
    // Nothing is wrong with the levels; the board is framed from its size instead.
    EXPECT_FALSE(log.contains(engine::LogLevel::Warning, "cannot be built"));
    const tq::vorn::game::CameraPlacement expected =
        tq::vorn::game::DefaultCameraPlacement(board->_rows, board->_columns);
    EXPECT_FLOAT_EQ(board->_virtualCamera->orthographicSize, expected.orthographicSize);
    const glm::vec3 position = board->_virtualCamera->sceneObject().transform().position();
    EXPECT_NEAR(position.x, expected.position.x, 1e-3f);
    EXPECT_NEAR(position.y, expected.position.y, 1e-3f);
    EXPECT_NEAR(position.z, expected.position.z, 1e-3f);
  } else if (c.outcome == Outcome::Replaced) {
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning,
                             fmt::format("level {} cannot be built; building level {} in its place", kBrokenLevel,
                                         kBrokenLevel + 1)))
        << ::testing::PrintToString(log.warnings());
  }
}

INSTANTIATE_TEST_SUITE_P(GameLevel, BrokenDataFile, ::testing::ValuesIn(brokenFiles()),
                         [](const ::testing::TestParamInfo<BrokenFile>& info) { return std::string(info.param.name); });

}  // namespace
