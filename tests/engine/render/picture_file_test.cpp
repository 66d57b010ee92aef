// A player's picture is outside input: every bad kind is refused with a reason before the decoder
// could be made to crash or fill the memory, and a good one is shown the way its camera meant it,
// cut around its centre.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "engine/render/picture_file.h"
#include "tests/support/test_pictures.h"

namespace {

using engine::Bitmap;
using engine::DecodedPicture;
using testing_support::Rgb;
using testing_support::paintBitmap;

constexpr Rgb kRed{230, 20, 20}, kGreen{20, 200, 40}, kBlue{20, 40, 230}, kWhite{255, 255, 255};

Rgb at(const Bitmap& b, int x, int y) {
  const std::uint8_t* p = &b.rgba[(static_cast<std::size_t>(y) * b.width + x) * 4];
  return {p[0], p[1], p[2]};
}

bool near(Rgb a, Rgb b, int tolerance = 24) {
  for (int k = 0; k < 3; ++k)
    if (std::abs(a[k] - b[k]) > tolerance) return false;
  return true;
}

std::string rawRows(int width, int height) { return std::string(static_cast<std::size_t>(height) * (width * 4 + 1), '\0'); }

TEST(PictureFile, EveryBadKindIsRefusedWithItsReasonBeforeDecoding) {
  const std::string png = engine::encodePng(testing_support::photoLike(200, 150));
  const std::string jpeg = engine::encodeJpeg(testing_support::photoLike(200, 150));
  ASSERT_TRUE(engine::decodePicture(png).picture);
  ASSERT_TRUE(engine::decodePicture(jpeg).picture);
  // Its header says 64 x 64, its data unpacks to 16 MiB: the decoder would grow its buffer for all of it.
  const std::string bomb = testing_support::handMadePng(64, 64, std::string(16u << 20, '\0'));
  std::string huge = testing_support::handMadePng(64, 64, rawRows(64, 64));
  huge.replace(16, 8, testing_support::big32(30000) + testing_support::big32(30000));
  const struct {
    const char* what;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"text", "just some notes\n", "not a PNG or JPEG picture"},
      {"empty", "", "not a PNG or JPEG picture"},
      {"a GIF", "GIF89a\x01\x00\x01\x00\x00\x00\x00;", "not a PNG or JPEG picture"},
      {"a PNG cut in its data", png.substr(0, png.size() / 2), "cut short"},
      {"a PNG cut in its header", png.substr(0, 20), "cut short"},
      {"a PNG without its end", png.substr(0, png.size() - 12), "cut short"},
      {"a JPEG cut in its data", jpeg.substr(0, jpeg.size() * 2 / 3), "cut short"},
      {"a JPEG cut in its header", jpeg.substr(0, 40), "cut short"},
      {"a PNG of 30000 x 30000", huge, "30000 x 30000 pixels; pictures may be at most 4096"},
      {"a PNG of 1 x 1", testing_support::handMadePng(1, 1, rawRows(1, 1)), "1 x 1 pixels; a picture needs at least 64"},
      {"a JPEG of 40 x 300", engine::encodeJpeg(testing_support::photoLike(40, 300)), "40 x 300 pixels"},
      {"a PNG bomb", bomb, "unpacks to more than a 64 x 64 picture holds"},
      {"a PNG with less data than its size", testing_support::handMadePng(64, 64, rawRows(64, 10)), "cut short"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const engine::PictureRead read = engine::decodePicture(c.bytes);
    EXPECT_FALSE(read.picture);
    EXPECT_NE(read.problem.find(c.reason), std::string::npos) << read.problem;
  }
}

// The sides' limits hold for both kinds, on both sides of each limit and for either side.
TEST(PictureFile, EachSideIsTakenFromTheSmallestToTheLargestAndRefusedOnePixelBeyond) {
  const auto png = [](int w, int h) { return testing_support::handMadePng(w, h, rawRows(w, h)); };
  const auto jpeg = [](int w, int h) { return engine::encodeJpeg(paintBitmap(w, h, [](int, int) { return kGreen; })); };
  const struct {
    int width, height;
    const char* reason;  // nothing: decoded
  } sizes[] = {
      {64, 64, nullptr},
      {4096, 64, nullptr},
      {64, 4096, nullptr},
      {63, 64, "63 x 64 pixels; a picture needs at least 64 pixels on each side"},
      {64, 63, "64 x 63 pixels; a picture needs at least 64"},
      {4097, 64, "4097 x 64 pixels; pictures may be at most 4096 x 4096"},
      {64, 4097, "64 x 4097 pixels; pictures may be at most 4096 x 4096"},
  };
  for (const bool isPng : {true, false}) {
    for (const auto& size : sizes) {
      SCOPED_TRACE(fmt::format("{} of {} x {}", isPng ? "PNG" : "JPEG", size.width, size.height));
      const engine::PictureRead read = engine::decodePicture(isPng ? png(size.width, size.height) : jpeg(size.width, size.height));
      if (!size.reason) {
        ASSERT_TRUE(read.picture) << read.problem;
        EXPECT_EQ(read.picture->image.width, size.width);
        EXPECT_EQ(read.picture->image.height, size.height);
      } else {
        EXPECT_FALSE(read.picture);
        EXPECT_NE(read.problem.find(size.reason), std::string::npos) << read.problem;
      }
    }
  }
  // The bytes given count against the limit too, whether they come from a file or from the page.
  const std::string bytes = png(64, 64);
  engine::PictureLimits limits;
  limits.maxBytes = bytes.size();
  EXPECT_TRUE(engine::decodePicture(bytes, limits).picture);
  limits.maxBytes = bytes.size() - 1;
  EXPECT_NE(engine::decodePicture(bytes, limits).problem.find(fmt::format("it is {} bytes", bytes.size())),
            std::string::npos);
}

TEST(PictureFile, AFileIsRefusedUnreadWhenItIsTooLargeOrNoFile) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("picture_file_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string png = engine::encodePng(testing_support::photoLike(100, 100));
  testing_support::writeFile(folder / "photo.png", png);
  engine::PictureLimits limits;
  limits.maxBytes = png.size() - 1;
  EXPECT_NE(engine::readPicture(folder / "photo.png", limits).problem.find("more than the"), std::string::npos)
      << engine::readPicture(folder / "photo.png", limits).problem;
  EXPECT_TRUE(engine::readPicture(folder / "photo.png").picture);
  EXPECT_NE(engine::readPicture(folder).problem.find("not a regular file"), std::string::npos)
      << engine::readPicture(folder).problem;
  EXPECT_NE(engine::readPicture(folder / "missing.png").problem.find("missing.png"), std::string::npos);
  std::filesystem::remove_all(folder);
}

TEST(PictureFile, TheCropKeepsTheCentreOfAPictureOfEitherShape) {
  // Thirds across a wide picture, and down a tall one: a square cut keeps the middle third only.
  const Bitmap wide = paintBitmap(600, 200, [](int x, int) { return x < 200 ? kRed : x < 400 ? kGreen : kBlue; });
  const Bitmap tall = paintBitmap(200, 600, [](int, int y) { return y < 200 ? kRed : y < 400 ? kGreen : kBlue; });
  for (const Bitmap* source : {&wide, &tall}) {
    const Bitmap out = engine::cropToFill(DecodedPicture{*source, 1}, 90, 90);
    ASSERT_EQ(out.width, 90);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{89, 0}, std::pair{0, 89}, std::pair{89, 89}, std::pair{45, 45}})
      EXPECT_TRUE(near(at(out, x, y), kGreen, 4)) << x << "," << y;
  }
  // Growing a small picture to a shape of its own keeps all of it, corners where they were.
  const Bitmap small = paintBitmap(64, 80, [](int x, int y) { return x < 32 ? (y < 40 ? kRed : kGreen) : (y < 40 ? kBlue : kWhite); });
  const Bitmap grown = engine::cropToFill(DecodedPicture{small, 1}, 640, 800);
  EXPECT_TRUE(near(at(grown, 5, 5), kRed));
  EXPECT_TRUE(near(at(grown, 635, 5), kBlue));
  EXPECT_TRUE(near(at(grown, 5, 795), kGreen));
  EXPECT_TRUE(near(at(grown, 635, 795), kWhite));
}

TEST(PictureFile, ShrinkingAveragesAndTransparencyLiesOverWhite) {
  // Fine stripes of red and blue shrink to their mean, not to one of them.
  const Bitmap stripes = paintBitmap(400, 400, [](int x, int) { return x % 2 ? kRed : kBlue; });
  const Bitmap out = engine::cropToFill(DecodedPicture{stripes, 1}, 100, 100);
  EXPECT_TRUE(near(at(out, 50, 50), Rgb{125, 30, 125}, 6));
  const Bitmap clear = paintBitmap(100, 100, [](int, int) { return Rgb{0, 0, 0}; }, 0);
  EXPECT_TRUE(near(at(engine::cropToFill(DecodedPicture{clear, 1}, 50, 50), 10, 10), kWhite, 1));
}

TEST(PictureFile, AJpegStandsAsItsCameraTagSays) {
  // Stored 160 x 120 with a red top-left corner; a phone held upright tags it to be turned.
  const Bitmap stored = paintBitmap(160, 120, [](int x, int y) { return x < 40 && y < 40 ? kRed : kGreen; });
  const struct {
    int orientation;
    int shownWidth;
    std::pair<int, int> redCorner;  // in the shown 0..1 square: where the stored top-left ends up
  } cases[] = {{1, 160, {0, 0}}, {2, 160, {1, 0}}, {3, 160, {1, 1}}, {4, 160, {0, 1}},
               {5, 120, {0, 0}}, {6, 120, {1, 0}}, {7, 120, {1, 1}}, {8, 120, {0, 1}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.orientation);
    const engine::PictureRead read = engine::decodePicture(testing_support::jpegWithOrientation(stored, c.orientation));
    ASSERT_TRUE(read.picture) << read.problem;
    EXPECT_EQ(read.picture->orientation, c.orientation);
    EXPECT_EQ(read.picture->shownWidth(), c.shownWidth);
    const Bitmap shown = engine::cropToFill(*read.picture, read.picture->shownWidth(), read.picture->shownHeight());
    const int x = c.redCorner.first ? shown.width - 5 : 4, y = c.redCorner.second ? shown.height - 5 : 4;
    EXPECT_TRUE(near(at(shown, x, y), kRed, 40)) << "the red corner should be at " << x << "," << y;
    EXPECT_TRUE(near(at(shown, shown.width - 1 - x, shown.height - 1 - y), kGreen, 40));
  }
}

}  // namespace
