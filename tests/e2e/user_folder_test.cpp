// The picstack executable on user folders and data folders that are not what the game expects: a
// second game on the folder of one that is running, values in the store that another program wrote,
// a level file that is a FIFO. The game must say what it found, play on, and lose nothing saved.

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "tests/e2e/e2e_support.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

using e2e::joined;

// How often each level's Complete was logged.
std::map<std::string, int> completions(const std::vector<engine::ProgressionEvent>& events) {
  std::map<std::string, int> count;
  for (const engine::ProgressionEvent& e : events)
    if (e.status == engine::ProgressionStatus::Complete) ++count[e.id];
  return count;
}

TEST(UserFolder, ASecondGameOnTheFolderOfARunningOnePlaysFromMemoryAndSaysSo) {
  e2e::ScratchFolder scratch("two-games");
  const fs::path userDir = scratch.path() / "user";
  constexpr int kFirstLevels = 20;

  e2e::GameProcess first({"--headless", "--autoplay", std::to_string(kFirstLevels), "--user-dir", userDir.string()},
                         scratch.path() / "first.txt");
  ASSERT_TRUE(first.started());
  // Once the first game has won a level it holds the folder, and it has nineteen more to play.
  const std::optional<std::string> firstWin = first.readLine(std::chrono::seconds(30));
  ASSERT_TRUE(firstWin);
  ASSERT_THAT(*firstWin, ::testing::StartsWith("level 0 won:"));

  const e2e::RunResult second = e2e::runGame({"--headless", "--autoplay", "3", "--user-dir", userDir.string()});
  EXPECT_EQ(second.exitCode, 0) << joined(second.stdoutLines) << second.stderrText;
  EXPECT_EQ(second.stdoutLines.back(), "autoplay: 3 of 3 levels won") << joined(second.stdoutLines);
  EXPECT_THAT(second.stderrText, HasSubstr("another game is running on the user folder '" + userDir.string()));
  EXPECT_THAT(second.stderrText, HasSubstr("nothing of this run is saved"));

  std::vector<std::string> rest = first.readAllLines(std::chrono::seconds(60));
  EXPECT_EQ(first.wait(), 0);
  ASSERT_FALSE(rest.empty());
  EXPECT_EQ(rest.back(), "autoplay: 20 of 20 levels won");
  EXPECT_THAT(e2e::readText(scratch.path() / "first.txt"), Not(HasSubstr("[error]")));

  // Only the first game's progress is saved: every level once, none twice, none missing.
  const e2e::SavedState saved = e2e::readSavedState(userDir);
  EXPECT_EQ(saved.level, kFirstLevels);
  std::map<std::string, int> expected;
  for (int level = 0; level < kFirstLevels; ++level) expected[e2e::levelId(level)] = 1;
  EXPECT_EQ(completions(saved.events), expected);
}

// A file-size limit below the size of the store (ulimit -f) made the system end the game at its first
// write (SIGXFSZ, exit 153): the game now takes the refused write as a full disk, plays on, and the
// store and the analytics log keep agreeing with each other.
TEST(UserFolder, AFileSizeLimitBelowTheStoresSizeIsAFullDiskAndNothingIsCountedTwice) {
  e2e::ScratchFolder user("file-size-limit");
  const std::vector<std::string> oneLevel{"--headless", "--autoplay", "1", "--user-dir", user.path().string()};
  const e2e::RunResult first = e2e::runGame(oneLevel);
  ASSERT_EQ(first.exitCode, 0) << first.stderrText;
  ASSERT_GT(std::filesystem::file_size(user.path() / "store.sqlite"), 4096u);

  const e2e::RunResult limited = e2e::runGame({"--headless", "--autoplay", "2", "--user-dir", user.path().string()},
                                              std::chrono::seconds(90), {.fileSizeBlocks = 8});
  EXPECT_EQ(limited.exitCode, 0) << "the limit ended the game: " << limited.stderrText;
  EXPECT_EQ(limited.stdoutLines.back(), "autoplay: 2 of 2 levels won") << joined(limited.stdoutLines);
  EXPECT_THAT(limited.stderrText, HasSubstr("cannot be written"));

  // What could not be written was not written by halves: the store still says level 1, and the log
  // holds level 0's win alone, so the next run plays level 1 and reports it once.
  const e2e::RunResult after = e2e::runGame(oneLevel);
  ASSERT_EQ(after.exitCode, 0) << after.stderrText;
  EXPECT_THAT(after.stdoutLines.front(), ::testing::StartsWith("level 1 won:"));
  const e2e::SavedState saved = e2e::readSavedState(user.path());
  EXPECT_EQ(saved.level, 2);
  EXPECT_EQ(completions(saved.events), (std::map<std::string, int>{{e2e::levelId(0), 1}, {e2e::levelId(1), 1}}));
}

TEST(UserFolder, StoreValuesThatAreNotIntegersAreReportedAndReplacedByTheirDefaults) {
  e2e::ScratchFolder user("bad-values");
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((user.path() / "store.sqlite").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                           "INSERT INTO kv VALUES ('Level', 'three'), ('Sound', 'on'), ('Money', 99999999999),"
                           " ('Tutorial', 1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  const e2e::RunResult run = e2e::runGame({"--headless", "--autoplay", "1", "--user-dir", user.path().string()});
  ASSERT_EQ(run.exitCode, 0) << joined(run.stdoutLines) << run.stderrText;
  EXPECT_THAT(run.stdoutLines.front(), ::testing::StartsWith("level 0 won:"));
  for (const char* said : {"holds the text 'three' under 'Level'", "holds the text 'on' under 'Sound'",
                           "holds 99999999999, outside the 32-bit integer range under 'Money'"})
    EXPECT_THAT(run.stderrText, HasSubstr(said));

  const e2e::SavedState saved = e2e::readSavedState(user.path());
  EXPECT_EQ(saved.openErrors, std::vector<std::string>{});
  EXPECT_EQ(saved.level, 1);
  EXPECT_EQ(saved.tutorial, 1);
}

TEST(UserFolder, ALevelFileThatIsAFifoIsNamedAndTheNextLevelIsPlayed) {
  e2e::ScratchFolder scratch("fifo-level");
  const fs::path data = scratch.path() / "data";
  fs::copy(PICSTACK_DATA_DIR, data, fs::copy_options::recursive);
  const fs::path level0 = data / "LevelDatas" / "LevelData_0000.json";
  fs::remove(level0);
  ASSERT_EQ(::mkfifo(level0.c_str(), 0644), 0);

  const fs::path userDir = scratch.path() / "user";
  const e2e::RunResult run = e2e::runGame(
      {"--headless", "--autoplay", "1", "--data-dir", data.string(), "--user-dir", userDir.string()},
      std::chrono::seconds(60));
  ASSERT_EQ(run.exitCode, 0) << joined(run.stdoutLines) << run.stderrText;
  EXPECT_THAT(run.stdoutLines.front(), ::testing::StartsWith("level 1 won:"));
  EXPECT_THAT(run.stderrText, HasSubstr("LevelDatas/LevelData_0000.json (level 0) gives no level: cannot read '" +
                                        level0.string() + "': it is a FIFO, not a regular file"));
  EXPECT_EQ(e2e::readSavedState(userDir).level, 2);
}

}  // namespace
