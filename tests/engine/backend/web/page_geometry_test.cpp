// Where the canvas stands on the page: drawing pixels for viewport points, and the safe area.

#include <gtest/gtest.h>

#include "engine/backend/web/page_geometry.h"

namespace {

using engine::PageGeometry;

// A phone's page: 390 x 844 CSS pixels at three drawing pixels each.
PageGeometry phone() {
  PageGeometry g;
  g.cssSize = {390.0f, 844.0f};
  g.pixelRatio = 3.0f;
  return g;
}

TEST(PageGeometry, PlacesViewportPointsInDrawingPixelsFromTheCanvasBottomLeft) {
  PageGeometry g = phone();
  EXPECT_EQ(g.drawableSize(), glm::ivec2(1170, 2532));
  EXPECT_EQ(g.toScreen({0.0f, 0.0f}), glm::vec2(0.0f, 2532.0f));
  EXPECT_EQ(g.toScreen({100.0f, 200.0f}), glm::vec2(300.0f, 1932.0f));
  // A canvas placed off the viewport's corner counts from its own.
  g.cssOrigin = {10.0f, 20.0f};
  EXPECT_EQ(g.toScreen({110.0f, 220.0f}), glm::vec2(300.0f, 1932.0f));
  // A fractional page size rounds the buffer to whole pixels, and points scale by the buffer's own size.
  g = PageGeometry{{0.0f, 0.0f}, {100.5f, 200.0f}, 1.5f, {}};
  EXPECT_EQ(g.drawableSize(), glm::ivec2(151, 300));
  EXPECT_NEAR(g.toScreen({100.5f, 0.0f}).x, 151.0f, 1e-4f);
  // A canvas the page has not laid out yet still makes a buffer.
  EXPECT_EQ((PageGeometry{{0, 0}, {0.0f, 0.0f}, 2.0f, {}}.drawableSize()), glm::ivec2(1, 1));
}

TEST(PageGeometry, IsReadFromThePagesNumbersInTheirOrder) {
  const PageGeometry g = PageGeometry::fromValues({10.0, 20.0, 390.0, 844.0, 3.0, 47.0, 1.0, 34.0, 2.0});
  EXPECT_EQ(g.cssOrigin, glm::vec2(10.0f, 20.0f));
  EXPECT_EQ(g.cssSize, glm::vec2(390.0f, 844.0f));
  EXPECT_FLOAT_EQ(g.pixelRatio, 3.0f);
  EXPECT_EQ(g.cssInsets, glm::vec4(47.0f, 1.0f, 34.0f, 2.0f));
  // A canvas the page has not laid out yet measures 0 x 0.
  EXPECT_EQ(PageGeometry::fromValues({0.0, 0.0, 0.0, 0.0, 2.0, 0.0, 0.0, 0.0, 0.0}).cssSize, glm::vec2(1.0f));
}

TEST(PageGeometry, TheSafeAreaKeepsClearOfTheInsetsRoundedInward) {
  PageGeometry g = phone();
  g.cssInsets = {47.0f, 0.0f, 34.0f, 0.0f};  // a notch at the top, the home bar at the bottom
  EXPECT_EQ(g.safeArea(), glm::ivec4(0, 102, 1170, 2532 - 141 - 102));
  g.cssInsets = {0.0f, 44.5f, 21.0f, 44.5f};  // landscape: the notch on a side
  EXPECT_EQ(g.safeArea(), glm::ivec4(134, 63, 1170 - 268, 2532 - 63));
  g.cssInsets = {500.0f, 0.0f, 500.0f, 0.0f};  // insets that leave nothing: the whole screen
  EXPECT_EQ(g.safeArea(), glm::ivec4(0, 0, 1170, 2532));
}

}  // namespace
