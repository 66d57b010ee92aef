// The browser's touches and mouse as the engine's pointers, and the page geometry they are placed by.

#include <gtest/gtest.h>

#include <vector>

#include "engine/backend/web/page_geometry.h"
#include "engine/backend/web/web_pointers.h"

namespace {

using engine::PageGeometry;
using engine::PointerEvent;
using engine::WebTouch;
using Type = engine::PointerEvent::Type;

// A phone's page: 390 x 844 CSS pixels at three drawing pixels each.
PageGeometry phone() {
  PageGeometry g;
  g.cssSize = {390.0f, 844.0f};
  g.pixelRatio = 3.0f;
  return g;
}

struct Pointers {
  Pointers() { p.setGeometry(phone()); }
  std::vector<PointerEvent> start(std::vector<WebTouch> t) { return run(&engine::WebPointers::touchesStarted, t); }
  std::vector<PointerEvent> move(std::vector<WebTouch> t) { return run(&engine::WebPointers::touchesMoved, t); }
  std::vector<PointerEvent> end(std::vector<WebTouch> t) { return run(&engine::WebPointers::touchesEnded, t); }
  std::vector<PointerEvent> cancel(std::vector<WebTouch> t) { return run(&engine::WebPointers::touchesCancelled, t); }
  std::vector<PointerEvent> run(void (engine::WebPointers::*f)(const std::vector<WebTouch>&, std::vector<PointerEvent>&),
                                const std::vector<WebTouch>& t) {
    std::vector<PointerEvent> out;
    (p.*f)(t, out);
    return out;
  }
  engine::WebPointers p;
};

void expectEvent(const PointerEvent& e, Type type, int finger, glm::vec2 at) {
  EXPECT_EQ(e.type, type);
  EXPECT_EQ(e.finger, finger);
  EXPECT_NEAR(e.position.x, at.x, 1e-3f);
  EXPECT_NEAR(e.position.y, at.y, 1e-3f);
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

TEST(PageGeometry, TheSafeAreaKeepsClearOfTheInsetsRoundedInward) {
  PageGeometry g = phone();
  g.cssInsets = {47.0f, 0.0f, 34.0f, 0.0f};  // a notch at the top, the home bar at the bottom
  EXPECT_EQ(g.safeArea(), glm::ivec4(0, 102, 1170, 2532 - 141 - 102));
  g.cssInsets = {0.0f, 44.5f, 21.0f, 44.5f};  // landscape: the notch on a side
  EXPECT_EQ(g.safeArea(), glm::ivec4(134, 63, 1170 - 268, 2532 - 63));
  g.cssInsets = {500.0f, 0.0f, 500.0f, 0.0f};  // insets that leave nothing: the whole screen
  EXPECT_EQ(g.safeArea(), glm::ivec4(0, 0, 1170, 2532));
}

TEST(WebPointers, EachTouchIsAFingerOfItsOwnWithTheSmallestFreeIndex) {
  Pointers f;
  auto out = f.start({{7, {10.0f, 10.0f}}, {3, {20.0f, 10.0f}}});
  ASSERT_EQ(out.size(), 2u);
  expectEvent(out[0], Type::Down, 1, {30.0f, 2502.0f});
  expectEvent(out[1], Type::Down, 2, {60.0f, 2502.0f});
  out = f.move({{3, {20.0f, 110.0f}}});
  ASSERT_EQ(out.size(), 1u);
  expectEvent(out[0], Type::Move, 2, {60.0f, 2202.0f});
  out = f.end({{7, {15.0f, 10.0f}}});
  ASSERT_EQ(out.size(), 1u);
  expectEvent(out[0], Type::Up, 1, {45.0f, 2502.0f});
  // Index 1 is free again; 2 is still held.
  out = f.start({{9, {0.0f, 844.0f}}});
  ASSERT_EQ(out.size(), 1u);
  expectEvent(out[0], Type::Down, 1, {0.0f, 0.0f});
  EXPECT_EQ(f.p.heldCount(), 2);
  // Touches the translator never saw start do nothing.
  EXPECT_TRUE(f.move({{42, {1.0f, 1.0f}}}).empty());
  EXPECT_TRUE(f.end({{42, {1.0f, 1.0f}}}).empty());
}

TEST(WebPointers, ACancelledTouchReleasesItsFingerWhereItWasLastSeenAndOnlyThatOne) {
  Pointers f;
  f.start({{1, {10.0f, 10.0f}}, {2, {50.0f, 50.0f}}});
  f.move({{1, {30.0f, 40.0f}}});
  // The browser reports a cancel where it likes; the finger lets go where it was.
  auto out = f.cancel({{1, {0.0f, 0.0f}}});
  ASSERT_EQ(out.size(), 1u);
  expectEvent(out[0], Type::Cancel, 1, {90.0f, 2412.0f});
  out = f.move({{2, {60.0f, 50.0f}}});
  ASSERT_EQ(out.size(), 1u);
  expectEvent(out[0], Type::Move, 2, {180.0f, 2382.0f});
  // A start for a touch still held means its end was lost: the old finger is cancelled first.
  out = f.start({{2, {5.0f, 5.0f}}});
  ASSERT_EQ(out.size(), 2u);
  expectEvent(out[0], Type::Cancel, 2, {180.0f, 2382.0f});
  expectEvent(out[1], Type::Down, 1, {15.0f, 2517.0f});
  EXPECT_EQ(f.p.heldCount(), 1);
}

TEST(WebPointers, TheMouseIsFingerZeroAndOnlyItsMainButtonPresses) {
  Pointers f;
  std::vector<PointerEvent> out;
  f.p.mouseMoved({5.0f, 5.0f}, out);          // hovering is no finger
  f.p.mousePressed(2, {5.0f, 5.0f}, out);     // nor is the right button
  EXPECT_TRUE(out.empty());
  f.p.mousePressed(0, {10.0f, 20.0f}, out);
  f.p.mousePressed(0, {10.0f, 20.0f}, out);   // a second press while down is the same press
  f.p.mouseMoved({400.0f, 900.0f}, out);      // out of the canvas: the drag goes on
  f.p.mouseReleased(1, {400.0f, 900.0f}, out);
  f.p.mouseReleased(0, {400.0f, 900.0f}, out);
  ASSERT_EQ(out.size(), 3u);
  expectEvent(out[0], Type::Down, 0, {30.0f, 2472.0f});
  expectEvent(out[1], Type::Move, 0, {1200.0f, -168.0f});
  expectEvent(out[2], Type::Up, 0, {1200.0f, -168.0f});
}

TEST(WebPointers, CancelAllLetsEveryHeldPointerGoAndLaterMovesDoNothing) {
  Pointers f;
  std::vector<PointerEvent> out;
  f.p.mousePressed(0, {10.0f, 10.0f}, out);
  f.start({{4, {20.0f, 20.0f}}, {5, {30.0f, 30.0f}}});
  out.clear();
  f.p.cancelAll(out);
  ASSERT_EQ(out.size(), 3u);
  for (const PointerEvent& e : out) EXPECT_EQ(e.type, Type::Cancel);
  EXPECT_EQ(out[0].finger, 0);
  EXPECT_EQ(out[1].finger, 1);
  EXPECT_EQ(out[2].finger, 2);
  EXPECT_EQ(f.p.heldCount(), 0);
  out.clear();
  f.p.mouseMoved({50.0f, 50.0f}, out);
  EXPECT_TRUE(f.move({{4, {1.0f, 1.0f}}}).empty());
  EXPECT_TRUE(out.empty());
}

TEST(WebPointers, AfterTheCanvasTurnsAHeldTouchMovesInTheNewLayout) {
  Pointers f;
  f.start({{1, {100.0f, 100.0f}}});
  PageGeometry turned = phone();
  turned.cssSize = {844.0f, 390.0f};
  f.p.setGeometry(turned);
  const auto out = f.move({{1, {100.0f, 100.0f}}});
  ASSERT_EQ(out.size(), 1u);
  expectEvent(out[0], Type::Move, 1, {300.0f, 870.0f});
  EXPECT_EQ(f.end({{1, {100.0f, 100.0f}}}).size(), 1u);
}

}  // namespace
