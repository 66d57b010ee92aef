// The picstack executable given a picture on its command line: a good one is won by the autoplay
// and the stored level is played after it; a bad one is named on standard error with exit status 2,
// and nothing of it is kept.
#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/render/picture_file.h"
#include "tests/e2e/e2e_support.h"
#include "tests/support/test_pictures.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using e2e::joined;

TEST(PictureRun, AutoplayWinsThePicturesLevelThenTheStoredLevel) {
  e2e::ScratchFolder user("picture"), pictures("pictures");
  const std::filesystem::path photo = pictures.path() / "holiday.jpg";
  testing_support::writeFile(photo, testing_support::jpegWithOrientation(testing_support::photoLike(1600, 1200), 6));
  // The autoplay count of 2 includes the picture's level, so the stored level 0 is the second and
  // last one played.
  const e2e::RunResult run = e2e::runGame({"--headless", "--picture", photo.string(), "--board", "7x5", "--autoplay",
                                           "2", "--user-dir", user.path().string()});
  ASSERT_EQ(run.exitCode, 0) << joined(run.stdoutLines) << run.stderrText;
  // Fatal on a mismatch, because the checks below index the lines: one for each win and one for
  // the summary.
  ASSERT_EQ(run.stdoutLines.size(), 3u) << joined(run.stdoutLines);
  EXPECT_THAT(run.stdoutLines[0], ::testing::StartsWith("your picture 'holiday.jpg' won: "));
  EXPECT_THAT(run.stdoutLines[1], ::testing::StartsWith("level 0 won: "));
  EXPECT_EQ(run.stdoutLines[2], "autoplay: 2 of 2 levels won");
  EXPECT_THAT(run.stderrText, HasSubstr("'holiday.jpg' becomes a level of 7 x 5 cells"));
  EXPECT_THAT(run.stderrText, Not(HasSubstr("[error]")));
  // Two wins move the stored level only from 0 to 1, so the picture's win does not count as
  // progress.
  EXPECT_EQ(e2e::readSavedState(user.path()).level, 1);
  // is_empty throws for a missing path, so this also requires that the folder exists.
  EXPECT_TRUE(std::filesystem::is_empty(user.path() / "PlayerLevel"));
}

TEST(PictureRun, ABadPictureOrBoardIsNamedWithExitStatusTwo) {
  e2e::ScratchFolder user("bad-picture"), pictures("bad-pictures");
  const std::string jpeg = engine::encodeJpeg(testing_support::photoLike(800, 600));
  testing_support::writeFile(pictures.path() / "notes.txt", "a shopping list\n");
  // The first third keeps the start of the JPEG, so the file is recognised as a picture and
  // refused for its missing rest, unlike notes.txt.
  testing_support::writeFile(pictures.path() / "cut.jpg", jpeg.substr(0, jpeg.size() / 3));
  testing_support::writeFile(pictures.path() / "dot.png", engine::encodePng(testing_support::photoLike(1, 1)));
  // The pixel data is 8u << 20, or 8388608, zero bytes, while 64 x 64 pixels need only 16384 even
  // at four bytes each. The header's small size therefore says nothing of what unpacking would
  // produce.
  testing_support::writeFile(pictures.path() / "bomb.png", testing_support::handMadePng(64, 64, std::string(8u << 20, '\0')));
  testing_support::writeFile(pictures.path() / "good.jpg", jpeg);
  // Each told text is matched as a substring, so it can stop before details such as the exact
  // limit. missing.png is deliberately absent from the files written above.
  const struct {
    std::vector<std::string> args;
    const char* told;
  } cases[] = {
      {{"--picture", "notes.txt"}, "picstack: 'notes.txt' cannot be played: it is not a PNG or JPEG picture"},
      {{"--picture", "cut.jpg"}, "picstack: 'cut.jpg' cannot be played: it is cut short"},
      {{"--picture", "dot.png"}, "picstack: 'dot.png' cannot be played: it is 1 x 1 pixels"},
      {{"--picture", "bomb.png"}, "picstack: 'bomb.png' cannot be played: its pixel data unpacks to more than"},
      {{"--picture", "missing.png"}, "picstack: 'missing.png' cannot be played: cannot read"},
      {{"--picture", "good.jpg", "--board", "2x8"}, "picstack: 'good.jpg' cannot be played: a board of 2 x 8 cells"},
      {{"--picture", "good.jpg", "--board", "five"}, "picstack: --board needs rows and columns of cells such as 5x6"},
      {{"--board", "5x6"}, "picstack: --board goes with --picture"},
  };
  // All cases share one user folder, so anything an earlier case left in PlayerLevel would fail
  // the later ones too.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.told);
    std::vector<std::string> args{"--headless", "--frames", "5", "--user-dir", user.path().string()};
    // An argument with a dot is taken as a file name and gets the pictures folder in front;
    // "--board", "2x8" and "five" pass unchanged. A new case's file name therefore needs a dot.
    for (const std::string& arg : c.args)
      args.push_back(arg.find('.') != std::string::npos ? (pictures.path() / arg).string() : arg);
    const e2e::RunResult run = e2e::runGame(args);
    EXPECT_EQ(run.exitCode, 2) << run.stderrText;
    EXPECT_THAT(run.stderrText, HasSubstr(c.told));
    // Either no folder or an empty one passes. exists has to come first, since is_empty would
    // throw on a missing path.
    EXPECT_FALSE(std::filesystem::exists(user.path() / "PlayerLevel") &&
                 !std::filesystem::is_empty(user.path() / "PlayerLevel"));
  }
}

}  // namespace
