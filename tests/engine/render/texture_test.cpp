// Textures read from files: a deferred one knows its size at once and decodes its pixels only when
// they are needed, and again after it gave them up.

#include <gtest/gtest.h>

#include <stb_image_write.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/app_data.h"
#include "engine/core/log.h"
#include "engine/render/texture.h"

namespace {

// PICSTACK_DATA_DIR is set by the build, so the picture is found from whatever folder the tests
// run in.
const std::filesystem::path kPicture = std::filesystem::path(PICSTACK_DATA_DIR) / "Pictures" / "Level_00.jpg";

// The order of the checks matters, since pixels() and pixel() decode on demand: pixelsInMemory()
// is asked before the first of them, and after releasePixels() a second decode has to give the
// same colour as the eager copy.
TEST(Texture, DeferredKnowsItsSizeAndDecodesTheSamePixelsOnDemand) {
  const auto eager = engine::Texture::load(kPicture);
  const auto deferred = engine::Texture::loadDeferred(kPicture);
  ASSERT_TRUE(eager && deferred);
  EXPECT_EQ(deferred->width(), eager->width());
  EXPECT_EQ(deferred->height(), eager->height());
  EXPECT_FALSE(deferred->pixelsInMemory());

  EXPECT_EQ(deferred->pixels(), eager->pixels());
  EXPECT_TRUE(deferred->pixelsInMemory());
  deferred->releasePixels();
  EXPECT_FALSE(deferred->pixelsInMemory());
  EXPECT_EQ(deferred->pixel(10, 20), eager->pixel(10, 20));

  // A texture made in memory has nowhere to decode from again, so it keeps its pixels.
  eager->releasePixels();
  EXPECT_TRUE(eager->pixelsInMemory());
}

// A fresh folder for the test's picture files.
struct PictureFolder {
  PictureFolder() {
    // The process id keeps test programs running side by side apart, and the test's name keeps the
    // tests of one program apart. current_test_info() is null outside a running test, so a folder
    // can only be made inside a test body.
    path = std::filesystem::temp_directory_path() / ("picstack-texture-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~PictureFolder() { std::filesystem::remove_all(path); }
  std::filesystem::path path;
};

// Rows follow each other without padding, so the stride is w * 4 bytes. A failed assertion here
// returns from this helper only, and the calling test runs on.
void writePng(const std::filesystem::path& file, int w, int h) {
  const std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 128);
  ASSERT_NE(stbi_write_png(file.c_str(), w, h, 4, rgba.data(), w * 4), 0);
}

void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
  // The stream is a temporary, flushed and closed at the end of the statement, so the file is
  // complete when a loader opens it next.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The first 33 bytes of a PNG: its signature and a header that declares the size.
std::string pngHeader(std::uint32_t w, std::uint32_t h) {
  std::string bytes = "\x89PNG\r\n\x1a\n";
  // The length is given because the literal starts with zero bytes, where a plain C string would
  // end. 0x0d counts the 13 bytes of header data that follow the chunk's type.
  bytes += std::string("\0\0\0\x0dIHDR", 8);
  // PNG numbers are big-endian, so the highest byte goes first: 30000 is 0x7530 and becomes 00 00
  // 75 30.
  for (std::uint32_t v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((v >> shift) & 0xFF);
  bytes += std::string("\x08\x06\0\0\0", 5);
  return bytes + std::string(4, '\0');  // the checksum, never reached
}

TEST(Texture, APictureThatCannotBeLoadedIsRefusedBeforeDecodingWithItsFileAndTheReason) {
  PictureFolder dir;
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    std::string reason;
  };
  // Opening a FIFO that has no writer normally blocks, so that case would hang rather than fail if
  // the file's kind were not checked first. The huge header has no pixel data behind it, so its
  // reason can only come from the declared size.
  const std::vector<Case> cases = {
      {"missing.png", [](const std::filesystem::path&) {}, "No such file or directory"},
      {"fifo.png", [](const std::filesystem::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); },
       "it is a FIFO, not a regular file"},
      {"huge-header.png", [](const std::filesystem::path& f) { writeBytes(f, pngHeader(30000, 30000)); },
       "it is 30000 x 30000 pixels; pictures may be at most 4096 x 4096"},
      {"wide.png", [](const std::filesystem::path& f) { writePng(f, 4097, 1); },
       "it is 4097 x 1 pixels; pictures may be at most 4096 x 4096"},
      {"tall.jpg",
       [](const std::filesystem::path& f) {
         const std::vector<std::uint8_t> rgb(4100 * 3, 90);
         ASSERT_NE(stbi_write_jpg(f.c_str(), 1, 4100, 3, rgb.data(), 90), 0);
       },
       "it is 1 x 4100 pixels; pictures may be at most 4096 x 4096"},
      {"notes.png", [](const std::filesystem::path& f) { writeBytes(f, "a note, not a picture"); },
       "unknown image type"},
  };
  for (const Case& c : cases) {
    const std::filesystem::path file = dir.path / c.name;
    c.make(file);
    for (const bool deferred : {false, true}) {
      // A fresh sink for each load, so the comparison below also proves that the load logged
      // exactly one error.
      engine::CaptureSink log;
      EXPECT_EQ(deferred ? engine::Texture::loadDeferred(file) : engine::Texture::load(file), nullptr) << c.name;
      EXPECT_EQ(log.errors(), (std::vector<std::string>{"cannot load the image '" + file.string() + "': " + c.reason}))
          << c.name;
    }
  }
  // The largest picture that is decoded.
  writePng(dir.path / "largest.png", 4096, 2);
  const auto largest = engine::Texture::loadDeferred(dir.path / "largest.png");
  ASSERT_TRUE(largest);
  EXPECT_EQ(largest->width(), 4096);
}

TEST(Texture, ADeferredPictureThatFailsToDecodeSaysWhyAndIsDrawnWhite) {
  PictureFolder dir;
  const std::filesystem::path cut = dir.path / "cut.png";
  const std::string whole = engine::AppData::readFile(kPicture).text;
  ASSERT_GT(whole.size(), 1000u);
  // The header stands at the front, so half the file still tells the size but lacks the rest of
  // the pixel data.
  writeBytes(cut, whole.substr(0, whole.size() / 2));

  {
    engine::CaptureSink log;
    EXPECT_EQ(engine::Texture::load(cut), nullptr);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.errors()[0].rfind("cannot decode the image '" + cut.string() + "': ", 0), 0u) << log.errors()[0];
  }
  // Its header reads well, so the size is known; the pixels fail when they are first needed.
  engine::CaptureSink log;
  const auto texture = engine::Texture::loadDeferred(cut);
  ASSERT_TRUE(texture);
  EXPECT_TRUE(log.errors().empty());
  EXPECT_EQ(texture->pixel(3, 3), engine::Color::white());
  ASSERT_EQ(log.errors().size(), 1u);
  const std::string error = log.errors()[0];
  EXPECT_EQ(error.rfind("the image '" + cut.string() + "' cannot be decoded: ", 0), 0u) << error;
  EXPECT_EQ(error.find("no longer"), std::string::npos) << error;
  EXPECT_NE(error.find("; it is drawn white"), std::string::npos) << error;
  EXPECT_EQ(texture->pixels().size(), static_cast<std::size_t>(texture->width() * texture->height() * 4));

  // A file replaced since its size was read is not read past its end.
  const std::filesystem::path changed = dir.path / "changed.png";
  writePng(changed, 4, 4);
  const auto small = engine::Texture::loadDeferred(changed);
  ASSERT_TRUE(small);
  writePng(changed, 8, 8);
  log.clear();
  // The texture keeps the 4 x 4 it announced, 64 bytes, though the file now holds 8 x 8, which
  // would take 256.
  EXPECT_EQ(small->pixels().size(), 4u * 4u * 4u);
  EXPECT_EQ(log.errors(), (std::vector<std::string>{"the image '" + changed.string() +
                                                    "' cannot be decoded: it has changed since its size was read (4 x "
                                                    "4, now 8 x 8); it is drawn white"}));
}

}  // namespace
