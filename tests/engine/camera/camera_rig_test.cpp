#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/camera/camera.h"
#include "engine/camera/camera_rig.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"
#include "tests/support/test_engine.h"

namespace {

using engine::VirtualCamera;

class CameraRigTest : public ::testing::Test {
 protected:
  CameraRigTest() : camera(t.scene().createObject("camera").addComponent<engine::Camera>()) {
    camera.sceneObject().addComponent<engine::CameraRig>();
  }
  VirtualCamera& virtualCamera(glm::vec3 position, float size, int priority = 10) {
    VirtualCamera& v = t.scene().createObject("virtual").addComponent<VirtualCamera>();
    v.transform().setPosition(position);
    v.transform().setEulerAngles({60, 0, 0});
    v.orthographicSize = size;
    v.priority = priority;
    return v;
  }

  testing_support::TestEngine t;
  engine::Camera& camera;
};

TEST_F(CameraRigTest, TheCameraTakesTheVirtualCamerasPlacementEveryFrame) {
  VirtualCamera& v = virtualCamera({4, 14, -4}, 8.0f);
  t.frame();
  EXPECT_EQ(camera.transform().position(), glm::vec3(4, 14, -4));
  EXPECT_NEAR(camera.transform().eulerAngles().x, 60.0f, 1e-3f);
  EXPECT_FLOAT_EQ(camera.orthographicSize, 8.0f);

  // Placed again for the next level.
  v.transform().setPosition({6, 18, -6});
  v.orthographicSize = 11.0f;
  t.frame();
  EXPECT_EQ(camera.transform().position(), glm::vec3(6, 18, -6));
  EXPECT_FLOAT_EQ(camera.orthographicSize, 11.0f);
}

TEST_F(CameraRigTest, AShakeOfTheVirtualCameraShowsInTheSameFrame) {
  VirtualCamera& v = virtualCamera({4, 14, -4}, 8.0f);
  t.frame();
  engine::tween::shakePosition(v.transform(), 0.5f, {0, 0.05f, 0}, 10, 30, false, true);
  bool moved = false;
  for (int i = 0; i < 40; ++i) {
    t.frame();
    // Had the rig run before the tweens, the camera would be a frame behind here.
    EXPECT_EQ(camera.transform().position(), v.transform().position()) << "frame " << i;
    moved = moved || camera.transform().position() != glm::vec3(4, 14, -4);
  }
  EXPECT_TRUE(moved);
  EXPECT_EQ(camera.transform().position(), glm::vec3(4, 14, -4));
}

TEST_F(CameraRigTest, FollowsTheHighestPriorityThenTheLatestEnabled) {
  VirtualCamera& low = virtualCamera({1, 1, 1}, 3.0f, 5);
  VirtualCamera& high = virtualCamera({2, 2, 2}, 4.0f, 20);
  t.frame();
  EXPECT_EQ(camera.transform().position(), glm::vec3(2, 2, 2));
  high.setEnabled(false);
  t.frame();
  EXPECT_EQ(camera.transform().position(), glm::vec3(1, 1, 1));
  VirtualCamera& same = virtualCamera({3, 3, 3}, 5.0f, 5);
  t.frame();
  EXPECT_EQ(camera.transform().position(), glm::vec3(3, 3, 3));
  same.sceneObject().destroy();
  low.sceneObject().destroy();
  t.frame();
  // Nothing to follow: the camera stays where it was.
  t.frame();
  EXPECT_EQ(camera.transform().position(), glm::vec3(3, 3, 3));
}

TEST_F(CameraRigTest, ARigWithoutACameraLogsOnce) {
  engine::CaptureSink log;
  t.scene().createObject("lonely rig").addComponent<engine::CameraRig>();
  virtualCamera({0, 0, 0}, 5.0f);
  t.frames(3);
  EXPECT_EQ(log.errors().size(), 1u);
}

// A placement made for a 9:16 screen whose subject fills the band from 0.15 to 0.88 of its height. On
// every other screen the fitted camera shows that same subject inside the band asked for, as large as
// it fits: touching the band's edges or the screen's sides.
TEST_F(CameraRigTest, AFittedViewShowsThePlacementsSubjectInTheScreensBandAsLargeAsItFits) {
  struct Case {
    glm::ivec2 screen;
    glm::vec2 band;
  };
  const Case cases[] = {
      {{1080, 1920}, {0.15f, 0.88f}},  // the reference: the placement as it is
      {{720, 1600}, {0.12f, 0.9f}},    // a tall phone: the width decides
      {{2400, 800}, {0.2f, 0.8f}},     // very wide with a smaller band: the band decides
      {{1200, 1200}, {0.15f, 0.88f}},
  };
  constexpr float kReferenceAspect = 9.0f / 16.0f;
  constexpr glm::vec2 kReferenceBand{0.15f, 0.88f};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen.x) + " x " + std::to_string(c.screen.y));
    t.backend.setScreenSize(c.screen);
    auto* rig = camera.sceneObject().getComponent<engine::CameraRig>();
    rig->fit = {kReferenceAspect, kReferenceBand, c.band, {0.0f, 1.0f}, std::nullopt};
    VirtualCamera& v = virtualCamera({4, 14, -4}, 8.0f);
    t.frame();
    const glm::vec3 right = v.transform().rotation() * glm::vec3(1, 0, 0);
    const glm::vec3 up = v.transform().up();
    const float s = v.orthographicSize;
    // The subject's corners, on the plane through the placement, 10 units in front of it.
    const glm::vec3 middle = v.transform().position() + v.transform().forward() * 10.0f;
    const glm::vec2 lo(-s * kReferenceAspect, (2.0f * kReferenceBand.x - 1.0f) * s);
    const glm::vec2 hi(s * kReferenceAspect, (2.0f * kReferenceBand.y - 1.0f) * s);
    const glm::vec3 a = camera.worldToScreenPoint(middle + right * lo.x + up * lo.y);
    const glm::vec3 b = camera.worldToScreenPoint(middle + right * hi.x + up * hi.y);
    const glm::vec2 width(0.0f, static_cast<float>(c.screen.x));
    const glm::vec2 band = c.band * static_cast<float>(c.screen.y);
    constexpr float px = 0.5f;
    EXPECT_GE(a.x, width.x - px);
    EXPECT_LE(b.x, width.y + px);
    EXPECT_GE(a.y, band.x - px);
    EXPECT_LE(b.y, band.y + px);
    const bool fillsWidth = std::abs(a.x - width.x) < px && std::abs(b.x - width.y) < px;
    const bool fillsBand = std::abs(a.y - band.x) < px && std::abs(b.y - band.y) < px;
    EXPECT_TRUE(fillsWidth || fillsBand) << "the subject could be shown larger";
    if (c.screen == glm::ivec2(1080, 1920)) {
      EXPECT_FLOAT_EQ(camera.orthographicSize, 8.0f);
      EXPECT_LT(glm::distance(camera.transform().position(), v.transform().position()), 1e-4f);
    }
    v.sceneObject().destroy();
    t.frame();
  }
}

}  // namespace
