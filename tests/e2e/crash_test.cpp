// Crash safety: picstack playing its autoplay is killed with SIGKILL at many moments (during start-up,
// in the middle of a level, right after a win), and restarted on the same user folder each time.
// After every kill the saved progress must open cleanly, be intact, and agree with the analytics log.
//
// A win is kept the moment it happens (the won board is saved, then the win reported), and let go of
// only once the next level is stored. With K the number of levels the log reports Complete for, each
// exactly once and in order, what a kill may leave is:
//  - "Level" K, with no saved level or one of level K in play: nothing was won since the last press
//    of the next-level button (or the kill fell in the next level);
//  - "Level" K - 1 with the won board of that level saved: killed between the win and the press of
//    the next-level button; the next start shows that win;
//  - "Level" K with the won board of level K saved and the log's last word on it its Start: killed
//    between keeping the win and reporting it; the next start reports it;
//  - "Level" K with the won board of level K - 1 saved: killed between storing the next level and
//    letting the win go; the next start lets it go.
// Anything else means progress was lost, invented or reported twice. Where a kill lands depends on
// the machine's speed, so every moment must meet the same rule; the rule may not assume which side of
// a start or a win a kill fell on.

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/board/SavedLevel.h"
#include "tests/e2e/e2e_support.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr int kKills = 25;
// Only a stalled or hung child ever waits this long for a line.
constexpr milliseconds kLineTimeout{30000};

// The moment of kill i: right after the start (the store being created and the first level built),
// or after `winLines` wins were reported plus a pause of `extra` (0: at once, inside the wait before
// the win screen's button).
struct KillMoment {
  int winLines = 0;
  milliseconds extra{0};
};

KillMoment momentOf(int i) {
  if (i % 5 == 0) return {0, milliseconds(i)};  // 0, 5, 10, 15, 20 ms after the start
  const int winLines = i % 3;
  const milliseconds extra = i % 4 == 1 ? milliseconds(0) : milliseconds((i * 17) % 70);
  return {winLines, extra};
}

std::optional<int> wonLevel(const std::string& line) {
  int level = -1;
  if (std::sscanf(line.c_str(), "level %d won:", &level) == 1) return level;
  return std::nullopt;
}

std::string describe(const std::vector<engine::ProgressionEvent>& events) {
  std::string text;
  for (const engine::ProgressionEvent& e : events) text += std::string(engine::toString(e.status)) + " " + e.id + "\n";
  return text;
}

// The level of the won board a kill left saved; nothing when no saved level is a won one.
std::optional<int> wonBoardOf(const e2e::SavedState& saved) {
  if (!saved.levelInProgress) return std::nullopt;
  const auto read = tq::vorn::game::ReadSavedLevel(*saved.levelInProgress);
  EXPECT_TRUE(read.level.has_value()) << read.problem;
  if (!read.level || !read.level->IsWon()) return std::nullopt;
  return read.level->Level;
}

TEST(CrashSafety, KillsAtSpreadOutMomentsNeitherDamageNorLoseProgress) {
  e2e::ScratchFolder scratch("crash");
  const fs::path userDir = scratch.path() / "user";
  fs::create_directories(userDir);
  int previousLevel = 0;
  int killsOnAKeptWin = 0;

  for (int i = 0; i < kKills; ++i) {
    SCOPED_TRACE("kill " + std::to_string(i));
    const KillMoment moment = momentOf(i);
    const fs::path stderrFile = scratch.path() / ("run-" + std::to_string(i) + ".txt");
    std::vector<int> reportedWins;
    int exitCode = 0;
    {
      e2e::GameProcess game({"--headless", "--autoplay", "20", "--user-dir", userDir.string()}, stderrFile);
      ASSERT_TRUE(game.started());
      while (static_cast<int>(reportedWins.size()) < moment.winLines) {
        const std::optional<std::string> line = game.readLine(kLineTimeout);
        ASSERT_TRUE(line.has_value()) << "the game stopped reporting wins:\n" << e2e::readText(stderrFile);
        if (const std::optional<int> level = wonLevel(*line)) reportedWins.push_back(*level);
      }
      if (moment.extra.count() > 0) std::this_thread::sleep_for(moment.extra);
      game.kill();
      exitCode = game.wait();
    }
    EXPECT_EQ(exitCode, -SIGKILL) << "the run ended before it was killed";
    if (!reportedWins.empty()) {
      EXPECT_EQ(reportedWins[0], previousLevel) << "a run resumes at the stored level";
    }
    EXPECT_THAT(e2e::readText(stderrFile), ::testing::Not(::testing::HasSubstr("[error]")));

    const e2e::SavedState saved = e2e::readSavedState(userDir);
    EXPECT_EQ(saved.openErrors, std::vector<std::string>{});
    EXPECT_EQ(saved.storeIntegrity, "ok");
    EXPECT_EQ(saved.analyticsIntegrity, "ok");

    // The log: every Complete follows the Start of the same level, each level is won once, in order.
    int won = 0;
    for (std::size_t k = 0; k < saved.events.size(); ++k) {
      const engine::ProgressionEvent& e = saved.events[k];
      if (e.status != engine::ProgressionStatus::Complete) continue;
      EXPECT_EQ(e.id, e2e::levelId(won)) << "event " << k << "\n" << describe(saved.events);
      ASSERT_GT(k, 0u);
      EXPECT_EQ(saved.events[k - 1].status, engine::ProgressionStatus::Start) << describe(saved.events);
      EXPECT_EQ(saved.events[k - 1].id, e.id) << describe(saved.events);
      ++won;
    }
    // A win the game reported has reached the disk.
    for (const int level : reportedWins) EXPECT_LT(level, won) << "level " << level << " was reported won";

    const int level = saved.level.value_or(0);
    const std::optional<int> wonBoard = wonBoardOf(saved);
    const bool lastIsStartOfLevel = !saved.events.empty() &&
                                    saved.events.back().status == engine::ProgressionStatus::Start &&
                                    saved.events.back().id == e2e::levelId(level);
    const bool inPlay = level == won && (!wonBoard || *wonBoard == level - 1);
    const bool winKept = level == won - 1 && wonBoard == level;
    const bool winNotYetReported = level == won && wonBoard == level && lastIsStartOfLevel;
    EXPECT_TRUE(inPlay || winKept || winNotYetReported)
        << "Level " << level << " after " << won << " levels won, the won board of level "
        << (wonBoard ? std::to_string(*wonBoard) : "none") << " saved\n" << describe(saved.events);
    if (level > 0) {
      EXPECT_EQ(saved.tutorial, 1) << "the tutorial flag is set before the level is raised";
    }
    if (saved.level) {
      EXPECT_TRUE(saved.tutorial.has_value()) << "the model writes Tutorial before Level";
    }
    killsOnAKeptWin += winKept || winNotYetReported ? 1 : 0;

    // Progress never goes back; a second reported win means the first one was confirmed.
    EXPECT_GE(level, previousLevel);
    if (moment.winLines >= 2) {
      EXPECT_GT(level, previousLevel);
    }
    previousLevel = level;
  }

  // The folder that was killed so often still plays on.
  const e2e::RunResult last = e2e::runGame({"--headless", "--autoplay", "1", "--user-dir", userDir.string()});
  EXPECT_EQ(last.exitCode, 0) << last.stderrText;
  ASSERT_FALSE(last.stdoutLines.empty());
  EXPECT_EQ(last.stdoutLines.back(), "autoplay: 1 of 1 levels won");
  EXPECT_EQ(e2e::readSavedState(userDir).level, previousLevel + 1);
  RecordProperty("final_level", previousLevel + 1);
  RecordProperty("kills_on_a_kept_win", killsOnAKeptWin);
}

}  // namespace
