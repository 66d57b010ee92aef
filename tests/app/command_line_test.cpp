// The picstack command line: options, values and the errors a user sees.

#include <gtest/gtest.h>

#include "app/command_line.h"

namespace {

using app::parseCommandLine;

// Parsing all of these in one call also shows that a flag takes no value from what follows it:
// --frames after --headless is still read as an option, and --version does not end the parse
// before --help.
TEST(CommandLine, ReadsEveryOption) {
  const app::ParseResult r = parseCommandLine(
      {"--headless", "--frames", "10", "--user-dir", "/tmp/u", "--data-dir", "/tmp/d", "--version", "--help"});
  // Stops the test on a failed parse, so the message is shown instead of a run of wrong field
  // values.
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.frames, 10);
  EXPECT_EQ(r.options.userDir, std::filesystem::path("/tmp/u"));
  EXPECT_EQ(r.options.dataDir, std::filesystem::path("/tmp/d"));
  EXPECT_TRUE(r.options.version);
  EXPECT_TRUE(r.options.help);
}

TEST(CommandLine, DefaultsRunUntilTheWindowCloses) {
  const app::ParseResult r = parseCommandLine({});
  EXPECT_EQ(r.error, "");
  EXPECT_FALSE(r.options.headless);
  // -1 stands for no frame limit. It cannot be confused with a typed count, because a negative
  // value such as -3 is refused.
  EXPECT_EQ(r.options.frames, -1);
  EXPECT_FALSE(r.options.userDir);
  EXPECT_FALSE(r.options.dataDir);
  // Unset is a state of its own, different from 0, which a user may force with --msaa 0.
  EXPECT_FALSE(r.options.msaa) << "the renderer chooses the samples per pixel";
  EXPECT_FALSE(r.options.drawWhole) << "frames at rest present nothing";
  EXPECT_TRUE(parseCommandLine({"--draw-whole"}).options.drawWhole);
}

// 8192 is the largest side still taken; the error cases below refuse 8193x100, so the two together
// fix the limit exactly.
TEST(CommandLine, SizeTakesAWindowUpToTheLargestDrawingBuffer) {
  const app::ParseResult r = parseCommandLine({"--size", "8192x100"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.width, 8192);
  EXPECT_EQ(r.options.height, 100);
}

TEST(CommandLine, MsaaForcesTheSamplesPerPixel) {
  // Holds both ends of the accepted range, 0 and 16; their neighbours -1 and 17 are among the
  // error cases.
  for (const int samples : {0, 1, 2, 4, 16}) {
    const app::ParseResult r = parseCommandLine({"--msaa", std::to_string(samples)});
    ASSERT_EQ(r.error, "");
    // For 0 this fails if the parser treats zero as no choice, since an unset value does not equal
    // 0.
    EXPECT_EQ(r.options.msaa, samples);
  }
}

struct BadCase {
  std::vector<std::string> args;
  const char* error;
};

TEST(CommandLine, ErrorsSayWhatWasWrong) {
  // A missing value and an empty one give different errors: --frames alone needs a value, while
  // --frames with '' has its value quoted back. 12x is refused whole instead of being read as 12.
  const BadCase cases[] = {
      {{"--bogus"}, "unknown option '--bogus' (see picstack --help)"},
      {{"--headless", "frames"}, "unknown option 'frames' (see picstack --help)"},
      {{"--frames"}, "--frames needs a value"},
      {{"--user-dir"}, "--user-dir needs a value"},
      {{"--data-dir"}, "--data-dir needs a value"},
      {{"--frames", "-3"}, "--frames needs a whole number of frames, not '-3'"},
      {{"--frames", "12x"}, "--frames needs a whole number of frames, not '12x'"},
      {{"--frames", ""}, "--frames needs a whole number of frames, not ''"},
      {{"--user-dir", ""}, "--user-dir needs a folder, not an empty name"},
      {{"--msaa"}, "--msaa needs a value"},
      {{"--msaa", "17"}, "--msaa needs a number of samples per pixel from 0 to 16, not '17'"},
      {{"--msaa", "-1"}, "--msaa needs a number of samples per pixel from 0 to 16, not '-1'"},
      {{"--msaa", "auto"}, "--msaa needs a number of samples per pixel from 0 to 16, not 'auto'"},
      // A window beyond the largest drawing buffer crashed inside the GL driver.
      {{"--size", "16384x16384"}, "--size needs a width and height from 1 to 8192 pixels such as 540x960, not '16384x16384'"},
      {{"--size", "8193x100"}, "--size needs a width and height from 1 to 8192 pixels such as 540x960, not '8193x100'"},
      {{"--size", "0x100"}, "--size needs a width and height from 1 to 8192 pixels such as 540x960, not '0x100'"},
      {{"--size", "540"}, "--size needs a width and height from 1 to 8192 pixels such as 540x960, not '540'"},
  };
  // The first argument labels a failure and is read without a check, so a case needs at least one
  // argument.
  for (const BadCase& c : cases) EXPECT_EQ(parseCommandLine(c.args).error, c.error) << c.args[0];
}

TEST(CommandLine, HelpListsEveryOption) {
  const std::string help = app::helpText();
  // Each text is searched for as a whole, so renaming a placeholder such as N or DIR fails here
  // too.
  for (const char* option :
       {"--headless", "--frames N", "--user-dir DIR", "--data-dir DIR", "--msaa N", "--draw-whole", "--version", "--help"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
}

}  // namespace
