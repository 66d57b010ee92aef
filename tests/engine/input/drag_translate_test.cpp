/*
 * Drives pieces on a board with scripted fingers and checks where they end up, then tests the step
 * from a screen point to a world point on its own. A script handed to the backend takes effect
 * only as frames are run, so each test plays first, runs frames and then reads positions. In those
 * frames the finger's pixel goes through the piece's ScreenDepth, which needs a camera and a mode,
 * and the result moves the piece. When no point can be found, the position must stay as it was.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/backend/headless/finger_script.h"
#include "engine/core/log.h"
#include "engine/input/drag_translate.h"
#include "engine/input/screen_depth.h"
#include "tests/engine/input/input_fixture.h"

namespace {

using engine::DragTranslate;
using engine::FingerScript;
using engine::ScreenDepth;

class DragTranslateTest : public ::testing::Test, protected input_testing::BoardScene {
 protected:
  // A piece that is dragged over the plane y = 0.25, as the board's pieces are.
  DragTranslate& draggable(const std::string& name, glm::vec3 position) {
    // piece() has already added the collider and the selectable part.
    DragTranslate& drag = piece(name, position).addComponent<DragTranslate>();
    drag.screenDepth.mode = ScreenDepth::Mode::HeightIntersection;
    // In this mode the distance is the world height of the plane, not a length measured from the
    // camera.
    drag.screenDepth.distance = 0.25f;
    return drag;
  }
};

TEST_F(DragTranslateTest, TheHeldPieceStaysOnItsPlaneUnderTheMovingFinger) {
  DragTranslate& held = draggable("held", {2.5f, 0.25f, 3.5f});
  DragTranslate& other = draggable("other", {6.5f, 0.25f, 3.5f});
  const glm::vec2 start = pixelOf(held.sceneObject());
  const glm::vec2 end = start + glm::vec2(-150, 420);
  t.backend.play(FingerScript(0).down(start).dragTo(end, 12).up());

  // One frame for the press and twelve for the move.
  for (int frame = 0; frame < 13; ++frame) {
    t.frame();
    const glm::vec3 p = held.transform().position();
    EXPECT_FLOAT_EQ(p.y, 0.25f) << "frame " << frame;
    const glm::vec2 finger = input().allFingers().at(0).screenPosition;
    // Compared in pixels within the same frame, so a piece that lagged one frame behind the finger
    // would fail.
    EXPECT_NEAR(glm::distance(pixelOf(held.sceneObject()), finger), 0.0f, 0.05f) << "frame " << frame;
  }
  EXPECT_GT(held.transform().position().z, 3.5f + 1.0f);  // up the screen is away along the board
  EXPECT_EQ(other.transform().position(), glm::vec3(6.5f, 0.25f, 3.5f));

  // Once let go, other fingers do not move it.
  const glm::vec3 dropped = held.transform().position();
  t.backend.play(FingerScript(1).down({100, 100}).dragTo({400, 400}, 5));
  t.frames(7);
  EXPECT_EQ(held.transform().position(), dropped);
}

TEST_F(DragTranslateTest, ScreenDepthConvertsOrFailsLeavingThePositionAlone) {
  ScreenDepth depth;
  const glm::vec2 centre(540, 960);
  // A value no conversion here should give, so a later comparison shows whether it was written to.
  glm::vec3 world(7.0f);

  depth.distance = 0.25f;
  // The mode is not set yet, so this also pins the default: the point lands on the plane at height
  // 0.25. The camera is found on the object passed in.
  ASSERT_TRUE(depth.convert(centre, &camera->sceneObject(), world));
  EXPECT_FLOAT_EQ(world.y, 0.25f);

  depth.mode = ScreenDepth::Mode::FixedDistance;
  depth.distance = 10.0f;
  ASSERT_TRUE(depth.convert(centre, &camera->sceneObject(), world));
  // The middle of the screen lies on the camera's axis, so ten units of depth is ten units
  // straight forward.
  EXPECT_NEAR(glm::distance(world, camera->transform().position() + camera->transform().forward() * 10.0f), 0.0f,
              1e-4f);

  depth.mode = ScreenDepth::Mode::PhysicsRaycast;
  depth.distance = 0.0f;
  engine::SceneObject& floor = t.scene().createObject("floor");
  // The box is 1 high and centred at -0.5, so its top, where the ray must land, is at 0.
  floor.transform().setPosition({4.5f, -0.5f, 4.5f});
  floor.addComponent<engine::BoxCollider>().size = {40, 1, 40};
  ASSERT_TRUE(depth.convert(centre, &camera->sceneObject(), world));
  EXPECT_NEAR(world.y, 0.0f, 1e-4f);
  floor.destroy();
  // The floor has to be gone before the last raycast below, which expects to hit nothing.
  t.frame();

  struct Failure {
    const char* what;
    glm::vec3 cameraEuler;
    float planeHeight;
  };
  // In the second case the camera stands at height 14 and looks down, so its ray would meet height
  // 30 only by going backwards.
  const Failure failures[] = {
      {"looking level, parallel to the plane", {0, 0, 0}, 0.25f},
      {"the plane behind the camera", {60, 0, 0}, 30.0f},
  };
  depth.mode = ScreenDepth::Mode::HeightIntersection;
  for (const Failure& f : failures) {
    camera->transform().setEulerAngles(f.cameraEuler);
    depth.distance = f.planeHeight;
    world = glm::vec3(7.0f);
    EXPECT_FALSE(depth.convert(centre, &camera->sceneObject(), world)) << f.what;
    EXPECT_EQ(world, glm::vec3(7.0f)) << f.what;
  }
  // The camera is still tilted by 60 degrees from the last case and looks at where the floor was,
  // so the failure comes from the missing floor.
  depth.mode = ScreenDepth::Mode::PhysicsRaycast;
  EXPECT_FALSE(depth.convert(centre, &camera->sceneObject(), world)) << "nothing under the ray";
  EXPECT_EQ(world, glm::vec3(7.0f));
}

TEST_F(DragTranslateTest, CameraLookupPrefersTheSetOneThenTheObjectsOwnThenTheMainOne) {
  engine::SceneObject& piece = t.scene().createObject("piece");
  ScreenDepth depth;
  EXPECT_EQ(depth.findCamera(&piece), camera);
  engine::Camera& own = piece.addComponent<engine::Camera>();
  EXPECT_EQ(depth.findCamera(&piece), &own);
  engine::Camera& set = t.scene().createObject("set").addComponent<engine::Camera>();
  depth.camera = &set;
  EXPECT_EQ(depth.findCamera(&piece), &set);

  depth.camera = nullptr;
  // The camera named "set" is still in the scene, but it is neither assigned, on the piece nor
  // main, so it must not be picked up.
  own.destroy();
  camera->setMain(false);
  t.frame();
  EXPECT_EQ(depth.findCamera(&piece), nullptr);
  glm::vec3 world(1.0f);
  EXPECT_FALSE(depth.convert({0, 0}, &piece, world));
}

TEST_F(DragTranslateTest, ADragWithNoCameraLogsTheErrorAndStays) {
  DragTranslate& held = draggable("held", {2.5f, 0.25f, 3.5f});
  const glm::vec2 start = pixelOf(held.sceneObject());
  t.backend.play(FingerScript(0).down(start).hold(1).dragTo(start + glm::vec2(0, 100), 30));
  t.frames(2);  // down and a still frame: no movement, no camera needed, nothing logged
  // The piece has no camera of its own, so taking the main mark away in the middle of the drag
  // leaves none to find.
  camera->setMain(false);
  engine::CaptureSink log;
  t.frames(30);
  // Every frame of the move meets it again: it is written once and counted after that.
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(log.entries()[0].message, DragTranslate::kNoCameraMessage);
  EXPECT_EQ(log.entries()[0].context, "held");
  EXPECT_EQ(held.transform().position(), glm::vec3(2.5f, 0.25f, 3.5f));
}

}  // namespace
