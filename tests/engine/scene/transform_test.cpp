// Transforms: world and local placement, Euler degrees (z, then x, then y), re-parenting and sibling order.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "tests/support/test_engine.h"

namespace {

using engine::CaptureSink;
using engine::LogLevel;
using engine::SceneObject;
using engine::Transform;
using testing_support::TestEngine;

void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
  EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

glm::dvec4 unitVector(const glm::quat& q) {
  const glm::dquat d = glm::normalize(glm::dquat(q));
  return {d.x, d.y, d.z, d.w};
}

// Same rotation within a few thousandths of a degree (q and -q are the same rotation). Measured from
// the difference in double: an arc cosine of a float dot product cannot see below a tenth of a degree.
void expectSameRotation(const glm::quat& a, const glm::quat& b, double toleranceDegrees = 0.005) {
  const glm::dvec4 p = unitVector(a);
  glm::dvec4 q = unitVector(b);
  if (glm::dot(p, q) < 0.0) q = -q;
  EXPECT_LT(glm::degrees(4.0 * std::asin(std::min(1.0, glm::length(p - q) / 2.0))), toleranceDegrees);
}

// Angles equal modulo 360.
void expectAnglesNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-2f) {
  for (int i = 0; i < 3; ++i) {
    float d = std::fmod(std::abs(actual[i] - expected[i]), 360.0f);
    if (d > 180.0f) d = 360.0f - d;
    EXPECT_LT(d, tolerance) << "component " << i << ": " << actual[i] << " vs " << expected[i];
  }
}

struct TransformTest : ::testing::Test {
  TestEngine t;
  CaptureSink log;
  SceneObject& make(const char* name, Transform* parent = nullptr) { return t.scene().createObject(name, parent); }
};

TEST_F(TransformTest, WorldPlacementFollowsTheParentChain) {
  Transform& parent = make("parent").transform();
  parent.setPosition({10, 0, 0});
  parent.setEulerAngles({0, 90, 0});
  parent.setLocalScale(glm::vec3(2.0f));
  Transform& child = make("child", &parent).transform();
  child.setLocalPosition({1, 0, 0});
  // A quarter turn about y takes +x to -z; the parent's scale doubles the offset.
  expectNear(child.position(), {10, 0, -2});
  expectNear(child.lossyScale(), glm::vec3(2.0f));

  child.setPosition({10, 4, 0});
  expectNear(child.localPosition(), {0, 2, 0});
  child.setRotation(engine::quatFromEulerDegrees({0, 180, 0}));
  expectAnglesNear(child.localEulerAngles(), {0, 90, 0});
  expectAnglesNear(child.eulerAngles(), {0, 180, 0});
  expectNear(parent.inverseTransformPoint(parent.transformPoint({3, 4, 5})), {3, 4, 5});
  expectNear(parent.forward(), {1, 0, 0});
}

struct EulerOrderCase {
  glm::vec3 degrees;
  glm::vec3 vector;
  glm::vec3 expected;
};

TEST_F(TransformTest, EulerDegreesApplyZThenXThenY) {
  const EulerOrderCase cases[] = {
      {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},   // a positive x angle tilts forward downwards
      {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
      {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},   // z before x
      {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},   // z before y
      {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},  // x before y
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.degrees.x << "," << c.degrees.y << "," << c.degrees.z);
    expectNear(engine::quatFromEulerDegrees(c.degrees) * c.vector, c.expected);
  }
}

struct RoundTripCase {
  glm::vec3 in;
  glm::vec3 out;  // what eulerAngles reads back
};

TEST_F(TransformTest, EulerRoundTripsIncludingTheGimbalPoles) {
  const RoundTripCase cases[] = {
      {{10, 20, 30}, {10, 20, 30}},
      {{-30, -160, 45}, {330, 200, 45}},
      {{0, 720, -0.0001f}, {0, 0, 0}},
      {{180, 0, 0}, {0, 180, 180}},    // the same rotation, read the canonical way
      {{90, 30, 20}, {90, 10, 0}},     // looking straight down: y carries y - z
      {{-90, 30, 20}, {270, 50, 0}},   // straight up: y carries y + z
      {{89.9f, 30, 20}, {89.9f, 30, 20}},
      {{89.95f, 30, 20}, {89.95f, 30, 20}},  // close to the pole, but not on it
      {{-89.97f, 100, 40}, {270.03f, 100, 40}},
  };
  Transform& tr = make("t").transform();
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
    const glm::quat q = engine::quatFromEulerDegrees(c.in);
    const glm::vec3 back = engine::eulerDegreesFromQuat(q);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    expectAnglesNear(back, c.out, 0.05f);
    expectSameRotation(engine::quatFromEulerDegrees(back), q);
    tr.setLocalEulerAngles(c.in);
    expectSameRotation(tr.localRotation(), q);
  }
}

TEST_F(TransformTest, SetParentKeepsTheWorldPlacementUnderRotationAndScale) {
  Transform& parent = make("parent").transform();
  parent.setPosition({3, -2, 5});
  parent.setEulerAngles({30, 45, 60});
  parent.setLocalScale({2, 2, 2});
  // Uneven scale: the world position and rotation still hold exactly.
  Transform& other = make("other").transform();
  other.setPosition({-4, 1, 0});
  other.setEulerAngles({0, -90, 10});
  other.setLocalScale({0.5f, 2.0f, 1.5f});

  Transform& child = make("child", &parent).transform();
  child.setLocalPosition({1, 2, 3});
  child.setLocalEulerAngles({5, 10, 15});
  const glm::vec3 worldPosition = child.position();
  const glm::quat worldRotation = child.rotation();
  const glm::vec3 worldScale = child.lossyScale();

  child.setParent(nullptr, true);
  EXPECT_EQ(child.parent(), nullptr);
  expectNear(child.position(), worldPosition);
  expectSameRotation(child.rotation(), worldRotation);
  expectNear(child.localScale(), worldScale);

  child.setParent(&other, true);
  EXPECT_EQ(child.parent(), &other);
  expectNear(child.position(), worldPosition);
  expectSameRotation(child.rotation(), worldRotation);
  child.setParent(&parent, true);
  expectNear(child.position(), worldPosition);
  expectSameRotation(child.rotation(), worldRotation);
  child.setParent(nullptr, true);

  // Without keeping the world placement the local values stay and the world follows the new parent.
  child.setParent(&parent, false);
  expectNear(child.localPosition(), worldPosition);
  expectNear(child.position(), parent.transformPoint(worldPosition));
}

TEST_F(TransformTest, SetParentRefusesCycles) {
  Transform& a = make("a").transform();
  Transform& b = make("b", &a).transform();
  b.setParent(&b);
  a.setParent(&b);
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_EQ(b.parent(), &a);
  EXPECT_EQ(log.errors().size(), 2u);
}

TEST_F(TransformTest, ChildrenAndRootsKeepTheirSiblingOrder) {
  Transform& p = make("p").transform();
  Transform& a = make("a", &p).transform();
  Transform& b = make("b", &p).transform();
  Transform& c = make("c", &p).transform();
  const auto names = [](const std::vector<Transform*>& list) {
    std::string out;
    for (const Transform* t : list) out += t->sceneObject().name();
    return out;
  };
  EXPECT_EQ(names(p.children()), "abc");
  c.setAsFirstSibling();
  EXPECT_EQ(names(p.children()), "cab");
  c.setSiblingIndex(1);
  EXPECT_EQ(names(p.children()), "acb");
  a.setAsLastSibling();
  EXPECT_EQ(names(p.children()), "cba");
  b.setSiblingIndex(99);
  EXPECT_EQ(names(p.children()), "cab");
  EXPECT_EQ(b.siblingIndex(), 2);

  // Re-parenting appends to the new parent's children; roots have an order of their own.
  a.setParent(nullptr);
  EXPECT_EQ(names(p.children()), "cb");
  EXPECT_EQ(names(t.scene().roots()), "pa");
  a.setAsFirstSibling();
  EXPECT_EQ(names(t.scene().roots()), "ap");
  c.setParent(&a);
  EXPECT_EQ(c.siblingIndex(), 0);
  EXPECT_TRUE(c.isChildOf(a));
  EXPECT_FALSE(c.isChildOf(p));
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivates) {
  SceneObject& off = make("off");
  off.setActive(false);
  SceneObject& o = make("o");
  o.transform().setParent(&off.transform());
  EXPECT_FALSE(o.activeInHierarchy());
  o.transform().setParent(nullptr);
  EXPECT_TRUE(o.activeInHierarchy());
}

}  // namespace
