/*
 * Checks how pointer events from the backend turn into the list of fingers that is read after a
 * frame. Each test queues input, either as a script spread over frames or as single events pushed
 * together, then steps the engine and looks at the fingers. What is queued shows only once a frame
 * has run, so the place of each frame call decides which state the expectations see.
 */
#include <gtest/gtest.h>

#include "engine/backend/headless/finger_script.h"
#include "engine/input/input.h"
#include "engine/input/touch_input.h"
#include "engine/time/frame_clock.h"
#include "engine/scene/scene.h"
#include "tests/support/test_engine.h"

namespace {

using engine::FingerScript;
using engine::PointerEvent;

// GoogleTest builds a new fixture for each test, so no finger still held leaks into the next one.
class InputTest : public ::testing::Test {
 protected:
  engine::Input& input() { return t.engine.input(); }
  testing_support::TestEngine t;
};

TEST_F(InputTest, AFingerGoesDownMovesAndComesUpOverFrames) {
  t.backend.play(FingerScript(0).down({100, 200}).moveTo({130, 240}).hold(1).up());

  t.frame();
  ASSERT_EQ(input().fingers().size(), 1u);
  // This is a copy, so it has to be fetched again after the next frame.
  engine::Finger f = input().fingers()[0];
  EXPECT_TRUE(f.down);
  EXPECT_FALSE(f.up);
  EXPECT_EQ(f.startScreenPosition, glm::vec2(100, 200));
  EXPECT_EQ(f.screenDelta(), glm::vec2(0, 0));
  EXPECT_FLOAT_EQ(f.age, 0.0f);

  t.frame();
  f = input().fingers()[0];
  EXPECT_FALSE(f.down);
  EXPECT_EQ(f.lastScreenPosition, glm::vec2(100, 200));
  EXPECT_EQ(f.screenPosition, glm::vec2(130, 240));
  // The delta covers one frame: (130, 240) less (100, 200) gives (30, 40), and the held frame
  // after it gives zero.
  EXPECT_EQ(engine::screenDelta(input().fingers()), glm::vec2(30, 40));
  EXPECT_FLOAT_EQ(f.age, engine::FrameClock::kStep);

  t.frame();
  EXPECT_EQ(engine::screenDelta(input().fingers()), glm::vec2(0, 0));

  t.frame();  // lifted: still listed in the frame it came up
  ASSERT_EQ(input().fingers().size(), 1u);
  EXPECT_TRUE(input().fingers()[0].up);

  t.frame();
  EXPECT_TRUE(input().fingers().empty());
}

TEST_F(InputTest, SeveralFingersMoveTogetherAsTheirAverage) {
  t.backend.play(FingerScript(0).down({0, 0}).moveTo({10, 0}));
  t.backend.play(FingerScript(3).down({500, 500}).moveTo({500, 30}));
  t.frames(2);
  ASSERT_EQ(input().fingers().size(), 2u);
  // Finger 0 moves by (10, 0) and finger 3 by (0, -470); half their sum is (5, -235).
  EXPECT_EQ(engine::screenDelta(input().fingers()), glm::vec2(5, -235));
  EXPECT_NE(input().finger(3), nullptr);
  // The lookup goes by finger number, not by place in the list: two are listed, yet 1 finds
  // nothing.
  EXPECT_EQ(input().finger(1), nullptr);
  EXPECT_EQ(engine::screenDelta({}), glm::vec2(0, 0));
}

TEST_F(InputTest, PressesThatBeginAndEndWithinOneFrameAreKept) {
  // A tap inside one frame: down and up together.
  t.backend.push({PointerEvent::Type::Down, 0, {10, 10}});
  t.backend.push({PointerEvent::Type::Up, 0, {12, 10}});
  t.frame();
  ASSERT_EQ(input().fingers().size(), 1u);
  EXPECT_TRUE(input().fingers()[0].down);
  EXPECT_TRUE(input().fingers()[0].up);

  // Up and a new press of the same finger in one frame: the new press arrives a frame later.
  t.backend.push({PointerEvent::Type::Down, 0, {50, 50}});
  t.frame();
  t.backend.push({PointerEvent::Type::Up, 0, {50, 50}});
  t.backend.push({PointerEvent::Type::Down, 0, {80, 80}});
  t.backend.push({PointerEvent::Type::Move, 0, {90, 80}});
  t.frame();
  ASSERT_EQ(input().fingers().size(), 1u);
  EXPECT_TRUE(input().fingers()[0].up);
  // Still where the old press ended: neither the new press nor its move shows yet.
  EXPECT_EQ(input().fingers()[0].screenPosition, glm::vec2(50, 50));
  t.frame();
  ASSERT_EQ(input().fingers().size(), 1u);
  EXPECT_TRUE(input().fingers()[0].down);
  EXPECT_EQ(input().fingers()[0].startScreenPosition, glm::vec2(80, 80));
  // The move waited along with its press, so start and current position already differ in the
  // first frame.
  EXPECT_EQ(input().fingers()[0].screenPosition, glm::vec2(90, 80));
}

TEST_F(InputTest, MovesOfAPointerThatIsNotPressedAreNoFingers) {
  t.backend.push({PointerEvent::Type::Move, 0, {10, 10}});
  t.backend.push({PointerEvent::Type::Up, 2, {10, 10}});
  t.frame();
  EXPECT_TRUE(input().fingers().empty());
}

TEST_F(InputTest, ADisabledTouchInputDeliversNoFingers) {
  engine::TouchInput& touch = t.scene().createObject("touch").addComponent<engine::TouchInput>();
  touch.setEnabled(false);
  t.backend.play(FingerScript(0).down({100, 100}).moveTo({120, 100}));
  t.frames(2);
  EXPECT_FALSE(input().enabled());
  EXPECT_TRUE(input().fingers().empty());
  EXPECT_EQ(input().finger(0), nullptr);
  EXPECT_EQ(input().allFingers().size(), 1u);  // the UI still sees it

  // No frame runs between the switch and the check: the finger still held is listed again at once.
  touch.setEnabled(true);
  EXPECT_EQ(input().fingers().size(), 1u);
  touch.sceneObject().setActive(false);
  EXPECT_TRUE(input().fingers().empty());
  // The object is inactive by now, so input can only count as enabled because the component is
  // gone.
  touch.sceneObject().destroy();
  t.frame();
  EXPECT_TRUE(input().enabled());
}

TEST_F(InputTest, AFingerThatWentDownOnTheUiIsMarked) {
  input().setUiHitTest([](glm::vec2 p) { return p.y > 1800.0f; });
  t.backend.play(FingerScript(0).down({540, 1850}).moveTo({540, 100}));
  // Pressed where finger 0 ends up, below the 1800 limit, so only the starting points tell the two
  // apart.
  t.backend.play(FingerScript(1).down({540, 100}));
  t.frames(2);
  ASSERT_NE(input().finger(0), nullptr);
  EXPECT_TRUE(input().finger(0)->startedOverUi);  // it stays marked after it leaves the control
  EXPECT_FALSE(input().finger(1)->startedOverUi);
}

}  // namespace
