// A win is kept the moment it happens: the executable ended after the last cell of level 0 completes
// (in the wait before the win screen, by its frame limit) starts again on that win, and stays there
// through kills of the real process; the next-level button then goes on to level 1. The level is
// never dealt afresh and its win reaches the analytics log once.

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
using e2e::joined;

constexpr milliseconds kLineTimeout{30000};
// Frames of the wait before the win screen shows (3 s at 60 frames a second).
constexpr long long kRevealFrames = 180;

std::vector<std::string> describe(const std::vector<engine::ProgressionEvent>& events) {
  std::vector<std::string> out;
  for (const engine::ProgressionEvent& e : events) out.push_back(std::string(engine::toString(e.status)) + " " + e.id);
  return out;
}

// The engine frame level 0 is won in, on a fresh folder: the autoplay's frames are the same on every run.
long long winFrameOfLevelZero(const fs::path& scratch) {
  const e2e::RunResult run = e2e::runGame({"--headless", "--autoplay", "1", "--user-dir", (scratch / "probe").string()});
  long long frames = -1;
  int drops = 0;
  if (run.stdoutLines.empty() || std::sscanf(run.stdoutLines[0].c_str(), "level 0 won: %d drops, %lld frames", &drops,
                                             &frames) != 2)
    ADD_FAILURE() << joined(run.stdoutLines) << run.stderrText;
  return frames;
}

TEST(WinKept, AGameEndedOrKilledAfterTheLastCellStartsAgainOnThatWin) {
  e2e::ScratchFolder scratch("win-kept");
  const long long winFrame = winFrameOfLevelZero(scratch.path());
  ASSERT_GT(winFrame, 0);
  const std::vector<std::string> won{"Start " + e2e::levelId(0), "Complete " + e2e::levelId(0)};

  // Within the wait: just after the win, half-way, and just before the win screen would show.
  for (const long long after : {3LL, kRevealFrames / 2, kRevealFrames - 20}) {
    SCOPED_TRACE("ended " + std::to_string(after) + " frames after the win");
    const fs::path userDir = scratch.path() / ("user-" + std::to_string(after));
    // The bot's count starts in the board's first frame, the second of the run.
    const e2e::RunResult ended = e2e::runGame({"--headless", "--autoplay", "1", "--frames",
                                               std::to_string(winFrame + 2 + after), "--user-dir", userDir.string()});
    ASSERT_EQ(ended.exitCode, 0) << joined(ended.stdoutLines) << ended.stderrText;
    e2e::SavedState saved = e2e::readSavedState(userDir);
    EXPECT_EQ(saved.level, 0);
    EXPECT_EQ(describe(saved.events), won);
    ASSERT_TRUE(saved.levelInProgress.has_value()) << "the win was not kept";
    const auto kept = tq::vorn::game::ReadSavedLevel(*saved.levelInProgress);
    ASSERT_TRUE(kept.level.has_value()) << kept.problem;
    EXPECT_TRUE(kept.level->IsWon());

    // Started with nobody playing, it sits on the win screen until it is killed, whenever that comes.
    for (const milliseconds wait : {milliseconds(0), milliseconds(30)}) {
      const fs::path stderrFile = scratch.path() / ("idle-" + std::to_string(after) + ".txt");
      {
        e2e::GameProcess game({"--headless", "--frames", "1000000000", "--user-dir", userDir.string()}, stderrFile);
        ASSERT_TRUE(game.started());
        e2e::FileFollower log(stderrFile);
        ASSERT_TRUE(log.waitFor("level 0 resumed where it was left", kLineTimeout)) << e2e::readText(stderrFile);
        std::this_thread::sleep_for(wait);
        game.kill();
        EXPECT_EQ(game.wait(), -SIGKILL);
      }
      const std::string errors = e2e::readText(stderrFile);
      EXPECT_THAT(errors, ::testing::HasSubstr("0 stacks to place"));
      EXPECT_THAT(errors, ::testing::Not(::testing::HasSubstr("[error]")));
      EXPECT_THAT(errors, ::testing::Not(::testing::HasSubstr("[warning]")));
      saved = e2e::readSavedState(userDir);
      EXPECT_EQ(saved.level, 0);
      EXPECT_EQ(describe(saved.events), won) << "no second start, no second win";
      EXPECT_EQ(saved.levelInProgress, kept.level->ToText());
    }

    // The player presses on from the win screen.
    const e2e::RunResult next = e2e::runGame({"--headless", "--autoplay", "1", "--user-dir", userDir.string()});
    ASSERT_EQ(next.exitCode, 0) << next.stderrText;
    ASSERT_EQ(next.stdoutLines.size(), 2u) << joined(next.stdoutLines);
    EXPECT_THAT(next.stdoutLines[0], ::testing::StartsWith("level 0 won: 0 drops"));
    saved = e2e::readSavedState(userDir);
    EXPECT_EQ(saved.level, 1);
    EXPECT_EQ(saved.tutorial, 1);
    EXPECT_EQ(saved.levelInProgress, std::nullopt);
    std::vector<std::string> thenNext = won;
    thenNext.push_back("Start " + e2e::levelId(1));
    EXPECT_EQ(describe(saved.events), thenNext);
  }
}

}  // namespace
