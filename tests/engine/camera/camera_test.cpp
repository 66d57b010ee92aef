/*
 * Checks how a camera maps world points to screen pixels and back in both projections, and which
 * camera counts as the main one. The fixture holds a headless engine; the tests take cameras with
 * a known placement from it and compare worldToScreenPoint with pixels worked out by hand, or with
 * a second path to the same answer: the inverse mapping, a ray, or the renderer's matrices. Screen
 * points count x and y in pixels from the bottom left and carry the distance ahead of the camera
 * in z, which is what lets them be turned back into world points.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/camera/cameras.h"
#include "engine/scene/scene.h"
#include "tests/support/test_engine.h"

namespace {

using engine::Camera;

// Compares each axis on its own with an absolute tolerance. The checks are not fatal, so one call
// can report all three axes, each tagged with `what`.
void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class CameraTest : public ::testing::Test {
 protected:
  // Placed like the game's camera: above and in front of a board, tilted down at it, on the
  // headless backend's portrait 1080 x 1920 screen.
  Camera& gameCamera(glm::vec3 eulerDegrees = {60, 0, 0}) {
    engine::SceneObject& object = t.scene().createObject("camera");
    object.transform().setPosition({4.5f, 14.0f, -4.0f});
    object.transform().setEulerAngles(eulerDegrees);
    Camera& camera = object.addComponent<Camera>();
    // Half the height in world units: 16 units fill 1920 pixels, so one unit is 120 pixels and the
    // 1080 pixel width shows 9 units.
    camera.orthographicSize = 8.0f;
    return camera;
  }

  // Built anew for each test, so neither the cameras nor a changed screen size reach the next one.
  testing_support::TestEngine t;
};

TEST_F(CameraTest, OrthographicLooksAlongForwardWithTheSizeAsHalfTheHeight) {
  Camera& camera = gameCamera();
  const engine::Transform& tr = camera.transform();
  const glm::vec3 ahead = tr.position() + tr.forward() * 10.0f;
  // A point on the view axis lands on the middle of the screen, 1080 / 2 and 1920 / 2, and z gives
  // back the 10 units it lies ahead.
  expectNear(camera.worldToScreenPoint(ahead), {540, 960, 10}, 1e-3f, "centre");
  expectNear(camera.worldToScreenPoint(ahead + tr.up() * 8.0f), {540, 1920, 10}, 1e-2f, "top edge");
  // The half width is the half height times the aspect: 8 * 1080 / 1920 = 4.5 units, or 540 pixels
  // left of the centre.
  expectNear(camera.worldToScreenPoint(ahead - tr.right() * 8.0f * (1080.0f / 1920.0f)), {0, 960, 10}, 1e-2f,
             "left edge");
}

TEST_F(CameraTest, LookingDownTheBoardRunsRightAlongXAndUpAlongZ) {
  Camera& camera = gameCamera({90, 0, 0});
  // Straight below the camera, so this is the centre of the screen. The view runs along the
  // world's vertical here, so screen up has to come from the camera's rotation.
  const glm::vec3 origin = camera.worldToScreenPoint({4.5f, 0, -4});
  EXPECT_GT(camera.worldToScreenPoint({5.5f, 0, -4}).x, origin.x + 1.0f);
  EXPECT_GT(camera.worldToScreenPoint({4.5f, 0, -3}).y, origin.y + 1.0f);
}

TEST_F(CameraTest, WorldToScreenAndBackRoundTripsForTheGamePlacements) {
  for (const glm::vec3 euler : {glm::vec3(50, 0, 0), glm::vec3(65, 0, 0), glm::vec3(90, 0, 0)}) {
    Camera& camera = gameCamera(euler);
    for (const glm::vec3 world : {glm::vec3(0, 0, 0), glm::vec3(8, 0, 10), glm::vec3(3.5f, 0.25f, -2.0f)}) {
      const std::string what = "tilt " + std::to_string(euler.x) + " point " + std::to_string(world.x) + "," +
                               std::to_string(world.z);
      const glm::vec3 screen = camera.worldToScreenPoint(world);
      // The inverse needs the z of `screen`: x and y alone name a whole line of world points.
      expectNear(camera.screenToWorldPoint(screen), world, 1e-3f, what);
      // The ray through that pixel passes through the point.
      const engine::Ray ray = camera.screenPointToRay(screen);
      // With a direction of unit length the dot product is the distance along the ray to its point
      // nearest `world`, so a ray that passes to one side shows up as a difference.
      const glm::vec3 onRay = ray.pointAt(glm::dot(world - ray.origin, ray.direction));
      expectNear(onRay, world, 1e-3f, what + " ray");
    }
    // Each tilt gets a camera of its own. The frame lets the destruction take effect before the
    // next is made, and the reference must not be used after it.
    camera.sceneObject().destroy();
    t.frame();
  }
}

TEST_F(CameraTest, MatricesForTheRendererAgreeWithWorldToScreen) {
  Camera& camera = gameCamera();
  for (const Camera::Projection projection : {Camera::Projection::Orthographic, Camera::Projection::Perspective}) {
    camera.projection = projection;
    const glm::vec3 world(2.0f, 0.5f, 6.0f);
    const glm::vec4 clip = camera.projectionMatrix() * camera.viewMatrix() * glm::vec4(world, 1.0f);
    // Dividing by w gives -1 to 1 across the screen; adding 1 and halving makes that 0 to 1, so a
    // clip x of 0 becomes pixel 540.
    const glm::vec2 pixel = (glm::vec2(clip) / clip.w + 1.0f) * 0.5f * glm::vec2(1080, 1920);
    const glm::vec3 screen = camera.worldToScreenPoint(world);
    EXPECT_NEAR(pixel.x, screen.x, 1e-2f);
    EXPECT_NEAR(pixel.y, screen.y, 1e-2f);
    // Negating all of clip would leave the divided pixel unchanged, so the sign of w needs a check
    // of its own.
    EXPECT_GT(clip.w, 0.0f);
  }
}

TEST_F(CameraTest, PerspectiveRoundTripsAndRaysStartAtTheCamera) {
  Camera& camera = gameCamera();
  camera.projection = Camera::Projection::Perspective;
  camera.fieldOfView = 40.0f;
  const glm::vec3 world(6.0f, 0.0f, 8.0f);
  const glm::vec3 screen = camera.worldToScreenPoint(world);
  expectNear(camera.screenToWorldPoint(screen), world, 1e-3f, "round trip");
  const engine::Ray ray = camera.screenPointToRay(screen);
  expectNear(glm::normalize(world - camera.transform().position()), ray.direction, 1e-4f, "ray direction");
  // Half the field of view up from the axis is the top of the screen.
  const glm::vec3 top = camera.transform().position() +
                        (camera.transform().forward() + camera.transform().up() * std::tan(glm::radians(20.0f))) * 5.0f;
  // The field of view is the full vertical angle: half of 40 degrees is 20, and at 5 units ahead
  // its tangent puts the point about 1.82 units above the axis.
  EXPECT_NEAR(camera.worldToScreenPoint(top).y, 1920.0f, 1e-2f);
}

TEST_F(CameraTest, ViewportFollowsTheBackendScreen) {
  Camera& camera = gameCamera();
  // The camera already exists, and no frame runs before the next check: the new size has to count
  // at once.
  t.backend.setScreenSize({1920, 1080});
  const glm::vec3 ahead = camera.transform().position() + camera.transform().forward() * 10.0f;
  expectNear(camera.worldToScreenPoint(ahead), {960, 540, 10}, 1e-3f, "centre of a landscape screen");
  t.backend.setScreenSize({0, 0});
  // A screen without a size has no ratio of width to height, so the aspect falls back to 1.
  EXPECT_FLOAT_EQ(camera.aspect(), 1.0f);
}

TEST_F(CameraTest, MainCameraIsTheFirstLiveCameraMarkedMain) {
  engine::Cameras& cameras = t.engine.cameras();
  Camera& first = gameCamera();
  Camera& second = gameCamera();
  EXPECT_EQ(cameras.main(), nullptr);  // none marked
  second.setMain(true);
  EXPECT_EQ(cameras.main(), &second);
  first.setMain(true);
  // The camera made earlier wins although it was marked later: the order of marking does not
  // decide.
  EXPECT_EQ(cameras.main(), &first);
  // A disabled camera keeps its mark but is passed over, and so is one whose object is inactive,
  // as the next step shows.
  first.setEnabled(false);
  EXPECT_EQ(cameras.main(), &second);
  second.sceneObject().setActive(false);
  EXPECT_EQ(cameras.main(), nullptr);
}

}  // namespace
