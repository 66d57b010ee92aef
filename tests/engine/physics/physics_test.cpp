/*
 * Checks ray casts against box colliders from the outside: a test places named boxes in its own
 * engine, casts a ray and reads which object was met and how far away. Boxes are made through the
 * scene, so what the physics sees has passed through transforms, layers and enabled flags. The
 * tests change that state between casts and expect the next cast to follow at once; a destroyed
 * object is looked for after one frame has run.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene.h"
#include "tests/support/test_engine.h"

namespace {

using engine::BoxCollider;
using engine::layerBit;

// GoogleTest builds a new fixture object for every test, so the engine in it is new as well and no
// box carries over from one test to the next.
class PhysicsTest : public ::testing::Test {
 protected:
  // The size is set after the collider has been added, so a cast has to use the size as it stands
  // at that time. The returned reference lets a test switch the collider off or reach its object
  // later.
  BoxCollider& box(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1.0f), int layer = 0) {
    engine::SceneObject& object = t.scene().createObject(name);
    object.transform().setPosition(position);
    object.setLayer(layer);
    BoxCollider& collider = object.addComponent<BoxCollider>();
    collider.size = size;
    return collider;
  }
  engine::Physics& physics() { return t.engine.physics(); }
  std::string hitName(glm::vec3 origin, glm::vec3 direction, float maxDistance = engine::Physics::kInfinity,
                      engine::LayerMask mask = engine::kAllLayers) {
    // A miss comes back as an empty result and becomes the word "none", so no box in these tests
    // may have that name.
    const auto hit = physics().raycast(origin, direction, maxDistance, mask);
    return hit ? hit->collider->sceneObject().name() : "none";
  }

  testing_support::TestEngine t;
};

TEST_F(PhysicsTest, ReportsTheNearestOfSeveralHitsWhateverTheOrderTheyWereMade) {
  box("far", {0, 0, 15});
  box("near", {0, 0, 5});
  box("middle", {0, 0, 10});
  // This box begins at z = 1.5, closer than "near", but it spans x from 2.5 to 3.5, so a ray along
  // x = 0 passes it.
  box("aside", {3, 0, 2});

  const auto hit = physics().raycast({0, 0, 0}, {0, 0, 2});  // the direction need not be unit length
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->sceneObject().name(), "near");
  // The near box spans z from 4.5 to 5.5. Distance is in world units, not in multiples of the
  // direction: with a direction of length 2 the latter would give 2.25.
  EXPECT_FLOAT_EQ(hit->distance, 4.5f);
  EXPECT_EQ(hit->point, glm::vec3(0, 0, 4.5f));
  // Seen from z = 20 the order turns round: the box at 15 shows its face at 15.5 first.
  EXPECT_EQ(hitName({0, 0, 20}, {0, 0, -1}), "far");
  EXPECT_EQ(hitName({0, 0, 0}, {0, 1, 0}), "none");
}

TEST_F(PhysicsTest, LayerMaskSkipsCollidersOnOtherLayers) {
  // The drop test of a released stack: straight down, 10 units, slots on layer 8 only.
  box("piece", {0.5f, 0.0f, 0.5f}, glm::vec3(1.0f), 0);
  // The slot spans y from -0.65 to -0.55, below the piece, whose top is at 0.5. A ray from y = 1
  // therefore meets the piece after 0.5 and the slot after 1.55.
  box("slot", {0.5f, -0.6f, 0.5f}, {1.0f, 0.1f, 1.0f}, 8);

  // 256 is bit 8 alone, so the piece on layer 0 must not block the ray even though it is met
  // first.
  EXPECT_EQ(hitName({0.5f, 1.0f, 0.5f}, {0, -1, 0}, 10.0f, 256u), "slot");
  EXPECT_EQ(hitName({0.5f, 1.0f, 0.5f}, {0, -1, 0}, 10.0f), "piece");
  EXPECT_EQ(hitName({0.5f, 1.0f, 0.5f}, {0, -1, 0}, 10.0f, layerBit(0) | layerBit(8)), "piece");
  EXPECT_EQ(hitName({0.5f, 1.0f, 0.5f}, {0, -1, 0}, 10.0f, layerBit(3)), "none");
  // C++ leaves a shift by a negative count, or by the full width of the type, undefined. A layer
  // outside the mask must give an empty mask that matches nothing.
  EXPECT_EQ(layerBit(32), 0u);
  EXPECT_EQ(layerBit(-1), 0u);
}

TEST_F(PhysicsTest, MaximumDistanceIncludesAHitExactlyAtIt) {
  box("target", {0, 0, 5});  // entered at 4.5
  EXPECT_EQ(hitName({0, 0, 0}, {0, 0, 1}, 4.5f), "target");
  EXPECT_EQ(hitName({0, 0, 0}, {0, 0, 1}, 4.49f), "none");
  EXPECT_EQ(hitName({0, 0, 0}, {0, 0, 1}, 0.0f), "none");
  EXPECT_EQ(hitName({0, 0, 0}, {0, 0, 1}, -1.0f), "none");
  // Comparisons with NaN are false, so a limit check has to be written in a way that turns NaN
  // into a miss.
  EXPECT_EQ(hitName({0, 0, 0}, {0, 0, 1}, std::nanf("")), "none");
}

TEST_F(PhysicsTest, DisabledCollidersAndInactiveOrDestroyedObjectsAreNeverHit) {
  BoxCollider& front = box("front", {0, 0, 5});
  box("back", {0, 0, 10});
  EXPECT_EQ(physics().liveColliderCount(), 2u);

  front.setEnabled(false);
  EXPECT_EQ(hitName({0, 0, 0}, {0, 0, 1}), "back");
  EXPECT_EQ(physics().liveColliderCount(), 1u);
  front.setEnabled(true);
  EXPECT_EQ(hitName({0, 0, 0}, {0, 0, 1}), "front");

  // Deactivating the object is a second switch beside the collider's own enabled flag; here the
  // collider stays enabled and must still drop out, then return with its object.
  front.sceneObject().setActive(false);
  EXPECT_EQ(hitName({0, 0, 0}, {0, 0, 1}), "back");
  front.sceneObject().setActive(true);
  EXPECT_EQ(hitName({0, 0, 0}, {0, 0, 1}), "front");

  // A collider made disabled never registers.
  engine::SceneObject& off = t.scene().createObject("off");
  off.addComponent<BoxCollider>().setEnabled(false);
  EXPECT_EQ(hitName({0, 0, 0}, {0, 1, 0}), "none");

  front.sceneObject().destroy();
  // The destroyed object is looked for after a full frame, not straight after the call.
  t.frame();
  EXPECT_EQ(hitName({0, 0, 0}, {0, 0, 1}), "back");
  // Just "back" is counted: "front" is destroyed and "off" is disabled.
  EXPECT_EQ(physics().liveColliderCount(), 1u);
}

TEST_F(PhysicsTest, RaysAlongFacesEdgesAndCornersCountAsHits) {
  box("cube", {0, 0, 0});  // spans -0.5 .. 0.5 on every axis
  struct Case {
    const char* what;
    glm::vec3 origin;
    glm::vec3 direction;
    bool hits;
    // Compared for expected hits alone; the rows that expect a miss carry 0 as a filler.
    float distance;
  };
  // The near misses leave no room for a tolerance: 0.5000001f is two float steps above 0.5. In the
  // corner case the ray is inside the box's x range from t = 1 to 2 and inside its y range from t
  // = 0 to 1, so it touches at t = 1, a distance of sqrt(2). Moved by 0.0001, it enters the x
  // range at 1.0001, after it has left the y range.
  const Case cases[] = {
      {"along the top face", {-5, 0.5f, 0}, {1, 0, 0}, true, 4.5f},
      {"just above the top face", {-5, 0.5000001f, 0}, {1, 0, 0}, false, 0},
      {"along a top edge", {-5, 0.5f, 0.5f}, {1, 0, 0}, true, 4.5f},
      {"just outside that edge", {-5, 0.5f, 0.5000001f}, {1, 0, 0}, false, 0},
      {"down onto the top face's corner", {0.5f, 3, 0.5f}, {0, -1, 0}, true, 2.5f},
      {"touching only a corner, on the slant", {1.5f, -0.5f, 0}, {-1, 1, 0}, true, std::sqrt(2.0f)},
      {"slanting just past that corner", {1.5001f, -0.5f, 0}, {-1, 1, 0}, false, 0},
      {"starting on the surface", {0, 0.5f, 0}, {0, -1, 0}, true, 0.0f},
      {"starting inside", {0, 0, 0}, {0, -1, 0}, false, 0},
      {"pointing away", {0, 2, 0}, {0, 1, 0}, false, 0},
  };
  for (const Case& c : cases) {
    const auto hit = physics().raycast(c.origin, c.direction);
    EXPECT_EQ(static_cast<bool>(hit), c.hits) << c.what;
    // The check on the hit itself keeps an unexpected miss from being dereferenced, so the
    // remaining rows still run.
    if (hit && c.hits) {
      EXPECT_NEAR(hit->distance, c.distance, 1e-5f) << c.what;
    }
  }
}

TEST_F(PhysicsTest, BoxesTurnAndScaleWithTheirTransformAndParents) {
  BoxCollider& turned = box("turned", {0, 0, 0}, {2, 1, 2});
  turned.transform().setEulerAngles({0, 45, 0});
  auto hit = physics().raycast({-10, 0, 0}, {1, 0, 0});
  ASSERT_TRUE(hit);
  // Turned by 45 degrees, the 2 by 2 footprint points a corner at the ray. That corner lies sqrt(1
  // + 1) from the centre, so the hit comes at about 8.586.
  EXPECT_NEAR(hit->distance, 10.0f - std::sqrt(2.0f), 1e-5f);
  turned.setEnabled(false);

  // A centred box under a scaled, turned parent: the parent's x scale of 4 ends up along world z.
  engine::SceneObject& parent = t.scene().createObject("parent");
  parent.transform().setPosition({0, 0, 20});
  parent.transform().setEulerAngles({0, 90, 0});
  parent.transform().setLocalScale({4, 1, 1});
  engine::SceneObject& child = t.scene().createObject("scaled", &parent.transform());
  BoxCollider& scaled = child.addComponent<BoxCollider>();
  scaled.center = {0.25f, 0, 0};  // local units: one world unit along the parent's x, which is world -z
  hit = physics().raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->sceneObject().name(), "scaled");
  // The offset of 0.25 times the scale of 4 moves the centre from z = 20 to 19, and half the
  // length of 4 brings the near face to 17.
  EXPECT_NEAR(hit->distance, 20.0f - 1.0f - 2.0f, 1e-4f);

  // A collapsed box is hit by nothing.
  child.transform().setLocalScale({1, 0, 1});
  // With a y scale of 0 the box's matrix has no inverse, so the ray cannot be carried into the
  // box's own space; the answer has to be a miss.
  EXPECT_FALSE(physics().raycast({0, 0, 0}, {0, 0, 1}));
}

TEST_F(PhysicsTest, ZeroDirectionIsRefusedWithAnError) {
  box("cube", {0, 0, 0});
  // The sink has to exist before the cast, or the error would be logged without being captured.
  engine::CaptureSink log;
  EXPECT_FALSE(physics().raycast({0, 0, -5}, {0, 0, 0}));
  // An assertion that stops the test, because the next line reads the first entry.
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("direction"), std::string::npos);
}

}  // namespace
