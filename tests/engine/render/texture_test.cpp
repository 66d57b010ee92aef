// Textures read from files: a deferred one knows its size at once and decodes its pixels only when
// they are needed, and again after it gave them up.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/render/texture.h"

namespace {

const std::filesystem::path kPicture = std::filesystem::path(PICSTACK_DATA_DIR) / "Pictures" / "Level_00.png";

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

TEST(Texture, AnUnreadableFileGivesNoTextureAndNamesTheFile) {
  engine::CaptureSink log;
  EXPECT_EQ(engine::Texture::loadDeferred("/no/such/picture.png"), nullptr);
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("/no/such/picture.png"), std::string::npos);
}

}  // namespace
