// The largest drawing buffer: a window asked for beyond it is made smaller, of the same shape. No GL
// needed.
#include <gtest/gtest.h>

#include "engine/backend/gl/drawable_limit.h"

namespace {

using engine::gl::fitDrawable;

TEST(DrawableLimit, AWindowBeyondTheLargestBufferKeepsItsShapeWithinIt) {
  struct Case {
    glm::ivec2 size, largest, fitted;
  };
  const Case cases[] = {
      {{540, 960}, {8192, 8192}, {540, 960}},        // fits: as it is
      {{8192, 8192}, {8192, 8192}, {8192, 8192}},    // at the limit
      {{16384, 16384}, {8192, 8192}, {8192, 8192}},
      {{9000, 10}, {8192, 8192}, {8192, 9}},
      {{1000, 30000}, {8192, 8192}, {273, 8192}},
      {{4096, 2048}, {2048, 4096}, {2048, 1024}},    // the limits differ by side
      {{100000, 1}, {8192, 8192}, {8192, 1}},        // never below a pixel
      {{0, -5}, {8192, 8192}, {1, 1}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fitDrawable(c.size, c.largest), c.fitted) << c.size.x << " x " << c.size.y;
}

}  // namespace
