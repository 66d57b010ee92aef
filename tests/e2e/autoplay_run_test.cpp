// The picstack executable played headless by its autoplay from a fresh user folder: the progress it
// saves, the analytics events it sends, and a second run that resumes where the first one stopped.

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/e2e/e2e_support.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using e2e::joined;

// The events as "Start LevelID 00000" lines, easy to compare and to read in a failure.
std::vector<std::string> describe(const std::vector<engine::ProgressionEvent>& events) {
  std::vector<std::string> out;
  for (const engine::ProgressionEvent& e : events) out.push_back(std::string(engine::toString(e.status)) + " " + e.id);
  return out;
}

// Start and Complete of every level from `first` to `last`, then the Start of the level after.
std::vector<std::string> playedThrough(int first, int last) {
  std::vector<std::string> out;
  for (int level = first; level <= last; ++level) {
    out.push_back("Start " + e2e::levelId(level));
    out.push_back("Complete " + e2e::levelId(level));
  }
  out.push_back("Start " + e2e::levelId(last + 1));
  return out;
}

TEST(AutoplayRun, TwentyLevelsFromAFreshStoreThenASecondRunResumesAtLevelTwenty) {
  e2e::ScratchFolder user("autoplay");
  const std::string userDir = user.path().string();

  const e2e::RunResult first = e2e::runGame({"--headless", "--autoplay", "20", "--user-dir", userDir});
  ASSERT_EQ(first.exitCode, 0) << joined(first.stdoutLines) << first.stderrText;
  ASSERT_EQ(first.stdoutLines.size(), 21u) << joined(first.stdoutLines);
  for (int level = 0; level < 20; ++level)
    EXPECT_THAT(first.stdoutLines[static_cast<std::size_t>(level)],
                ::testing::StartsWith("level " + std::to_string(level) + " won: "));
  EXPECT_EQ(first.stdoutLines.back(), "autoplay: 20 of 20 levels won");
  EXPECT_THAT(first.stderrText, Not(HasSubstr("[error]")));

  e2e::SavedState saved = e2e::readSavedState(user.path());
  EXPECT_EQ(saved.openErrors, std::vector<std::string>{});
  EXPECT_EQ(saved.level, 20);
  EXPECT_EQ(saved.tutorial, 1);
  EXPECT_EQ(describe(saved.events), playedThrough(0, 19));

  // Level 20 is past the last level file and wraps to file 1.
  const e2e::RunResult second = e2e::runGame({"--headless", "--autoplay", "1", "--user-dir", userDir});
  ASSERT_EQ(second.exitCode, 0) << joined(second.stdoutLines) << second.stderrText;
  ASSERT_EQ(second.stdoutLines.size(), 2u) << joined(second.stdoutLines);
  EXPECT_THAT(second.stdoutLines[0], ::testing::StartsWith("level 20 won: "));
  EXPECT_EQ(second.stdoutLines[1], "autoplay: 1 of 1 levels won");
  EXPECT_THAT(second.stderrText, HasSubstr("20 | 1 | LevelData_0001"));
  EXPECT_THAT(second.stderrText, Not(HasSubstr("[error]")));

  saved = e2e::readSavedState(user.path());
  EXPECT_EQ(saved.level, 21);
  EXPECT_EQ(saved.tutorial, 1);
  // The new run starts the level it resumes at once more.
  std::vector<std::string> expected = playedThrough(0, 19);
  expected.push_back("Start " + e2e::levelId(20));
  expected.push_back("Complete " + e2e::levelId(20));
  expected.push_back("Start " + e2e::levelId(21));
  EXPECT_EQ(describe(saved.events), expected);
}

}  // namespace
