// The game drawn with and without multisampling, read back from the window as it was handed over
// (the path every frame a player sees takes): the two pictures must be the same but for the
// antialiased edges. Skips where no GL context can be made.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "tests/scenes/render_fixture.h"

namespace {

using namespace render_testing;

constexpr glm::ivec2 kScreen{270, 480};

struct Drawn {
  std::shared_ptr<engine::Texture> image;
  int samples = -1;
};

class Multisampling : public GameRender {
 protected:
  // Frame 40 of the level (its stacks dealt and grown) in a window drawing with that many samples per
  // pixel, read back from the window (or, as a screenshot is, from the renderer's own target); null
  // image when no window can be made.
  Drawn draw(int level, int samples, bool fromWindow = true) {
    close();
    if (!open(kScreen, [samples, fromWindow](engine::SdlBackendOptions& o) {
          o.msaaSamples = samples;
          o.captureWindow = fromWindow;
        }))
      return {};
    play(level, 40);
    return {backend_->capture(), backend_->renderStats().samples};
  }
};

// Pixels whose colours differ by more than `threshold` in some channel.
int differingPixels(const engine::Texture& a, const engine::Texture& b, float threshold) {
  int count = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (distance(a.pixel(x, y), b.pixel(x, y)) > threshold) ++count;
  return count;
}

TEST_F(Multisampling, WithoutItAFrameIsTheMultisampledOneButForItsEdges) {
  for (const int level : {0, 15}) {
    SCOPED_TRACE("level " + std::to_string(level));
    const Drawn smooth = draw(level, 4);
    if (!smooth.image) GTEST_SKIP() << "no GL context can be made on this machine: " << whyNoWindow();
    const Drawn plain = draw(level, 0);
    ASSERT_NE(plain.image, nullptr);
    EXPECT_EQ(smooth.samples, 4) << "four samples were asked for";
    EXPECT_EQ(plain.samples, 0);
    ASSERT_EQ(glm::ivec2(plain.image->width(), plain.image->height()), kScreen);
    ASSERT_EQ(glm::ivec2(smooth.image->width(), smooth.image->height()), kScreen);

    // Edges move a pixel's colour a long way, but edges are a small share of the picture; a pass over
    // the whole scene, a missing shadow or a different picture moves most of it.
    const int pixels = kScreen.x * kScreen.y;
    const int far = differingPixels(*smooth.image, *plain.image, 0.1f);
    const int near = differingPixels(*smooth.image, *plain.image, 0.02f);
    std::printf("level %d: %d of %d pixels differ by more than 0.1, %d by more than 0.02\n", level, far, pixels, near);
    EXPECT_LT(far, pixels * 3 / 100) << "more than the edges differ";
    EXPECT_LT(near, pixels / 10) << "the colours away from the edges differ";
    if (HasFailure()) {
      keep(*smooth.image, "multisampled_level" + std::to_string(level) + ".png");
      keep(*plain.image, "plain_level" + std::to_string(level) + ".png");
    }
  }
}

TEST_F(Multisampling, AScreenshotShowsWhatTheWindowWasGiven) {
  for (const int samples : {0, 4}) {
    SCOPED_TRACE(std::to_string(samples) + " samples");
    const Drawn shown = draw(15, samples);
    if (!shown.image) GTEST_SKIP() << "no GL context can be made on this machine: " << whyNoWindow();
    const Drawn shot = draw(15, samples, false);
    ASSERT_NE(shot.image, nullptr);
    EXPECT_EQ(shot.samples, samples);
    EXPECT_EQ(differingPixels(*shown.image, *shot.image, 1.5f / 255.0f), 0);
  }
}

}  // namespace
