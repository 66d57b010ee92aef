// The vector, colour and animator extensions.

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"
#include "framework/extensions/AnimatorExtensions.h"
#include "framework/extensions/ColorExtensions.h"
#include "framework/extensions/Vector3Extensions.h"
#include "tests/support/test_engine.h"

namespace {

using namespace tq::vorn::framework;

TEST(Vector3Extensions, ConvertBothWays) {
  // All three numbers have exact binary forms, and conversion only copies them, so exact
  // comparison is right here.
  const glm::vec3 v(1.5f, -2.0f, 3.25f);
  const utility::SerializableVector3 s = extensions::Vector3Extensions::FromVector3(v);
  EXPECT_EQ(s.x, 1.5f);
  EXPECT_EQ(s.y, -2.0f);
  EXPECT_EQ(s.z, 3.25f);
  EXPECT_EQ(extensions::Vector3Extensions::ToVector3(s), v);
  // Building the serializable form from the vector directly must agree with FromVector3.
  EXPECT_EQ(extensions::Vector3Extensions::ToVector3(utility::SerializableVector3(v)), v);
  // The round trip through JSON goes through the type's own conversion functions and must give
  // back the same number.
  EXPECT_EQ(nlohmann::json(s).get<utility::SerializableVector3>().z, 3.25f);
}

TEST(ColorExtensions, SetAlphaKeepsRedGreenBlueAndDoesNotClamp) {
  testing_support::TestEngine t;
  auto& graphic = t.scene().createObject("graphic").addComponent<engine::Graphic>();
  graphic.setColor({0.2f, 0.4f, 0.6f, 1.0f});
  extensions::ColorExtensions::SetAlpha(graphic, 0.25f);
  // Red, green and blue are carried over rather than recomputed, so they compare equal exactly,
  // even though 0.2 has no exact binary form.
  EXPECT_EQ(graphic.color(), (engine::Color{0.2f, 0.4f, 0.6f, 0.25f}));

  engine::Material material;
  material.setMainColor({0.1f, 0.3f, 0.5f, 1.0f});
  // An alpha above 1 is stored as given: 1.5 stays 1.5.
  extensions::ColorExtensions::SetAlpha(material, 1.5f);
  EXPECT_EQ(material.mainColor(), (engine::Color{0.1f, 0.3f, 0.5f, 1.5f}));
}

TEST(AnimatorExtensions, ResetAllTriggersLeavesOtherParametersAlone) {
  testing_support::TestEngine t;
  auto& animator = t.scene().createObject("animated").addComponent<engine::Animator>();
  extensions::AnimatorExtensions::ResetAllTriggers(animator);  // no parameters: nothing happens

  // The triggers stand first and fourth among five parameters, so a reset that stopped at the
  // first other kind would leave Close set.
  animator.addParameter("Open", engine::AnimatorParameterType::Trigger);
  animator.addParameter("Speed", engine::AnimatorParameterType::Float);
  animator.addParameter("Visible", engine::AnimatorParameterType::Bool);
  animator.addParameter("Close", engine::AnimatorParameterType::Trigger);
  animator.addParameter("Count", engine::AnimatorParameterType::Int);
  // The values set from here on differ from zero and false, so a reset that touched the wrong
  // parameter would show.
  animator.setTrigger("Open");
  animator.setTrigger("Close");
  animator.setFloat("Speed", 2.0f);
  animator.setBool("Visible", true);
  animator.setInteger("Count", 4);

  // Created only now, so the log check at the end covers this one reset and none of the setup.
  engine::CaptureSink log;
  extensions::AnimatorExtensions::ResetAllTriggers(animator);
  EXPECT_FALSE(animator.isTriggerSet("Open"));
  EXPECT_FALSE(animator.isTriggerSet("Close"));
  EXPECT_EQ(animator.getFloat("Speed"), 2.0f);
  EXPECT_TRUE(animator.getBool("Visible"));
  EXPECT_EQ(animator.getInteger("Count"), 4);
  EXPECT_TRUE(log.entries().empty());
}

}  // namespace
