// Broken level and camera files, read the way the board reads them: through GameModel from a data
// folder, then the level validation with the board's picture and the number of pictures. Each one
// must give no record or a message that names the file, the list, the position and the fault, and
// none may crash.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/store/key_value_store.h"
#include "game/model/GameModel.h"
#include "game/model/LevelDataValidation.h"

namespace {

namespace fs = std::filesystem;
using tq::vorn::game::GameModel;
using tq::vorn::game::LevelDataValidation;

// The board of a 640 x 768 picture: 5 columns x 6 rows, target cells 0 to 11; twenty pictures.
constexpr float kPictureWidth = 640.0f;
// Without its outer ring, a board of 5 x 6 cells has 3 x 4 = 12 interior cells, which gives the
// target cells 0 to 11. Changing either side of the picture changes the sizes quoted in the
// expected messages.
constexpr float kPictureHeight = 768.0f;
// Types count from 0, so 19 is the last that names a picture and 20 the first that does not.
constexpr int kPictureCount = 20;
constexpr int kLevel = 5;
// Has to agree with kLevel: the cases write this file and then ask the model for that level.
constexpr const char* kLevelFile = "LevelData_0005.json";  // the file level 5 reads

struct BadDataTest : ::testing::Test {
  // The process id and the test's name keep runs side by side out of each other's folders. The
  // initialiser may ask for the current test because a fixture is constructed only for a test that
  // is running.
  fs::path dir = fs::temp_directory_path() /
                 ("picstack_bad_data_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Kept in memory, so each test starts without stored progress and leaves none behind. The models
  // refer to it and must not outlive it.
  std::unique_ptr<engine::KeyValueStore> store = engine::KeyValueStore::openInMemory();
  engine::CaptureSink log;

  void SetUp() override {
    // Clears what an interrupted run may have left under the same name; removing a folder that
    // does not exist is no error.
    fs::remove_all(dir);
    fs::create_directories(dir / "LevelDatas");
  }
  void TearDown() override { fs::remove_all(dir); }

  void write(const std::string& name, const std::string& text) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a model opens the file.
    std::ofstream(dir / "LevelDatas" / name, std::ios::binary | std::ios::trunc) << text;
  }

  // No record, or the first problem the board would meet; "valid" when there is none.
  std::string verdictOn(const std::string& levelText) {
    // Writes the text as level 5, reads it back through a new model, then runs the two checks and
    // returns the first complaint. Each case replaces the file of the one before.
    write(kLevelFile, levelText);
    GameModel model(*store, dir);
    const auto level = model.GetLevelData(kLevel);
    // The reader's refusals end here, whatever their reason. Text that gets further was read into
    // a record, and what is wrong with it is for the validation to say.
    if (!level) return "no record";
    const std::string file = kLevelFile;
    // The Type is checked first, so a file with a bad Type and a bad stack is reported for its
    // Type.
    if (auto problem = LevelDataValidation::ValidateType(*level, file, kPictureCount)) return *problem;
    if (auto problem = LevelDataValidation::Validate(*level, file, kPictureWidth, kPictureHeight)) return *problem;
    return "valid";
  }
};

// n stacks of one piece each on cell 0, then `last` as the final stack.
std::string manyStacks(int n, const std::string& last) {
  // Each generated stack brings its own trailing comma, so the final one must be given or the text
  // is not JSON. With n = 9999 the last stack has index 9999 and is the ten-thousandth.
  std::string text = R"({"Type": 1, "FullSlots": [], "LevelData": [)";
  for (int i = 0; i < n; ++i) text += "[3, 0], ";
  return text + last + "]}";
}

// The brackets balance, so the syntax gives no reason to refuse the text, but a reader that
// recursed once for each level could run out of stack. At a depth of 100000 it is 200000
// characters long, well under the size limit of a data file.
std::string deeplyNested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST_F(BadDataTest, BrokenLevelFilesGiveNoRecordOrSayWhatIsWrongAndWhere) {
  struct Case {
    const char* what;
    std::string text;
    std::string verdict;
  };
  // Validation messages open with the file's name; "no record" and "valid" stand without it.
  const std::string at = "LevelData_0005.json: ";
  // The numbers sit on both sides of the line between reader and validation. 4294967296 is 2^32,
  // does not fit an int and would turn into the valid Type 0 if it were cut to 32 bits, so the
  // reader refuses it. 2147483647 does fit, so it is read and then found to name no picture.
  // Positions count from 0: in [2, 10, 5] the last number is the target, and the faulty 10 is at
  // [0][1].
  const std::vector<Case> cases = {
      {"sound file", R"({"Type": 1, "FullSlots": [[1, 2, 3, 4, 5, 6, 7, 8, 9, 0]], "LevelData": [[2, -4], [3, 1, 11]]})",
       "valid"},
      {"empty", "", "no record"},
      {"not JSON", "Type 1, LevelData 3 0", "no record"},
      {"cut short", R"({"Type": 1, "FullSlots": [], "LevelData": [[3, 0)", "no record"},
      {"deeply nested", deeplyNested(100000), "no record"},
      {"Type a string", R"({"Type": "1", "FullSlots": [], "LevelData": [[3, 0]]})", "no record"},
      {"LevelData an object", R"({"Type": 1, "FullSlots": [], "LevelData": {"0": [3, 0]}})", "no record"},
      {"stack of strings", R"({"Type": 1, "FullSlots": [], "LevelData": [["3", "0"]]})", "no record"},
      {"FullSlots null", R"({"Type": 1, "FullSlots": null, "LevelData": [[3, 0]]})", "no record"},
      // An absent key leaves its field as a new record has it.
      {"missing Type", R"({"FullSlots": [], "LevelData": [[3, 0]]})", "valid"},
      {"missing FullSlots", R"({"Type": 1, "LevelData": [[3, 0]]})", "valid"},
      {"negative Type", R"({"Type": -1, "FullSlots": [], "LevelData": [[3, 0]]})", "no record"},
      {"huge Type", R"({"Type": 4294967296, "FullSlots": [], "LevelData": [[3, 0]]})", "no record"},
      {"huge target", R"({"Type": 1, "FullSlots": [], "LevelData": [[3, 1e12]]})", "no record"},
      {"Type true", R"({"Type": true, "FullSlots": [], "LevelData": [[3, 0]]})", "no record"},
      {"fractional segment type", R"({"Type": 1, "FullSlots": [], "LevelData": [[2.9, 0]]})", "no record"},
      {"whole number written as a fraction", R"({"Type": 1, "FullSlots": [], "LevelData": [[3, 1.0]]})", "no record"},
      {"largest Type", R"({"Type": 2147483647, "FullSlots": [], "LevelData": [[3, 0]]})",
       at + "Type 2147483647 names no picture: there are 20 (0 to 19)"},
      {"Type without a picture", R"({"Type": 20, "FullSlots": [], "LevelData": [[3, 0]]})",
       at + "Type 20 names no picture: there are 20 (0 to 19)"},
      {"segment type 0", R"({"Type": 1, "FullSlots": [], "LevelData": [[3, 0], [0, 1]]})",
       at + "LevelData[1][0]: segment type 0 is not 1 to 9"},
      {"segment type 10 inside a stack", R"({"Type": 1, "FullSlots": [[2, 10, 5]], "LevelData": [[3, 0]]})",
       at + "FullSlots[0][1]: segment type 10 is not 1 to 9"},
      {"negative segment type", R"({"Type": 1, "FullSlots": [], "LevelData": [[-2147483648, 0]]})",
       at + "LevelData[0][0]: segment type -2147483648 is not 1 to 9"},
      {"target one past the interior", R"({"Type": 1, "FullSlots": [], "LevelData": [[3, 12]]})",
       at + "LevelData[0][1]: target cell 12 is outside the 12 interior cells (0 to 11) of a board of 5 columns "
            "x 6 rows"},
      {"negative target past the interior", R"({"Type": 1, "FullSlots": [], "LevelData": [[3, 1, -2147483647]]})",
       at + "LevelData[0][2]: target cell -2147483647 is outside the 12 interior cells (0 to 11) of a board of 5 "
            "columns x 6 rows"},
      {"one-number list", R"({"Type": 1, "FullSlots": [], "LevelData": [[3, 0], [7]]})",
       at + "LevelData[1]: a stack needs at least two numbers (the segment types, then the target cell), this one "
            "has 1"},
      {"empty list", R"({"Type": 1, "FullSlots": [[]], "LevelData": [[3, 0]]})",
       at + "FullSlots[0]: a stack needs at least two numbers (the segment types, then the target cell), this one "
            "has 0"},
      {"ten pieces", R"({"Type": 1, "FullSlots": [], "LevelData": [[1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 0]]})",
       at + "LevelData[0]: a stack holds at most nine pieces (ten numbers with the target cell), this one has 11 "
            "numbers"},
      {"10,000 stacks, the last one broken", manyStacks(9999, "[3, 40]"),
       at + "LevelData[9999][1]: target cell 40 is outside the 12 interior cells (0 to 11) of a board of 5 columns "
            "x 6 rows"},
      {"every cell already complete",
       [] {
         // Nine segment types and a cell make ten numbers, the most a stack may have, so no single
         // stack is at fault. Only together do they fill cells 0 to 11 and leave nothing to play.
         std::string text = R"({"Type": 1, "LevelData": [], "FullSlots": [)";
         // The comma goes before each stack except the first, because JSON allows none after the
         // last.
         for (int cell = 0; cell < 12; ++cell)
           text += (cell ? ", " : "") + std::string("[1, 2, 3, 4, 5, 6, 7, 8, 9, ") + std::to_string(cell) + "]";
         return text + "]}";
       }(),
       at + "no cell is left to complete: FullSlots holds 12 full stacks for the 12 interior cells"},
  };
  for (const Case& c : cases) EXPECT_EQ(verdictOn(c.text), c.verdict) << c.what;
  // Problems are returned, not logged. Info lines are left out of the check because reading a
  // level writes one.
  EXPECT_TRUE(log.errors().empty());
  EXPECT_TRUE(log.warnings().empty());
}

TEST_F(BadDataTest, TenThousandSoundStacksAreReadWholeAndPlayable) {
  std::string text = R"({"Type": 1, "FullSlots": [], "LevelData": [)";
  // The targets run through the 12 cells in turn. 10000 is 12 x 833 + 4, so cells 0 to 3 get 834
  // stacks and the others 833.
  for (int i = 0; i < 10000; ++i) text += fmt::format("{}[3, {}]", i ? ", " : "", i % 12);
  write(kLevelFile, text + "]}");
  GameModel model(*store, dir);
  const auto level = model.GetLevelData(kLevel);
  ASSERT_TRUE(level);
  EXPECT_EQ(level->LevelData.size(), 10000u);
  // The last index is 9999, and 9999 % 12 is 3: segment type 3 on cell 3. Finding it shows that
  // the list was not cut short.
  EXPECT_EQ(level->LevelData.back(), (std::vector<int>{3, 3}));
  EXPECT_EQ(LevelDataValidation::Validate(*level, "LevelData_0005.json", kPictureWidth, kPictureHeight), std::nullopt);
  // Far more pieces than the cells take: playable, with a word for the level's author.
  const auto loads = LevelDataValidation::CheckCellLoads(*level, "LevelData_0005.json",
                                                         LevelDataValidation::BoardSizeOf(kPictureWidth, kPictureHeight));
  // An overfull cell fills only the warning; the problem stays empty, so the level is not refused
  // for it.
  EXPECT_EQ(loads.problem, std::nullopt);
  // Stops the test when there is no warning, since the next line looks inside it.
  ASSERT_TRUE(loads.warning);
  EXPECT_NE(loads.warning->find("cell 0 gets 834, cell 1 gets 834"), std::string::npos) << *loads.warning;
}

TEST_F(BadDataTest, BrokenCameraFilesGiveNoPlacement) {
  struct Case {
    const char* what;
    std::string text;
  };
  // Sound fragments from which the cases are put together, so that an entry is wrong only in the
  // part its case names.
  const std::string position = R"("Position": [2.5, 17.2, -7.6])";
  const std::string rotation = R"("Rotation": [60, 0, 0])";
  const std::string place = position + ", " + rotation;
  // 4294967302 is 2^32 + 6: cut to 32 bits it would become 6 and match the size asked for below.
  // 1e39 is a valid double but beyond the largest float, about 3.4e38.
  const std::vector<Case> cases = {
      {"empty", ""},
      {"not JSON", "RowCount 6 ColumnCount 5"},
      {"deeply nested", deeplyNested(100000)},
      {"CameraDatas an object", R"({"CameraDatas": {"RowCount": 6, "ColumnCount": 5}})"},
      {"entry null", R"({"CameraDatas": [null]})"},
      {"RowCount a string", R"({"CameraDatas": [{"RowCount": "6", "ColumnCount": 5, "OSize": 5, )" + place + "}]}"},
      {"Position of strings",
       R"({"CameraDatas": [{"RowCount": 6, "ColumnCount": 5, "OSize": 5, "Position": ["0", "0", "0"], )" + rotation +
           "}]}"},
      {"missing Rotation", R"({"CameraDatas": [{"RowCount": 6, "ColumnCount": 5, "OSize": 5, )" + position + "}]}"},
      {"missing OSize", R"({"CameraDatas": [{"RowCount": 6, "ColumnCount": 5, )" + place + "}]}"},
      {"one-number Position",
       R"({"CameraDatas": [{"RowCount": 6, "ColumnCount": 5, "OSize": 5, "Position": [1], )" + rotation + "}]}"},
      {"empty Rotation",
       R"({"CameraDatas": [{"RowCount": 6, "ColumnCount": 5, "OSize": 5, )" + position + R"(, "Rotation": []}]})"},
      {"huge OSize", R"({"CameraDatas": [{"RowCount": 6, "ColumnCount": 5, "OSize": 1e39, )" + place + "}]}"},
      {"huge RowCount", R"({"CameraDatas": [{"RowCount": 4294967302, "ColumnCount": 5, "OSize": 5, )" + place + "}]}"},
      {"negative size only", R"({"CameraDatas": [{"RowCount": -6, "ColumnCount": -5, "OSize": 5, )" + place + "}]}"},
  };
  for (const Case& c : cases) {
    write("Camera.json", c.text);
    // A new model for each text, so nothing read for an earlier case can answer for this one.
    GameModel model(*store, dir);
    // Most entries give 6 rows and 5 columns, the very size asked for, so it is their fault and
    // not a different size that leaves the look-up empty.
    EXPECT_FALSE(model.GetCameraData(6, 5)) << c.what;
  }
  // Stricter than for levels: camera reads write no info line either.
  EXPECT_TRUE(log.entries().empty());
}

}  // namespace
