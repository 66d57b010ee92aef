// Screenshots as the app writes them: the PNG file, and what happens when there is nothing to write.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/screenshot.h"
#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "tests/support/test_engine.h"

namespace {

TEST(Screenshot, APngHoldsThePixelsItWasGiven) {
  // Four RGBA pixels, 16 bytes: red and green in the top row, blue and a near-black below. All
  // four differ, so swapped rows, columns or channels would show in the comparison.
  std::vector<std::uint8_t> pixels{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 255};
  const engine::Texture image("shot", 2, 2, pixels);
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "picstack_screenshot_test.png";
  // A file left by an earlier run must not pass for the one written here.
  std::filesystem::remove(file);
  ASSERT_TRUE(app::writePng(image, file));
  const auto read = engine::Texture::load(file);
  // Stops the test on a failed load, since the checks below dereference the pointer.
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->width(), 2);
  EXPECT_EQ(read->height(), 2);
  EXPECT_EQ(read->pixels(), pixels) << "rows from the top, as captured";
  std::filesystem::remove(file);
}

TEST(Screenshot, AFileThatCannotBeWrittenOrABackendThatDrawsNothingIsAnError) {
  // Created before the first call, so that it catches the error logged there.
  engine::CaptureSink log;
  EXPECT_FALSE(app::writePng(engine::Texture("shot", 1, 1, {0, 0, 0, 255}), "/no/such/folder/shot.png"));
  EXPECT_TRUE(log.contains(engine::LogLevel::Error, "/no/such/folder/shot.png"));

  testing_support::TestEngine t;
  // Leaves only what takeScreenshot logs for the last check.
  log.clear();
  EXPECT_FALSE(app::takeScreenshot(t.engine, t.backend, 3, "/tmp/never_written.png"));
  EXPECT_EQ(t.engine.time().frameCount(), 3) << "the frames up to the asked one still ran";
  EXPECT_TRUE(log.contains(engine::LogLevel::Error, "drew no frame"));
}

}  // namespace
