// Level and camera files: which file a level reads, the camera look-up, and the files that give no
// record. Each test writes its own small data folder.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/store/key_value_store.h"
#include "game/model/GameModel.h"

namespace {

namespace fs = std::filesystem;
using engine::CaptureSink;
using tq::vorn::game::GameModel;

struct LevelFilesTest : ::testing::Test {
  // The prefix differs from that of the other data file tests, so equal test names in one process
  // would still get separate folders.
  fs::path dir = fs::temp_directory_path() /
                 ("picstack_levels_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::unique_ptr<engine::KeyValueStore> store = engine::KeyValueStore::openInMemory();
  CaptureSink log;

  // The model looks for its files in a LevelDatas folder below the one it is given, so both levels
  // are created here.
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir / "LevelDatas");
  }
  void TearDown() override { fs::remove_all(dir); }

  void write(const std::string& name, const std::string& text) {
    // Opening for output empties an existing file, so the tests may write the same name again and
    // again without remains of a longer text.
    std::ofstream(dir / "LevelDatas" / name, std::ios::binary) << text;
  }
  // Level file n (LevelData_0007.json for 7) has Type n, so the record tells which file was read.
  void writeNumberedLevels(int count) {
    // Writes files 0 to count - 1. In the format string a doubled brace stands for one literal
    // brace of the JSON, and the single pair takes n.
    for (int n = 0; n < count; ++n)
      write(fmt::format("LevelData_{:04d}.json", n),
            fmt::format(R"({{"Type": {}, "FullSlots": [], "LevelData": [[1, 0]]}})", n));
  }
};

TEST_F(LevelFilesTest, LevelNumbersMapToFilesAndWrapPastTheLastFile) {
  writeNumberedLevels(20);
  GameModel model(*store, dir);
  // Up to 19 a level reads the file of its own number. Above that the numbers go round files 1 to
  // 19, and file 0 is not visited again. The pairs agree with (level - 1) % 19 + 1: level 37 gives
  // 36 % 19 + 1 = 18, level 38 gives 19 and level 39 starts over at 1.
  const std::vector<std::pair<int, int>> levelToFile = {{0, 0},  {1, 1},  {7, 7},  {19, 19}, {20, 1},
                                                        {37, 18}, {38, 19}, {39, 1}, {57, 19}, {58, 1}};
  for (const auto& [level, file] : levelToFile) {
    const auto record = model.GetLevelData(level);
    // Stops at the first level without a record, because the next line looks inside it.
    ASSERT_TRUE(record) << level;
    EXPECT_EQ(record->Type, file) << level;
  }
}

TEST_F(LevelFilesTest, LogsStoredLevelRequestedLevelAndFile) {
  writeNumberedLevels(20);
  GameModel model(*store, dir);
  model.Level(20);
  // Drops whatever making the model and setting its level may have logged, so the exact comparison
  // covers only the read.
  log.clear();
  model.GetLevelData(20);
  // Level 20 wraps to file 1, so the middle number is the one after wrapping. The file's name is
  // logged without its extension.
  EXPECT_EQ(log.infos(), (std::vector<std::string>{"20 | 1 | LevelData_0001"}));
  EXPECT_EQ(GameModel::LevelFileName(7), "LevelData_0007.json");
  // Four digits are the least width, not a limit, and the function does not wrap: 12345 stays as
  // it is.
  EXPECT_EQ(GameModel::LevelFileName(12345), "LevelData_12345.json");
}

TEST_F(LevelFilesTest, ReadsEveryFieldOfALevel) {
  write("LevelData_0003.json", R"({"Type": 2, "FullSlots": [[3, 8, 0]], "LevelData": [[2, 1, -5], [6, 4]]})");
  GameModel model(*store, dir);
  const auto record = model.GetLevelData(3);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->Type, 2);
  // The lists come through as written: the last number of a stack is not split off as the target,
  // and the -5 below keeps its sign.
  EXPECT_EQ(record->FullSlots, (std::vector<std::vector<int>>{{3, 8, 0}}));
  EXPECT_EQ(record->LevelData, (std::vector<std::vector<int>>{{2, 1, -5}, {6, 4}}));
}

TEST_F(LevelFilesTest, MissingEmptyAndMalformedLevelFilesGiveNoRecordSilently) {
  GameModel model(*store, dir);
  // "null" and "[1, 2]" are valid JSON but no object. 99999999999 does not fit 32 bits, and 1e40
  // is no integer the Type could hold.
  const std::vector<std::pair<std::string, std::string>> files = {
      {"empty", ""},
      {"spaces", "   \n"},
      {"not json", "level one"},
      {"cut short", R"({"Type": 0, "FullSlots": [[1, 2)"},
      {"null", "null"},
      {"array", "[1, 2]"},
      {"Type a string", R"({"Type": "0", "FullSlots": [], "LevelData": []})"},
      {"list of numbers", R"({"Type": 0, "FullSlots": [1, 2], "LevelData": []})"},
      {"huge number", R"({"Type": 0, "FullSlots": [], "LevelData": [[1, 99999999999]]})"},
      {"huge float", R"({"Type": 1e40, "FullSlots": [], "LevelData": []})"},
      {"negative Type", R"({"Type": -1, "FullSlots": [], "LevelData": [[1, 0]]})"},
  };
  // Has to come before the loop, which creates the file.
  EXPECT_FALSE(model.GetLevelData(5)) << "missing file";
  // One model reads all the texts, so each call must go back to the disk: a remembered answer
  // would also spoil the reads after the loop, which expect records.
  for (const auto& [what, text] : files) {
    write("LevelData_0005.json", text);
    EXPECT_FALSE(model.GetLevelData(5)) << what;
  }
  // A key that is absent leaves its list empty; the board refuses a level whose keys give no stacks.
  write("LevelData_0005.json", R"({"Type": 4, "LevelData": [[1, 0]]})");
  const auto noFullSlots = model.GetLevelData(5);
  ASSERT_TRUE(noFullSlots);
  EXPECT_EQ(noFullSlots->Type, 4);
  EXPECT_TRUE(noFullSlots->FullSlots.empty());
  EXPECT_EQ(noFullSlots->LevelData, (std::vector<std::vector<int>>{{1, 0}}));
  write("LevelData_0005.json", R"({"Type": 2})");
  const auto noLists = model.GetLevelData(5);
  ASSERT_TRUE(noLists);
  // Reading succeeds with both lists empty, so a caller that needs stacks must check for them
  // itself.
  EXPECT_TRUE(noLists->FullSlots.empty() && noLists->LevelData.empty());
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
  // Level 5 lies above the limit and has to wrap, but a limit of 0 leaves no files to wrap over.
  model.maxLevel = 0;
  EXPECT_FALSE(model.GetLevelData(5));
  // Put back first, so that the next refusal can only come from jsonSize. Level 2 is within the
  // limit and its file exists.
  model.maxLevel = 19;
  model.jsonSize = 0;
  EXPECT_FALSE(model.GetLevelData(2));
  // One error for each refused request, unlike a broken file, which gives no record without an
  // error.
  EXPECT_EQ(log.errors().size(), 2u);
}

TEST_F(LevelFilesTest, CameraLookUpTakesTheFirstEntryOfTheRequestedSize) {
  // The second and third entries share the size 11 x 11 and differ in their OSize, which tells the
  // look-up's choice: 6 from the earlier one, 9 from the later.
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
  // Rows come first, then columns: 9 x 11 is in the file, while 11 x 9 below is not.
  EXPECT_FLOAT_EQ(model.GetCameraData(9, 11)->OSize, 4.5f);
  EXPECT_FALSE(model.GetCameraData(10, 10));
  EXPECT_FALSE(model.GetCameraData(11, 9));  // rows and columns are not interchangeable
  ASSERT_TRUE(model.GetCameraDataList());
  // The list keeps the duplicate; only the look-up stops at the first match.
  EXPECT_EQ(model.GetCameraDataList()->CameraDatas.size(), 3u);
}

TEST_F(LevelFilesTest, CameraFilesThatGiveNoListSayWhy) {
  GameModel model(*store, dir);
  const std::string path = (dir / "LevelDatas" / "Camera.json").string();
  // Asked before any Camera.json is written. The problem quotes the full path, while the result's
  // file field holds the short name below the data folder.
  EXPECT_EQ(model.ReadCameraDataList().problem, "cannot read '" + path + "': No such file or directory");
  // The second text is refused by the JSON library and its message is passed on unchanged, so the
  // expected wording is the library's own. An array at the top has no keys and is reported like an
  // object without the list.
  const std::vector<std::pair<std::string, std::string>> files = {
      {"", "the file is empty"},
      {"{", "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error while parsing object key "
            "- unexpected end of input; expected string literal"},
      {R"({"Cameras": []})", "it holds no CameraDatas list"},
      {R"([{"RowCount": 6}])", "it holds no CameraDatas list"},
      {R"({"CameraDatas": {"RowCount": 6}})", "its CameraDatas is object, not a list of entries"},
  };
  for (const auto& [text, problem] : files) {
    write("Camera.json", text);
    const auto read = model.ReadCameraDataList();
    EXPECT_EQ(read.file, "LevelDatas/Camera.json");
    // The three calls must agree: no list in the detailed result, none from the plain getter, and
    // so no camera for any size.
    EXPECT_FALSE(read.list) << text;
    EXPECT_EQ(read.problem, problem) << text;
    EXPECT_FALSE(model.GetCameraDataList()) << text;
    EXPECT_FALSE(model.GetCameraData(6, 5)) << text;
  }
  // The reason is only handed back in the result; reporting it is left to the caller.
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(LevelFilesTest, CameraEntriesAreJudgedOneByOneAndTheirOtherKeysIgnored) {
  // The parts after the two counts, so that cases about RowCount or ColumnCount are otherwise
  // sound.
  const std::string good = R"("OSize": 5, "Position": [2.5, 17, -7.5], "Rotation": [60, 0, 0])";
  struct Case {
    std::string entry;
    const char* skipped;  // nothing: usable
  };
  // The limits are tried from both sides: an OSize of 1000 is usable, while 1001, 0 and -4.5 are
  // not. The first case has a GeneratedAt far beyond 32 bits, which must not matter because no
  // field reads it. An entry that lacks a key and the null entry are reported in the JSON
  // library's words.
  const std::vector<Case> cases = {
      {R"({"RowCount": 6, "ColumnCount": 5, )" + good + R"(, "GeneratedAt": 20250101120000, "Note": true})", nullptr},
      {R"({"RowCount": 6, "ColumnCount": 5, "OSize": 1000, "Position": [0, 0, 0], "Rotation": [0, 0, 0]})", nullptr},
      {R"({"RowCount": 6, "ColumnCount": 5, "OSize": 5, "Position": [0, 0], "Rotation": [0, 0, 0]})",
       "Position has 2 numbers; it needs three (x, y, z)"},
      {R"({"RowCount": 6, "ColumnCount": 5, "OSize": 5, "Position": [0, 0, 0], "Rotation": []})",
       "Rotation has 0 numbers; it needs three (x, y, z in degrees)"},
      {R"({"RowCount": 6, "ColumnCount": 5, "OSize": 0, "Position": [0, 0, 0], "Rotation": [0, 0, 0]})",
       "OSize 0 is not a lens size: it must be above 0 and at most 1000"},
      {R"({"RowCount": 6, "ColumnCount": 5, "OSize": -4.5, "Position": [0, 0, 0], "Rotation": [0, 0, 0]})",
       "OSize -4.5 is not a lens size: it must be above 0 and at most 1000"},
      {R"({"RowCount": 6, "ColumnCount": 5, "OSize": 1001, "Position": [0, 0, 0], "Rotation": [0, 0, 0]})",
       "OSize 1001 is not a lens size: it must be above 0 and at most 1000"},
      {R"({"RowCount": 6, "ColumnCount": 5, "OSize": 1e39, "Position": [0, 0, 0], "Rotation": [0, 0, 0]})",
       "OSize: the number 1e+39 is beyond the range of a single-precision number"},
      {R"({"RowCount": 6.9, "ColumnCount": 5, )" + good + "}", "RowCount: the number 6.9 is not a whole number"},
      {R"({"RowCount": 6, "ColumnCount": true, )" + good + "}", "ColumnCount: true stands where a number belongs"},
      {R"({"RowCount": 4294967302, "ColumnCount": 5, )" + good + "}",
       "RowCount: the number 4294967302 is outside the 32-bit integer range"},
      {R"({"RowCount": 2, "ColumnCount": 5, )" + good + "}",
       "RowCount 2 x ColumnCount 5 is no board's size; boards have at least 3 x 3 cells"},
      {R"({"RowCount": 6, "ColumnCount": 5, "OSize": 5, "Position": [0, 1e40, 0], "Rotation": [0, 0, 0]})",
       "Position[1]: the number 1e+40 is beyond the range of a single-precision number"},
      {R"({"RowCount": 6, "ColumnCount": 5, "Position": [0, 0, 0], "Rotation": [0, 0, 0]})",
       "[json.exception.out_of_range.403] key 'OSize' not found"},
      {"null", "[json.exception.type_error.304] cannot use at() with null"},
  };
  // Each case stands second, between two good entries for other boards that stay usable.
  const std::string before = R"({"RowCount": 7, "ColumnCount": 7, )" + good + "}";
  // The neighbours are 7 x 7 and 8 x 7. No case uses those sizes, so a look-up for them can only
  // find the neighbours, and one for 6 x 5 only the case itself.
  const std::string after = R"({"RowCount": 8, "ColumnCount": 7, )" + good + "}";
  GameModel model(*store, dir);
  for (const Case& c : cases) {
    // The Version key beside the list is extra as well, and no case may fail on account of it.
    write("Camera.json", R"({"Version": 3.5, "CameraDatas": [)" + before + ", " + c.entry + ", " + after + "]}");
    const auto read = model.ReadCameraDataList();
    // One bad entry must not cost the whole list. The test stops here if it does, since the checks
    // below look into the list.
    ASSERT_TRUE(read.list) << c.entry << ": " << read.problem;
    EXPECT_TRUE(model.GetCameraData(7, 7)) << c.entry;
    EXPECT_TRUE(model.GetCameraData(8, 7)) << c.entry;
    if (!c.skipped) {
      // Taking front() of an empty list would be undefined, but the streamed text is evaluated
      // only when the check fails, which is when the list has something in it.
      EXPECT_TRUE(read.skipped.empty()) << c.entry << ": " << read.skipped.front();
      EXPECT_TRUE(model.GetCameraData(6, 5)) << c.entry;
      continue;
    }
    // The index is the entry's place in the file, counted from 0, not its place among the entries
    // that were kept.
    EXPECT_EQ(read.skipped, (std::vector<std::string>{std::string("CameraDatas[1]: ") + c.skipped})) << c.entry;
    EXPECT_EQ(read.list->CameraDatas.size(), 2u) << c.entry;
    EXPECT_FALSE(model.GetCameraData(6, 5)) << c.entry;
  }
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(LevelFilesTest, LevelKeysThatNoFieldReadsAreIgnored) {
  // Both odd numbers sit under keys no field reads: 20250101120000 exceeds 32 bits, and 1e300
  // exceeds a float. Range checks may therefore apply only to Type, FullSlots and LevelData, not
  // to the file as a whole.
  write("LevelData_0004.json",
        R"({"Type": 1, "Reviewed": true, "Difficulty": 0.5, "GeneratedAt": 20250101120000, "FullSlots": [],
            "LevelData": [[1, 0]], "Notes": {"by": "me", "at": [1e300]}})");
  GameModel model(*store, dir);
  const auto record = model.GetLevelData(4);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->Type, 1);
  EXPECT_EQ(record->LevelData, (std::vector<std::vector<int>>{{1, 0}}));
}

// What a data file is refused for holds for every kind of data file the game reads: a level file and
// the camera file alike, each read through its own caller of the shared guard.
TEST_F(LevelFilesTest, ALevelOrCameraFileThatGivesNoRecordSaysWhyWithoutLogging) {
  const fs::path folder = dir / "LevelDatas";
  // Ties a kind of file to the call that reads it, so that one table of faults can be run against
  // both.
  struct Kind {
    const char* name;
    fs::path file;
    std::function<std::string(GameModel&)> read;  // the problem the model gives, "" when it gave a record
  };
  const std::vector<Kind> kinds = {
      {"level file", folder / "LevelData_0005.json",
       [](GameModel& model) {
         const auto read = model.ReadLevelData(5);
         EXPECT_EQ(read.file, "LevelDatas/LevelData_0005.json");
         // Exactly one of the two is given: a problem or a record. The camera reader below is held
         // to the same rule.
         EXPECT_EQ(read.problem.empty(), read.record.has_value()) << read.problem;
         return read.problem;
       }},
      {"camera file", folder / "Camera.json",
       [](GameModel& model) {
         const auto read = model.ReadCameraDataList();
         EXPECT_EQ(read.file, "LevelDatas/Camera.json");
         EXPECT_EQ(read.problem.empty(), read.list.has_value()) << read.problem;
         return read.problem;
       }},
  };
  struct Case {
    const char* what;
    // Puts the faulty thing at the path it is given and may count on nothing being there yet.
    std::function<void(const fs::path&)> make;
    std::string problem;  // after "cannot read 'file': " when it starts with ':'
  };
  const auto text = [](std::string contents) {
    // The contents are captured by copy, because the function returned here is kept in the table
    // long after the argument is gone.
    return [contents](const fs::path& file) { std::ofstream(file, std::ios::binary) << contents; };
  };
  // Several of these would hang or never end if they were simply opened and read: a FIFO without a
  // writer blocks, and /dev/zero has no last byte. What the path leads to must therefore be known
  // before its contents are read. The link loop is a link that points to itself. The last text is
  // one byte longer than the cap of 1048576, so 1048577 is reported.
  const std::vector<Case> cases = {
      {"missing", [](const fs::path&) {}, ":No such file or directory"},
      {"empty", text(""), "the file is empty"},
      {"FIFO", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); },
       ":it is a FIFO, not a regular file"},
      {"link to /dev/zero", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); },
       ":it is a character device, not a regular file"},
      {"link loop", [](const fs::path& file) { fs::create_symlink(file, file); }, ":Too many levels of symbolic links"},
      {"folder", [](const fs::path& file) { fs::create_directory(file); }, ":it is a folder, not a regular file"},
      {"a byte over the cap", text(std::string(GameModel::MaxDataFileBytes + 1, ' ')),
       ":it holds 1048577 bytes, more than the 1048576 a file of this kind may have"},
  };
  GameModel model(*store, dir);
  for (const Kind& kind : kinds) {
    for (const Case& c : cases) {
      // Adds the kind and the case to each failure up to the end of this round, including those
      // raised inside the callbacks.
      SCOPED_TRACE(std::string(kind.name) + ", " + c.what);
      // Clears away the previous case, since neither a FIFO nor a link can be made where something
      // already stands. For a link this removes the link itself and not what it points to.
      fs::remove_all(kind.file);
      c.make(kind.file);
      // A leading colon marks a failure to read: ":No such file or directory" becomes "cannot read
      // '<path>': No such file or directory". Other problems are compared as they stand.
      const std::string expected =
          c.problem.front() == ':' ? "cannot read '" + kind.file.string() + "': " + c.problem.substr(1) : c.problem;
      EXPECT_EQ(kind.read(model), expected);
    }
    // At the cap exactly, the file is read: what it holds is judged as a record.
    fs::remove_all(kind.file);
    std::string atCap = kind.file.filename() == "Camera.json" ? R"({"CameraDatas": []})"
                                                               : R"({"Type": 1, "FullSlots": [], "LevelData": [[1, 0]]})";
    // Spaces after the closing brace are allowed in JSON, so the text can be padded to exactly
    // 1048576 bytes and stay a valid record.
    atCap.resize(GameModel::MaxDataFileBytes, ' ');
    text(atCap)(kind.file);
    EXPECT_EQ(kind.read(model), "") << kind.name << " of exactly the cap";
  }
  // Faults that only a level file can have, found after its text has been parsed.
  const struct {
    const char* what;
    const char* text;
    const char* problem;
  } records[] = {
      {"fraction", R"({"Type": 1, "FullSlots": [], "LevelData": [[1, 2.5]]})",
       "LevelData[0][1]: the number 2.5 is not a whole number"},
      {"negative Type", R"({"Type": -1, "FullSlots": [], "LevelData": [[1, 0]]})", "its Type -1 is negative"},
  };
  for (const auto& r : records) {
    write("LevelData_0005.json", r.text);
    // Relies on the level file being the first of the kinds. The write before it replaces the
    // padded file the loop left there.
    EXPECT_EQ(kinds[0].read(model), r.problem) << r.what;
  }
  // Level 24 wraps to file 5: the file it read is the one named.
  EXPECT_EQ(model.ReadLevelData(24).file, "LevelDatas/LevelData_0005.json");
  EXPECT_TRUE(log.errors().empty());
  EXPECT_TRUE(log.warnings().empty());
}

TEST(ShippedData, EveryShippedLevelAndTheCameraFileRead) {
  // The source folder comes from the build as a macro. This test reads the game's own data and
  // writes nothing there.
  const fs::path data = fs::path(PICSTACK_SOURCE_DIR) / "data";
  auto store = engine::KeyValueStore::openInMemory();
  GameModel model(*store, data);
  // The bound is included because maxLevel is itself the number of the last file. Only reading is
  // checked here; the stacks in the levels are not validated.
  for (int level = 0; level <= model.maxLevel; ++level) EXPECT_TRUE(model.GetLevelData(level)) << level;
  // Shows that there is a list, not that every entry in it was usable: skipped entries are named
  // only in the result of ReadCameraDataList.
  EXPECT_TRUE(model.GetCameraDataList());
}

}  // namespace
