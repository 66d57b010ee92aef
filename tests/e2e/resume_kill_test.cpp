// A level in progress through kills of the real executable: picstack plays its autoplay headless and
// is killed with SIGKILL at many moments: right after a cell completes (the game has just logged it:
// in the middle of a level, or at its win), and during start-up. After each kill the store holds a
// whole saved level of the stored Level and its file (a won one included), or none; the next start
// says it resumed that board, and its player wins the level in exactly the stacks it had left (none
// for a won one, which starts on its win screen). The kills follow what the game logs, never an
// estimate of its pace, and the verdict holds whichever state a kill leaves.

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/digest.h"
#include "engine/store/key_value_store.h"
#include "game/board/SavedLevel.h"
#include "tests/e2e/e2e_support.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using tq::vorn::game::ReadSavedLevel;
using tq::vorn::game::SavedLevel;

constexpr int kKills = 30;
constexpr milliseconds kLineTimeout{30000};

struct WonLine {
  int level = -1;
  int drops = -1;
  long long frames = 0;
};

std::optional<WonLine> wonLine(const std::string& line) {
  WonLine won;
  if (std::sscanf(line.c_str(), "level %d won: %d drops, %lld frames", &won.level, &won.drops, &won.frames) == 3)
    return won;
  return std::nullopt;
}

// What a saved level leaves to play, read from the store and the level's file the way a person
// would count it: the stacks on the spawn row and those not dealt yet.
struct Resumable {
  int level = 0;
  int completed = 0;
  int toPlace = 0;
};

// Checks the saved level the kill left against the stored Level and the data folder; nothing when
// none was left (or it is broken, which fails the test).
std::optional<Resumable> savedLevelIn(const fs::path& userDir) {
  std::unique_ptr<engine::KeyValueStore> store = engine::KeyValueStore::openFile(userDir / "store.sqlite");
  const std::optional<std::string> text = store->getText("LevelInProgress");
  if (!text) return std::nullopt;
  const auto read = ReadSavedLevel(*text);
  EXPECT_TRUE(read.level.has_value()) << "the kill left a saved level that cannot be read: " << read.problem;
  if (!read.level) return std::nullopt;
  const SavedLevel& saved = *read.level;
  // A won level whose next level was stored just before the kill: the next start lets it go.
  if (read.level->IsWon() && saved.Level == store->getInt("Level") - 1) return std::nullopt;
  EXPECT_EQ(saved.Level, store->getInt("Level")) << "a saved level outlived its level";
  // Levels past the last file, 19, play the files from 1 on again.
  const int number = saved.Level <= 19 ? saved.Level : (saved.Level % 19 == 0 ? 19 : saved.Level % 19);
  const std::string file = fmt::format("LevelDatas/LevelData_{:04d}.json", number);
  EXPECT_EQ(saved.File, file);
  const std::string bytes = e2e::readText(fs::path(PICSTACK_DATA_DIR) / file);
  EXPECT_EQ(saved.Digest, engine::digestOf(bytes));
  const nlohmann::json record = nlohmann::json::parse(bytes);
  const auto& toDeal = record.at("LevelData");
  // Every piece of the file is somewhere: in a stack on the board or the spawn row, or still to be dealt.
  std::size_t inFile = 0;
  std::size_t accounted = 0;
  for (const auto& list : toDeal) inFile += list.size() - 1;
  for (const auto& list : record.at("FullSlots")) inFile += list.size() - 1;
  for (const auto* stacks : {&saved.Board, &saved.Spawn})
    for (const auto& stack : *stacks) accounted += stack.Pieces.size();
  for (std::size_t n = static_cast<std::size_t>(std::max(saved.Dealt, 0)); n < toDeal.size(); ++n)
    accounted += toDeal[n].size() - 1;
  EXPECT_EQ(accounted, inFile) << *text;
  return Resumable{saved.Level, saved.Completed,
                   static_cast<int>(saved.Spawn.size()) + static_cast<int>(toDeal.size()) - saved.Dealt};
}

TEST(ResumeAfterKill, EveryKillLeavesAWholeSavedLevelThatTheNextStartPlaysOn) {
  e2e::ScratchFolder scratch("resume");
  const fs::path userDir = scratch.path() / "user";
  fs::create_directories(userDir);
  std::optional<Resumable> left;
  int resumed = 0;
  int resumedWins = 0;
  int resumedOnAWin = 0;

  for (int i = 0; i < kKills; ++i) {
    SCOPED_TRACE("run " + std::to_string(i));
    const fs::path stderrFile = scratch.path() / ("run-" + std::to_string(i) + ".txt");
    std::vector<std::string> lines;
    {
      e2e::GameProcess game({"--headless", "--autoplay", "1000000", "--user-dir", userDir.string()}, stderrFile);
      ASSERT_TRUE(game.started());
      if (i % 3 == 2) {
        // Killed early: during start-up, or in the first frames of the level it resumes.
        std::this_thread::sleep_for(milliseconds(20 + (i * 13) % 60));
      } else {
        // Killed in the moment after the run's n-th completed cell: most often in the middle of a
        // level, sometimes at its win.
        e2e::FileFollower log(stderrFile);
        const int completions = 2 + (i * 5) % 9;
        for (int n = 0; n < completions; ++n)
          ASSERT_TRUE(log.waitFor("tamamlanan parça sayısı", kLineTimeout))
              << "the game stopped completing cells:\n" << e2e::readText(stderrFile);
      }
      game.kill();
      EXPECT_EQ(game.wait(), -SIGKILL) << "the run ended before it was killed";
      for (const std::string& line : game.readAllLines(milliseconds(2000))) lines.push_back(line);
    }
    const std::string errors = e2e::readText(stderrFile);
    EXPECT_THAT(errors, ::testing::Not(::testing::HasSubstr("[error]")));
    EXPECT_THAT(errors, ::testing::Not(::testing::HasSubstr("dropped"))) << "a saved level did not fit";

    // The level the previous kill left is picked up, and won in the stacks it had left.
    if (left) {
      const std::string said = fmt::format("level {} resumed where it was left: {} of ", left->level, left->completed);
      const bool saidIt = errors.find(said) != std::string::npos &&
                          errors.find(fmt::format("cells complete, {} stacks to place", left->toPlace)) != std::string::npos;
      // A kill during start-up may come before the level is built.
      if (i % 3 != 2) {
        EXPECT_TRUE(saidIt) << said << "... " << left->toPlace << " stacks to place\n" << errors;
      }
      if (saidIt) ++resumed;
      if (!lines.empty())
        if (const auto won = wonLine(lines.front()); won && saidIt) {
          EXPECT_EQ(won->level, left->level);
          EXPECT_EQ(won->drops, left->toPlace) << "the resumed level took other drops than it had left";
          ++resumedWins;
          resumedOnAWin += left->toPlace == 0 ? 1 : 0;
        }
    }

    const e2e::SavedState saved = e2e::readSavedState(userDir);
    EXPECT_EQ(saved.openErrors, std::vector<std::string>{});
    EXPECT_EQ(saved.storeIntegrity, "ok");
    left = savedLevelIn(userDir);
  }
  RecordProperty("levels_resumed", resumed);
  RecordProperty("resumed_levels_won", resumedWins);
  RecordProperty("resumed_on_a_won_level", resumedOnAWin);
}

}  // namespace
