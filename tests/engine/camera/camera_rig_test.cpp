#include <gtest/gtest.h>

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

}  // namespace
