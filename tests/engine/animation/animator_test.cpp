// Animator parameters: declaration order, values by type, triggers, and misuse that is logged.

#include "engine/animation/animator.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "tests/support/test_engine.h"

namespace {

using engine::AnimatorParameterType;

// The order of the members matters: `animator` is initialised from `t`, so `t` has to be declared
// before it. The sink is built ahead of the component, so messages logged while the component is
// added are captured as well.
struct AnimatorTest : ::testing::Test {
  testing_support::TestEngine t;
  engine::CaptureSink log;
  engine::Animator& animator = t.scene().createObject("animated").addComponent<engine::Animator>();
};

TEST_F(AnimatorTest, ParametersKeepTheirOrderAndValuesByType) {
  animator.addParameter("Speed", AnimatorParameterType::Float);
  animator.addParameter("Jump", AnimatorParameterType::Trigger);
  animator.addParameter("Lives", AnimatorParameterType::Int);
  animator.addParameter("Grounded", AnimatorParameterType::Bool);

  // The list is read in the order of the addParameter calls, so index 3 is "Grounded", the fourth
  // one added.
  const auto params = animator.parameters();
  ASSERT_EQ(params.size(), 4u);
  EXPECT_EQ(params[0].name, "Speed");
  EXPECT_EQ(params[1].type, AnimatorParameterType::Trigger);
  EXPECT_EQ(params[3].name, "Grounded");

  // A float that was declared but not yet set reads 0.
  EXPECT_EQ(animator.getFloat("Speed"), 0.0f);
  animator.setFloat("Speed", 2.5f);
  animator.setInteger("Lives", 3);
  animator.setBool("Grounded", true);
  animator.setTrigger("Jump");
  EXPECT_EQ(animator.getFloat("Speed"), 2.5f);
  EXPECT_EQ(animator.getInteger("Lives"), 3);
  EXPECT_TRUE(animator.getBool("Grounded"));
  EXPECT_TRUE(animator.isTriggerSet("Jump"));
  animator.resetTrigger("Jump");
  EXPECT_FALSE(animator.isTriggerSet("Jump"));
  // Each call above used a declared name with its own type, so not even a warning may appear.
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(AnimatorTest, UnknownNamesWrongTypesAndDuplicatesAreLoggedAndChangeNothing) {
  animator.addParameter("Speed", AnimatorParameterType::Float);
  // The refused duplicate asks for another type on purpose. The warning below still calls "Speed"
  // a float, so the first declaration stands.
  EXPECT_FALSE(animator.addParameter("Speed", AnimatorParameterType::Bool));
  EXPECT_EQ(animator.parameterCount(), 1);
  EXPECT_TRUE(log.contains(engine::LogLevel::Error, "already has a parameter named 'Speed'"));

  animator.setTrigger("Speed");
  EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "parameter 'Speed' is a float, not a trigger"));
  animator.setFloat("Missing", 1.0f);
  EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "no parameter named 'Missing'"));
  // Reading an unknown name gives 0 rather than failing, and the setTrigger of the wrong type left
  // Speed at 0.
  EXPECT_EQ(animator.getInteger("Missing"), 0);
  EXPECT_EQ(animator.getFloat("Speed"), 0.0f);
}

}  // namespace
