// The finger-drag follower: a piece selected by a scripted finger follows it through the real input
// path, undamped by default, damped when asked, catching up with what it could not follow on screen.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/camera.h"
#include "engine/core/log.h"
#include "engine/input/finger_selectable.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/drag/OrganizingDragTranslateAlong.h"
#include "tests/support/test_engine.h"

namespace {

using engine::FingerScript;
using tq::vorn::game::OrganizingDragTranslateAlong;

constexpr float kPixel = 0.05f;  // screen tolerance, pixels

class FollowerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneObject& cameraObject = te.scene().createObject("Main Camera");
    // Looking down at the origin from the front at 60 degrees.
    cameraObject.transform().setEulerAngles({60.0f, 0.0f, 0.0f});
    cameraObject.transform().setPosition(-cameraObject.transform().forward() * 20.0f);
    camera = &cameraObject.addComponent<engine::Camera>();
    camera->setMain(true);

    engine::SceneObject& pieceObject = te.scene().createObject("Piece");
    pieceObject.addComponent<engine::FingerSelectable>();
    pieceObject.addComponent<engine::BoxCollider>().center = {0.5f, 0.5f, 0.5f};
    follower = &pieceObject.addComponent<OrganizingDragTranslateAlong>();
    follower->screenDepth.mode = engine::ScreenDepth::Mode::HeightIntersection;
    te.frame();
  }

  glm::vec2 screenOf(const glm::vec3& world) const { return glm::vec2(camera->worldToScreenPoint(world)); }
  glm::vec3 position() const { return follower->transform().position(); }
  glm::vec2 grip() const { return screenOf(position() + glm::vec3(0.5f)); }

  testing_support::TestEngine te;
  engine::Camera* camera = nullptr;
  OrganizingDragTranslateAlong* follower = nullptr;
};

TEST_F(FollowerTest, DefaultsFollowTheFingerExactlyAndKeepNoRemainder) {
  EXPECT_FLOAT_EQ(follower->Damping2(), -1.0f);
  EXPECT_TRUE(follower->TrackScreenPosition2());
  EXPECT_FALSE(follower->isMoving);

  const glm::vec2 start = grip();
  const glm::vec2 corner = screenOf(position());
  const auto deltaAt = [](int k) { return glm::vec2(static_cast<float>(k) * 9.0f, static_cast<float>(k * k) * 2.0f); };
  FingerScript script;
  script.down(start);
  for (int k = 1; k <= 12; ++k) script.moveTo(start + deltaAt(k));
  te.backend.play(script);
  te.frame();
  // Every frame of the drag: the piece's corner sits under the finger's movement so far.
  for (int k = 1; k <= 12; ++k) {
    te.frame();
    const glm::vec2 now = screenOf(position());
    EXPECT_NEAR(now.x, corner.x + deltaAt(k).x, kPixel) << "frame " << k;
    EXPECT_NEAR(now.y, corner.y + deltaAt(k).y, kPixel) << "frame " << k;
    EXPECT_FLOAT_EQ(glm::length(follower->remainingDelta2), 0.0f);
    EXPECT_NEAR(position().y, 0.0f, 1e-4f);
  }
}

TEST_F(FollowerTest, DampingZeroHoldsThePieceWhileTheRemainderGrows) {
  follower->Damping2(0.0f);
  const glm::vec3 start = position();
  const glm::vec2 from = grip();
  const glm::vec2 delta(60.0f, 90.0f);
  te.backend.play(FingerScript().down(from).dragTo(from + delta, 6).hold(2));
  te.frames(9);
  EXPECT_NEAR(glm::length(position() - start), 0.0f, 1e-5f);
  // The undamped position has followed the finger all along.
  const glm::vec2 undamped = screenOf(start + follower->remainingDelta2);
  EXPECT_NEAR(undamped.x, screenOf(start).x + delta.x, kPixel);
  EXPECT_NEAR(undamped.y, screenOf(start).y + delta.y, kPixel);
}

TEST_F(FollowerTest, PositiveDampingClosesItsShareOfTheDistanceEveryFrame) {
  const float rate = 6.0f;
  follower->Damping2(rate);
  const float keep = std::exp(-rate / 60.0f);  // share of the distance left after one frame
  const glm::vec3 start = position();
  const glm::vec2 from = grip();
  te.backend.play(FingerScript().down(from).hold(1).moveTo(from + glm::vec2(0.0f, 120.0f)).hold(10));
  te.frames(3);
  const glm::vec3 target = start + follower->remainingDelta2 + (position() - start);
  const float total = glm::length(target - start);
  ASSERT_GT(total, 0.5f);
  for (int k = 1; k <= 8; ++k) {
    EXPECT_NEAR(glm::length(target - position()), total * std::pow(keep, static_cast<float>(k)), 1e-4f)
        << "frame " << k;
    te.frame();
  }
}

TEST_F(FollowerTest, AFrameWithoutMovementChangesNothing) {
  follower->deltaDifference2 = {3.0f, -2.0f};
  const glm::vec3 start = position();
  const glm::vec2 from = grip();
  // Below the zero tolerance (1e-10 squared pixels) counts as no movement.
  te.backend.play(FingerScript().down(from).moveTo(from + glm::vec2(1e-6f, 0.0f)).hold(3));
  te.frames(5);
  EXPECT_EQ(position(), start);
  EXPECT_EQ(follower->deltaDifference2, glm::vec2(3.0f, -2.0f));
}

TEST_F(FollowerTest, TrackingAddsTheUnfollowedDeltaToTheTargetAndNotOtherwise) {
  struct Case {
    bool tracking;
    glm::vec2 expectedMove;        // on screen
    glm::vec2 expectedDifference;  // afterwards
  };
  const glm::vec2 carried(40.0f, 0.0f);
  const glm::vec2 delta(0.0f, 80.0f);
  for (const Case& c : {Case{true, delta + carried, {0.0f, 0.0f}}, Case{false, delta, carried}}) {
    follower->TrackScreenPosition2(c.tracking);
    follower->deltaDifference2 = carried;
    const glm::vec2 corner = screenOf(position());
    const glm::vec2 from = grip();
    te.backend.play(FingerScript().down(from).moveTo(from + delta).up());
    te.frames(4);
    const glm::vec2 moved = screenOf(position()) - corner;
    EXPECT_NEAR(moved.x, c.expectedMove.x, kPixel) << "tracking " << c.tracking;
    EXPECT_NEAR(moved.y, c.expectedMove.y, kPixel) << "tracking " << c.tracking;
    EXPECT_NEAR(follower->deltaDifference2.x, c.expectedDifference.x, kPixel) << "tracking " << c.tracking;
    EXPECT_NEAR(follower->deltaDifference2.y, c.expectedDifference.y, kPixel) << "tracking " << c.tracking;
  }
}

TEST_F(FollowerTest, AFailedConversionIsCarriedIntoTheNextFrame) {
  // Conversion by ray onto the ground (layer 5), which has a gap the finger crosses.
  follower->screenDepth.mode = engine::ScreenDepth::Mode::PhysicsRaycast;
  follower->screenDepth.layerMask = engine::layerBit(5);
  for (float z : {0.0f, 3.0f}) {
    engine::SceneObject& ground = te.scene().createObject("Ground");
    ground.setLayer(5);
    auto& box = ground.addComponent<engine::BoxCollider>();
    box.size = {20.0f, 0.1f, 2.0f};
    box.center = {0.0f, -0.05f, z + 0.5f};
  }
  te.frame();
  const glm::vec2 corner = screenOf(position());
  const glm::vec2 step = screenOf({0.0f, 0.0f, 1.0f}) - screenOf({0.0f, 0.0f, 0.0f});  // one unit deeper, on screen
  const glm::vec2 from = grip();
  // First move: into the gap (z = 2), so nothing moves; second: onto the far ground (z = 3.5).
  te.backend.play(FingerScript().down(from).moveTo(from + step * 2.0f).moveTo(from + step * 3.5f).hold(1));
  te.frames(2);
  EXPECT_NEAR(glm::length(screenOf(position()) - corner), 0.0f, kPixel);
  EXPECT_NEAR(follower->deltaDifference2.y, step.y * 2.0f, kPixel);
  te.frame();
  EXPECT_NEAR(screenOf(position()).y, corner.y + step.y * 3.5f, kPixel);
  EXPECT_NEAR(glm::length(follower->deltaDifference2), 0.0f, kPixel);
}

TEST_F(FollowerTest, NoCameraLogsTheErrorWithThePieceAndLeavesItAlone) {
  const glm::vec2 from = grip();
  te.backend.play(FingerScript()
                      .down(from)
                      .hold(1)
                      .moveTo(from + glm::vec2(30.0f, 30.0f))
                      .moveTo(from + glm::vec2(60.0f, 60.0f))
                      .hold(1));
  te.frames(2);
  camera->setEnabled(false);
  engine::CaptureSink log;
  const glm::vec3 start = position();
  te.frames(3);
  EXPECT_EQ(position(), start);
  EXPECT_EQ(follower->deltaDifference2, glm::vec2(0.0f));
  // Both frames of movement fail; the error is written for the first and the second is counted.
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_EQ(log.errors()[0],
            "Failed to find camera. Either tag your cameras MainCamera, or set one in this component.");
  EXPECT_EQ(log.entries().front().context, "Piece");
}

}  // namespace
