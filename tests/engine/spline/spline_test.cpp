/*
 * Checks that a spline path turns a position from 0 to 1 into a point by arc length, and that a
 * follower keeps its object on that point. The fixture builds a path from child objects, and the
 * cases ask pointAt for places that can be worked out by hand. Where they can't, lengthUpTo
 * measures the curve independently of the path's own length. The follower cases go through
 * setPosition, directly and from a tween.
 */
#include <cmath>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/spline/spline_follower.h"
#include "engine/spline/spline_path.h"
#include "engine/tween/tweens.h"
#include "tests/support/test_engine.h"

namespace {

using engine::SplineFollower;
using engine::SplinePath;

// Compares by distance, so one tolerance covers all three axes. A tolerance of zero asks for the
// exact point, and a NaN coordinate fails whatever the tolerance.
void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance, const std::string& what = "") {
  EXPECT_NEAR(glm::distance(actual, expected), 0.0f, tolerance)
      << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

class SplineTest : public ::testing::Test {
 protected:
  // A path whose points are child objects, as it is laid out in the scene.
  SplinePath& pathThrough(std::initializer_list<glm::vec3> points) {
    engine::SceneObject& object = t.scene().createObject("path");
    // The children are made in list order, and that is the order in which the curve visits them.
    for (const glm::vec3& p : points) t.scene().createObject("point", &object.transform()).transform().setPosition(p);
    return object.addComponent<SplinePath>();
  }
  // The curve's length from 0 to a position, measured by walking it finely.
  static float lengthUpTo(const SplinePath& path, float position) {
    // Adds up 2000 straight chords. A chord is no longer than the arc it spans, so the sum can
    // fall slightly short and callers must allow for that.
    float length = 0.0f;
    glm::vec3 last = path.pointAt(0.0f);
    for (int i = 1; i <= 2000; ++i) {
      const glm::vec3 p = path.pointAt(position * static_cast<float>(i) / 2000.0f);
      length += glm::distance(last, p);
      last = p;
    }
    return length;
  }

  testing_support::TestEngine t;
};

TEST_F(SplineTest, EndsAndMiddleOfASymmetricBentPath) {
  SplinePath& path = pathThrough({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}});
  expectNear(path.pointAt(0.0f), {0, 0, 0}, 1e-5f, "start");
  expectNear(path.pointAt(1.0f), {4, 0, 4}, 1e-5f, "end");
  // The path mirrors about its corner, so half its length is exactly the corner point.
  expectNear(path.pointAt(0.5f), {4, 0, 0}, 1e-3f, "middle");
  // Rounded, not a polyline: the curve bulges past the corner, so it is longer than the two legs.
  EXPECT_GT(path.length(), 8.0f);
}

TEST_F(SplineTest, PositionsRunByArcLengthOnAnUnevenPath) {
  // Legs of 2 and 6: by curve parameter the corner would be the middle; by arc length it is not.
  SplinePath& path = pathThrough({{0, 0, 0}, {2, 0, 0}, {2, 0, 6}});
  // If positions ran by curve parameter, 0.5 would be the corner and the measured share only about
  // 2 / 8 = 0.25, far outside the tolerance.
  const float total = path.length();
  for (const float position : {0.25f, 0.5f, 0.8f})
    EXPECT_NEAR(lengthUpTo(path, position) / total, position, 2e-3f) << "position " << position;
  expectNear(path.pointAt(1.0f), {2, 0, 6}, 1e-5f, "end");
  // It passes through its inner point.
  float nearest = 1e9f;
  // The path is a little over 8 long, so the 1001 samples lie about 0.008 apart and one of them
  // falls within roughly 0.004 of a point on the curve. The limit of 0.01 leaves room for that.
  for (int i = 0; i <= 1000; ++i) nearest = std::min(nearest, glm::distance(path.pointAt(i / 1000.0f), {2, 0, 0}));
  EXPECT_LT(nearest, 1e-2f);
}

TEST_F(SplineTest, FollowsItsPointsWhenTheyMoveOrAreSetByList) {
  SplinePath& path = pathThrough({{0, 0, 0}, {10, 0, 0}});
  expectNear(path.pointAt(0.5f), {5, 0, 0}, 1e-4f, "two points make a line");
  // Moves the end point without telling the path, so the next pointAt must not answer from a curve
  // worked out earlier.
  path.transform().child(1)->setPosition({0, 0, 10});
  expectNear(path.pointAt(0.5f), {0, 0, 5}, 1e-4f, "after the point moved");
  path.setPoints({{1, 1, 1}, {3, 1, 1}});
  expectNear(path.pointAt(0.5f), {2, 1, 1}, 1e-4f, "by list");
  // An empty list hands the curve back to the children, including the move made above: the end is
  // (0, 0, 10), not (10, 0, 0).
  path.setPoints({});
  expectNear(path.pointAt(1.0f), {0, 0, 10}, 1e-4f, "back to the children");
}

TEST_F(SplineTest, DegeneratePathsGiveDefinedPoints) {
  SplinePath& empty = pathThrough({});
  empty.transform().setPosition({3, 2, 1});
  expectNear(empty.pointAt(0.5f), {3, 2, 1}, 0.0f, "no points: the path's own position");
  SplinePath& single = pathThrough({{5, 5, 5}});
  expectNear(single.pointAt(0.7f), {5, 5, 5}, 0.0f, "one point");
  // The doubled ends make legs of zero length, which must not lead to a division by zero. The leg
  // that is left runs from 0 to 4, so its half is 2.
  SplinePath& repeated = pathThrough({{0, 0, 0}, {0, 0, 0}, {4, 0, 0}, {4, 0, 0}});
  expectNear(repeated.pointAt(0.5f), {2, 0, 0}, 1e-4f, "repeated points");
  expectNear(repeated.pointAt(-3.0f), {0, 0, 0}, 0.0f, "clamped below");
  // Comparisons with NaN are false, so it can slip through an ordinary clamp; it has to come out
  // as the start.
  expectNear(repeated.pointAt(std::nanf("")), {0, 0, 0}, 0.0f, "not a number");
}

TEST_F(SplineTest, AFollowerTweenedAlongThePathCarriesItsObject) {
  SplinePath& path = pathThrough({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}});
  SplineFollower& follower = t.scene().createObject("follower").addComponent<SplineFollower>();
  follower.setPath(&path);
  expectNear(follower.transform().position(), {0, 0, 0}, 1e-5f, "placed at once");
  follower.setPosition(2.0f);
  EXPECT_FLOAT_EQ(follower.position(), 1.0f);
  expectNear(follower.transform().position(), {4, 0, 4}, 1e-5f, "clamped to the end");

  follower.setPosition(0.0f);
  // Half a second is 30 frames: after 10 the tween is under way, after 40 it is over. The lambdas
  // refer to the follower, which must stay alive until then.
  engine::tween::to(follower, [&] { return follower.position(); }, [&](float v) { follower.setPosition(v); }, 1.0f, 0.5f);
  t.frames(10);
  const float part = follower.position();
  EXPECT_GT(part, 0.0f);
  EXPECT_LT(part, 1.0f);
  // Asks for no exact value, which would depend on the easing; the object just has to sit where
  // the path puts the current value.
  expectNear(follower.transform().position(), path.pointAt(part), 1e-5f, "mid tween");
  t.frames(30);
  expectNear(follower.transform().position(), {4, 0, 4}, 1e-5f, "tween done");
}

TEST_F(SplineTest, AFollowerWithoutAPathLogsOnceAndKeepsItsValue) {
  engine::CaptureSink log;
  SplineFollower& follower = t.scene().createObject("follower").addComponent<SplineFollower>();
  follower.transform().setPosition({1, 2, 3});
  follower.setPosition(0.4f);
  follower.setPosition(0.6f);
  t.frame();
  EXPECT_FLOAT_EQ(follower.position(), 0.6f);
  EXPECT_EQ(follower.transform().position(), glm::vec3(1, 2, 3));
  // Two sets and a frame without a path leave a single error, so a tween running on such a
  // follower would not flood the log.
  EXPECT_EQ(log.errors().size(), 1u);
}

}  // namespace
