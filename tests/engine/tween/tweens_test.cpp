// What each kind of tween writes: positions, scale, rotation the shortest way, alpha, floats,
// the "from" form, snapping and the position shake.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "engine/tween/tween_runner.h"
#include "engine/tween/tweens.h"
#include "engine/ui/graphic.h"
#include "tests/support/test_engine.h"

namespace {

using engine::Ease;
using engine::Tween;
using engine::TweenState;
namespace tween = engine::tween;

// Each test gets its own engine with an empty scene. A frame lasts a sixtieth of a second, so a
// 0.5 second tween needs 30 frames.
class TweensTest : public ::testing::Test {
 protected:
  // Makes a new object on each call. The rotation test calls it six times with the same default
  // name, so a name is no key.
  engine::SceneObject& object(const char* name = "o") { return te.scene().createObject(name); }
  testing_support::TestEngine te;
};

// The turn about z between two angles, in (-180, 180].
float zTurn(float from, float to) {
  // fmod keeps the sign of its first argument, so the remainder lies between -360 and 360 and a
  // single correction is enough. From 350 to 10 gives -340, then 20; exactly -180 becomes 180.
  float d = std::fmod(to - from, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

TEST_F(TweensTest, TransformTweensReachTheirEndValues) {
  engine::SceneObject& parent = object("parent");
  parent.transform().setPosition({10, 0, 0});
  engine::SceneObject& child = te.scene().createObject("child", &parent.transform());
  // The parent stands at x = 10, so the child has to end at local (-9, 2, 3). Going through the
  // parent can round, hence the tolerance below.
  tween::moveTo(child.transform(), {1, 2, 3}, 0.5f);
  engine::SceneObject& other = object("other");
  other.transform().setParent(&parent.transform(), false);
  tween::localMoveTo(other.transform(), {0, 1, 0}, 0.5f);
  engine::SceneObject& scaled = object("scaled");
  // One number scales all three axes. The elastic ease swings past its target on the way, yet the
  // last write must be exactly 0.75.
  tween::scaleTo(scaled.transform(), 0.75f, 0.5f).setEase(Ease::InOutElastic);
  te.frames(30);
  const glm::vec3 world = child.transform().position();
  EXPECT_NEAR(glm::distance(world, glm::vec3(1, 2, 3)), 0.0f, 1e-5f) << "world position, whatever the parent";
  EXPECT_EQ(other.transform().localPosition(), glm::vec3(0, 1, 0));
  EXPECT_EQ(scaled.transform().localScale(), glm::vec3(0.75f));
}

TEST_F(TweensTest, RotationTurnsTheShortestWay) {
  struct Case {
    // turnAtHalf is signed and is half of the whole turn, because the ease is linear. From -170 to
    // 170 the plain difference is 340, the short way is -20, so half is -10.
    float from, to, turnAtHalf;
  };
  // A half turn has no shorter way; it turns the way the end angle is written.
  for (const Case c : {Case{350, 10, 10}, Case{10, 350, -10}, Case{0, 90, 45}, Case{-170, 170, -10}, Case{0, 180, 90},
                       Case{0, -180, -90}}) {
    SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
    engine::Transform& t = object().transform();
    t.setEulerAngles({0, 0, c.from});
    tween::rotateTo(t, {0, 0, c.to}, 1.0f).setEase(Ease::Linear);
    te.frames(30);
    // Compares turns and not raw angles, since the same rotation may be read back as 350 or as
    // -10.
    EXPECT_NEAR(zTurn(c.from, t.eulerAngles().z), c.turnAtHalf, 0.05f);
    te.frames(30);
    EXPECT_NEAR(zTurn(t.eulerAngles().z, c.to), 0.0f, 1e-3f);
  }
}

TEST_F(TweensTest, FromFormSetsTheStartAtOnceAndTweensToTheEnd) {
  engine::SceneObject& o = object();
  auto& image = o.addComponent<engine::Graphic>();
  image.setAlpha(0.4f);
  // The start replaces the alpha of 0.4 at once; the end stays 1.
  tween::fadeTo(image, 1.0f, 0.5f).from(0.0f).setEase(Ease::Linear);
  EXPECT_EQ(image.alpha(), 0.0f) << "before any frame";

  // Half a turn from (0, 0, 0), even though the button already stands at 180 degrees.
  engine::Transform& button = o.transform();
  button.setEulerAngles({0, 0, 180});
  // Start and end would be the same angle without from(), and nothing would turn.
  tween::rotateTo(button, {0, 0, 180}, 0.5f).from(glm::vec3(0.0f)).setEase(Ease::Linear);
  EXPECT_NEAR(zTurn(0.0f, button.eulerAngles().z), 0.0f, 1e-3f);

  te.frames(15);
  EXPECT_NEAR(image.alpha(), 0.5f, 1e-4f);
  EXPECT_NEAR(button.eulerAngles().z, 90.0f, 0.05f) << "turns through +90, the way a to-tween from 0 would";
  te.frames(15);
  EXPECT_EQ(image.alpha(), 1.0f);
  EXPECT_NEAR(zTurn(button.eulerAngles().z, 180.0f), 0.0f, 1e-3f);

  // The sink must exist before the faulty call to catch its message. Alpha is a single float, so a
  // vector start is refused and the image keeps its 1.0.
  engine::CaptureSink capture;
  tween::fadeTo(image, 0.0f, 0.5f).from(glm::vec3(1.0f));
  EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "from() was given a vector"));
  EXPECT_EQ(image.alpha(), 1.0f);
}

TEST_F(TweensTest, FloatTweenThroughGetterAndSetter) {
  // The tweens below hold references to these locals. One completes and the other is killed before
  // the test body ends, while the engine lives on in the fixture.
  float value = 2.0f;
  int updates = 0;
  bool completed = false;
  tween::to(te.engine, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.25f)
      .onUpdate([&] { ++updates; })
      .onComplete([&] { completed = true; });
  value = 0.0f;  // read when the tween starts, not when it is made
  te.frames(15);
  // One update a frame for 0.25 seconds, the completing frame included.
  EXPECT_EQ(updates, 15);
  EXPECT_EQ(value, 1.0f);
  EXPECT_TRUE(completed);

  // Bound to a component: dropped with it and found by killing it.
  engine::SceneObject& owner = object("owner");
  auto& g = owner.addComponent<engine::Graphic>();
  Tween bound = tween::to(g, [&] { return value; }, [&](float v) { value = v; }, 5.0f, 1.0f);
  EXPECT_EQ(bound.target(), &g);
  // The count of killed tweens is 1, which shows that the component was registered as the target.
  EXPECT_EQ(te.engine.tweens().killTarget(&g), 1);
}

TEST_F(TweensTest, SnappingRoundsEveryWrittenValue) {
  engine::Transform& t = object().transform();
  // Unsnapped, frame 4 would write 10 × 4 / 60 = 0.67; snapped it writes 1.
  tween::moveTo(t, {10, 0, 0}, 1.0f).setEase(Ease::Linear).setSnapping();
  for (int i = 0; i < 60; ++i) {
    te.frame();
    EXPECT_EQ(t.position().x, std::round(t.position().x));
  }
  EXPECT_EQ(t.position().x, 10.0f);
}

// The path holds offsets from the camera's start, one for each frame; the end is an absolute
// position.
struct ShakeRun {
  std::vector<glm::vec3> path;
  glm::vec3 end;
};

// Builds its own engine, so two runs share no scene or tween state and can be compared with each
// other.
ShakeRun runShake(const glm::vec3& strength, bool fadeOut) {
  testing_support::TestEngine te;
  engine::Transform& camera = te.scene().createObject("camera").transform();
  camera.setPosition({0, 5, -10});
  tween::shakePosition(camera, 0.5f, strength, 10, 30.0f, false, fadeOut).setDelay(0.25f);
  ShakeRun run;
  // 45 frames cover the 0.25 second delay and the 0.5 second shake.
  for (int i = 0; i < 45; ++i) {
    te.frame();
    run.path.push_back(camera.position() - glm::vec3(0, 5, -10));
  }
  run.end = camera.position();
  return run;
}

TEST_F(TweensTest, ShakeMovesWithinItsStrengthAndReturnsToItsStart) {
  const ShakeRun run = runShake({0, 0.05f, 0}, true);
  EXPECT_EQ(run.end, glm::vec3(0, 5, -10));
  float largest = 0.0f;
  int swings = 0;
  for (std::size_t i = 0; i < run.path.size(); ++i) {
    const glm::vec3 offset = run.path[i];
    EXPECT_EQ(offset.x, 0.0f);
    EXPECT_EQ(offset.z, 0.0f);
    EXPECT_LE(std::abs(offset.y), 0.05f + 1e-6f);
    // The delay is 15 frames long. Only the first 14 are checked, which leaves the boundary frame
    // open to rounding.
    if (i < 14) {
      EXPECT_EQ(offset.y, 0.0f) << "still in its delay at frame " << i + 1;
    }
    // Counts changes of sign. Zero counts as not positive, so leaving rest upwards is a swing and
    // leaving it downwards is not: 0, 0.02, -0.01 gives two.
    if (i > 0 && (offset.y > 0) != (run.path[i - 1].y > 0) && offset.y != 0.0f) ++swings;
    largest = std::max(largest, std::abs(offset.y));
  }
  EXPECT_GT(largest, 0.03f) << "a vertical shake swings at nearly full strength";
  EXPECT_GE(swings, 4) << "ten shakes a second for half a second";
  EXPECT_EQ(runShake({0, 0.05f, 0}, true).path, run.path) << "the same shake in every run";
}

TEST_F(TweensTest, KilledShakePutsItsTargetBack) {
  engine::Transform& t = object().transform();
  t.setLocalPosition({1, 2, 3});
  Tween shake = tween::shakePosition(t, 1.0f, glm::vec3(0.5f));
  te.frames(10);
  EXPECT_NE(t.localPosition(), glm::vec3(1, 2, 3));
  // No frame runs between the kill and the check, so kill() itself has to restore the position.
  shake.kill();
  EXPECT_EQ(t.localPosition(), glm::vec3(1, 2, 3));
}

}  // namespace
