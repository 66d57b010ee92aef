// The browser's touch and mouse events as pointer reports: placed by the page's geometry of the
// moment, named by the touch's identifier, and only the mouse's main button pressing. What the
// reports mean is the pointer tracker's.

#include <gtest/gtest.h>

#include <vector>

#include "engine/backend/web/page_geometry.h"
#include "engine/backend/web/web_pointers.h"

namespace {

using engine::PageGeometry;
using engine::PointerReport;
using engine::PointerSource;
using engine::WebTouch;
using Kind = engine::PointerReport::Kind;

// A phone's page: 390 x 844 CSS pixels at three drawing pixels each.
PageGeometry phone() {
  PageGeometry g;
  g.cssSize = {390.0f, 844.0f};
  g.pixelRatio = 3.0f;
  return g;
}

void expectReport(const PointerReport& r, Kind kind, PointerSource source, glm::vec2 at) {
  EXPECT_EQ(r.kind, kind);
  EXPECT_EQ(r.source, source);
  EXPECT_NEAR(r.position.x, at.x, 1e-3f);
  EXPECT_NEAR(r.position.y, at.y, 1e-3f);
}

TEST(WebPointers, EachChangedTouchIsReportedByItsIdentifierInDrawingPixels) {
  struct Case {
    engine::TouchPhase phase;
    Kind kind;
  };
  for (const Case c : {Case{engine::TouchPhase::Start, Kind::Press}, Case{engine::TouchPhase::Move, Kind::Move},
                       Case{engine::TouchPhase::End, Kind::Release}, Case{engine::TouchPhase::Cancel, Kind::Cancel}}) {
    std::vector<PointerReport> out;
    engine::reportTouches(c.phase, {{7, {10.0f, 10.0f}}, {0, {100.0f, 200.0f}}}, phone(), out);
    ASSERT_EQ(out.size(), 2u);
    expectReport(out[0], c.kind, PointerSource::touch(7), {30.0f, 2502.0f});
    expectReport(out[1], c.kind, PointerSource::touch(0), {300.0f, 1932.0f});
  }
  // A held touch moves in the layout of the moment: after a turn, in the turned canvas.
  PageGeometry turned = phone();
  turned.cssSize = {844.0f, 390.0f};
  std::vector<PointerReport> out;
  engine::reportTouches(engine::TouchPhase::Move, {{7, {100.0f, 100.0f}}}, turned, out);
  ASSERT_EQ(out.size(), 1u);
  expectReport(out[0], Kind::Move, PointerSource::touch(7), {300.0f, 870.0f});
}

TEST(WebPointers, OnlyTheMainButtonPressesOrReleasesTheMouseWhichMovesAnywhere) {
  std::vector<PointerReport> out;
  engine::reportMouse(engine::MousePhase::Down, 2, {5.0f, 5.0f}, phone(), out);  // the right button
  engine::reportMouse(engine::MousePhase::Up, 1, {5.0f, 5.0f}, phone(), out);    // the wheel
  EXPECT_TRUE(out.empty());
  engine::reportMouse(engine::MousePhase::Down, 0, {10.0f, 20.0f}, phone(), out);
  engine::reportMouse(engine::MousePhase::Move, 1, {400.0f, 900.0f}, phone(), out);  // off the canvas
  engine::reportMouse(engine::MousePhase::Up, 0, {400.0f, 900.0f}, phone(), out);
  ASSERT_EQ(out.size(), 3u);
  expectReport(out[0], Kind::Press, PointerSource::mouse(), {30.0f, 2472.0f});
  expectReport(out[1], Kind::Move, PointerSource::mouse(), {1200.0f, -168.0f});
  expectReport(out[2], Kind::Release, PointerSource::mouse(), {1200.0f, -168.0f});
}

}  // namespace
