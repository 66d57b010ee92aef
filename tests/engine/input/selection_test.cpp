#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/backend/headless/finger_script.h"
#include "engine/core/log.h"
#include "engine/input/finger_filter.h"
#include "engine/input/touch_input.h"
#include "tests/engine/input/input_fixture.h"

namespace {

using engine::FingerScript;
using engine::FingerSelectable;

class SelectionTest : public ::testing::Test, protected input_testing::BoardScene {
 protected:
  // Records the selectable's callbacks with the frame they ran in.
  void record(engine::SceneObject& object) {
    // The object must already have a selectable, as those from piece() do, since the pointer is
    // used unchecked.
    FingerSelectable* s = object.getComponent<FingerSelectable>();
    const std::string name = object.name();
    // The name is captured by value because the local string is gone by the time the callback
    // runs.
    s->onSelected.push_back([this, name](const engine::Finger& f) {
      events.push_back("select " + name + " finger " + std::to_string(f.index) + " frame " + frame());
    });
    s->onDeselected.push_back([this, name](const engine::Finger& f) {
      events.push_back("release " + name + " finger " + std::to_string(f.index) + " frame " + frame());
    });
  }
  // The first frame run counts as 1, so a script started before any frame has its first step in
  // frame 1.
  std::string frame() { return std::to_string(t.engine.time().frameCount()); }
  std::vector<int> filtered(engine::SceneObject& object) {
    engine::FingerFilter filter;
    // With this set, the filter lets through the fingers that hold this selectable and leaves out
    // the others.
    filter.requiredSelectable = object.getComponent<FingerSelectable>();
    std::vector<int> out;
    for (const engine::Finger& f : filter.fingers(input())) out.push_back(f.index);
    return out;
  }

  std::vector<std::string> events;
};

TEST_F(SelectionTest, AScriptedFingerSelectsThePieceUnderItAndReleasesItOnUp) {
  engine::SceneObject& a = piece("a", {2.5f, 0.5f, 3.5f});
  engine::SceneObject& b = piece("b", {6.5f, 0.5f, 3.5f});
  record(a);
  record(b);

  // The down falls in frame 1, the three drag steps in frames 2 to 4 and the up in frame 5. Moving
  // the finger does not end the selection; the up does.
  t.backend.play(FingerScript(0).down(pixelOf(a)).dragTo(pixelOf(a) + glm::vec2(200, 50), 3).up());
  t.frame();
  EXPECT_TRUE(a.getComponent<FingerSelectable>()->isSelected());
  EXPECT_FALSE(b.getComponent<FingerSelectable>()->isSelected());
  EXPECT_EQ(filtered(a), std::vector<int>{0});
  EXPECT_TRUE(filtered(b).empty());

  t.frames(3);
  EXPECT_TRUE(a.getComponent<FingerSelectable>()->isSelectedBy(0));
  t.frame();
  EXPECT_FALSE(a.getComponent<FingerSelectable>()->isSelected());
  EXPECT_EQ(filtered(a), std::vector<int>{0}) << "the finger lifted this frame still counts this frame";
  t.frame();
  EXPECT_TRUE(filtered(a).empty());
  EXPECT_EQ(events, (std::vector<std::string>{"select a finger 0 frame 1", "release a finger 0 frame 5"}));
}

TEST_F(SelectionTest, TheNearestColliderUnderTheFingerDecides) {
  // Two stacked pieces: the upper one is nearer the camera.
  engine::SceneObject& lower = piece("lower", {2.5f, 0.5f, 3.5f});
  engine::SceneObject& upper = piece("upper", {2.5f, 1.5f, 3.5f});
  record(lower);
  record(upper);
  // The point lies halfway between the two centres. The ray comes down from above, so it passes
  // through the upper piece before it gets to the lower one.
  const glm::vec2 pixel = pixelOf({2.5f, 1.0f, 3.5f});
  EXPECT_EQ(input().selectableAt(pixel), upper.getComponent<FingerSelectable>());

  // A collider without a selectable in front blocks the pieces behind it.
  engine::SceneObject& blocker = t.scene().createObject("blocker");
  // The ray to the pixel's point at (2.5, 1, 3.5) falls at 60 degrees, so at height 4 it is at
  // about z = 1.77, well within the blocker's 0.5 to 3.5.
  blocker.transform().setPosition({2.5f, 4.0f, 2.0f});
  blocker.addComponent<engine::BoxCollider>().size = glm::vec3(3.0f);
  t.backend.tap(pixel);
  t.frames(2);
  EXPECT_TRUE(events.empty());

  // Layers the selection does not look at are not in the way.
  blocker.setLayer(5);
  // The mask clears just the blocker's layer, so the pieces stay selectable. The blocked tap used
  // frames 1 and 2, hence the events in frames 3 and 4.
  input().selectionLayerMask = ~engine::layerBit(5);
  t.backend.tap(pixel);
  t.frames(2);
  EXPECT_EQ(events, (std::vector<std::string>{"select upper finger 0 frame 3", "release upper finger 0 frame 4"}));
}

TEST_F(SelectionTest, ATapWithinOneFrameSelectsAndReleases) {
  engine::SceneObject& a = piece("a", {2.5f, 0.5f, 3.5f});
  record(a);
  t.backend.push({engine::PointerEvent::Type::Down, 0, pixelOf(a)});
  t.backend.push({engine::PointerEvent::Type::Up, 0, pixelOf(a)});
  t.frame();
  EXPECT_EQ(events, (std::vector<std::string>{"select a finger 0 frame 1", "release a finger 0 frame 1"}));
  // The piece has already been released at this point, yet its finger still passes the filter for
  // the rest of the frame.
  EXPECT_EQ(filtered(a), std::vector<int>{0});
}

// A press of a finger that is down, through the frame: sent twice, it keeps the piece; elsewhere, the
// release was lost, so the piece is let go and the new press takes what is under it a frame later.
TEST_F(SelectionTest, APressRepeatedElsewhereLetsThePieceGoAndTheNewPressTakesWhatIsUnderIt) {
  engine::SceneObject& a = piece("a", {2.5f, 0.5f, 3.5f});
  engine::SceneObject& b = piece("b", {6.5f, 0.5f, 3.5f});
  record(a);
  record(b);
  t.backend.push({engine::PointerEvent::Type::Down, 0, pixelOf(a)});
  t.frame();
  t.backend.push({engine::PointerEvent::Type::Down, 0, pixelOf(a)});
  t.frame();
  t.backend.push({engine::PointerEvent::Type::Down, 0, pixelOf(b)});
  t.frames(2);
  EXPECT_EQ(events, (std::vector<std::string>{"select a finger 0 frame 1", "release a finger 0 frame 3",
                                              "select b finger 0 frame 4"}));
  EXPECT_TRUE(b.getComponent<FingerSelectable>()->isSelectedBy(0));
}

// The app goes to the background with two fingers dragging: both let go, where they were last seen,
// and what the scripts still send for them comes to nothing.
TEST_F(SelectionTest, GoingToTheBackgroundMidDragLetsEveryHeldPieceGoWhereItsFingerWas) {
  engine::SceneObject& a = piece("a", {2.5f, 0.5f, 3.5f});
  engine::SceneObject& b = piece("b", {6.5f, 0.5f, 3.5f});
  record(a);
  record(b);
  t.backend.play(FingerScript(0).down(pixelOf(a)).dragTo(pixelOf(a) + glm::vec2(100, 0), 4).up());
  t.backend.play(FingerScript(1).down(pixelOf(b)).hold(4).up());
  t.frames(2);
  t.backend.enterBackground();
  t.frame();
  ASSERT_NE(input().finger(0), nullptr);
  EXPECT_TRUE(input().finger(0)->up);
  EXPECT_EQ(input().finger(0)->screenPosition, pixelOf(a) + glm::vec2(25, 0));
  t.frames(4);
  EXPECT_EQ(events, (std::vector<std::string>{"select a finger 0 frame 1", "select b finger 1 frame 1",
                                              "release a finger 0 frame 3", "release b finger 1 frame 3"}));
  EXPECT_TRUE(input().allFingers().empty());
}

TEST_F(SelectionTest, AFingerThatWentDownOnTheUiSelectsNothing) {
  engine::SceneObject& a = piece("a", {2.5f, 0.5f, 3.5f});
  record(a);
  const glm::vec2 pixel = pixelOf(a);
  // The pretend control reaches 5 pixels around the press. The move of 100 pixels leaves it, and
  // the finger must still not pick up the piece.
  input().setUiHitTest([pixel](glm::vec2 p) { return glm::distance(p, pixel) < 5.0f; });
  t.backend.play(FingerScript(0).down(pixel).moveTo(pixel + glm::vec2(100, 0)).up());
  t.frames(3);
  EXPECT_TRUE(events.empty());
  // Unfiltered, the finger would count; the filter leaves it out.
  engine::FingerFilter any;
  t.backend.play(FingerScript(1).down(pixel));
  t.frame();
  EXPECT_TRUE(any.fingers(input()).empty());
  // The same finger in the same frame now passes, so it was the UI mark alone that kept it out.
  any.ignoreStartedOverUi = false;
  EXPECT_EQ(any.fingers(input()).size(), 1u);
}

TEST_F(SelectionTest, NothingIsSelectedWhileTouchInputIsOffButHeldPiecesAreStillReleased) {
  engine::SceneObject& a = piece("a", {2.5f, 0.5f, 3.5f});
  record(a);
  engine::TouchInput& touch = t.scene().createObject("touch").addComponent<engine::TouchInput>();

  touch.setEnabled(false);
  // This tap uses up frames 1 and 2, so the press below falls in frame 3 and its up in frame 5.
  t.backend.tap(pixelOf(a));
  t.frames(2);
  EXPECT_TRUE(events.empty());

  touch.setEnabled(true);
  t.backend.play(FingerScript(0).down(pixelOf(a)).hold(1).up());
  t.frame();
  touch.setEnabled(false);  // switched off while the piece is held: the up must still let it go
  // The filtered finger list is empty in these frames, so the release cannot depend on it: a piece
  // would otherwise stay held after its finger has gone.
  t.frames(2);
  EXPECT_EQ(events, (std::vector<std::string>{"select a finger 0 frame 3", "release a finger 0 frame 5"}));
}

TEST_F(SelectionTest, ASecondFingerOnAHeldPieceKeepsItUntilTheLastLetsGo) {
  engine::SceneObject& a = piece("a", {2.5f, 0.5f, 3.5f});
  record(a);
  t.backend.play(FingerScript(0).down(pixelOf(a)).hold(2).up());
  // Finger 0 is down from frame 1 to its up in frame 4, finger 1 from frame 2 to its up in frame
  // 6. The second press causes no second select, and the first up causes no release; the one
  // release names the finger that left last.
  t.backend.play(FingerScript(1).hold(1).down(pixelOf(a)).hold(3).up());
  t.frames(6);
  EXPECT_EQ(events, (std::vector<std::string>{"select a finger 0 frame 1", "release a finger 1 frame 6"}));
}

TEST_F(SelectionTest, WithExclusiveSelectionOtherFingersTakeNothingWhileOneIsHeld) {
  // The option sits on the touch input component, so one has to exist in the scene for it to
  // apply.
  t.scene().createObject("touch").addComponent<engine::TouchInput>().exclusiveSelection = true;
  engine::SceneObject& a = piece("a", {2.5f, 0.5f, 3.5f});
  engine::SceneObject& b = piece("b", {6.5f, 0.5f, 3.5f});
  record(a);
  record(b);
  // Finger 1 presses b, then a, while finger 0 holds a; once a is let go, a fresh press takes b.
  t.backend.play(FingerScript(0).down(pixelOf(a)).hold(4).up());
  // Finger 1 presses b in frame 2, lifts in frame 3 and presses a in frame 4. Its script has no up
  // after that, so it stays down to the end of the test.
  t.backend.play(FingerScript(1).hold(1).down(pixelOf(b)).up().down(pixelOf(a)).hold(1));
  t.frames(3);
  EXPECT_TRUE(filtered(b).empty());
  t.frame();
  EXPECT_EQ(filtered(a), std::vector<int>{0}) << "the second finger does not join the held piece";
  // Finger 0 lifts in frame 6. In frame 7 finger 1 is still down but holds nothing, so it neither
  // takes a over nor keeps finger 2 from selecting b in frame 8.
  t.frames(3);
  t.backend.play(FingerScript(2).down(pixelOf(b)).up());
  t.frames(2);
  EXPECT_EQ(events, (std::vector<std::string>{"select a finger 0 frame 1", "release a finger 0 frame 6",
                                              "select b finger 2 frame 8", "release b finger 2 frame 9"}));
}

TEST_F(SelectionTest, DisabledOrDestroyedSelectablesDropTheirFingersQuietly) {
  engine::SceneObject& a = piece("a", {2.5f, 0.5f, 3.5f});
  record(a);
  t.backend.play(FingerScript(0).down(pixelOf(a)).hold(1).up());
  t.frame();
  // Disabling drops the hold without the deselected callback, so the list of events stays at the
  // one select even after the finger's up in frame 3.
  a.getComponent<FingerSelectable>()->setEnabled(false);
  t.frames(2);
  EXPECT_EQ(events, std::vector<std::string>{"select a finger 0 frame 1"});
  EXPECT_FALSE(a.getComponent<FingerSelectable>()->isSelected());

  // A disabled selectable is not picked, and its collider still blocks what is behind it.
  t.backend.tap(pixelOf(a));
  t.frames(2);
  EXPECT_EQ(events.size(), 1u);

  // A filter tied to a selectable that is gone lets no finger through.
  engine::FingerFilter filter;
  filter.requiredSelectable = a.getComponent<FingerSelectable>();
  // A required selectable that is gone must not be treated like one that was never set: with none
  // set, the filter would let this finger through.
  a.destroy();
  t.backend.play(FingerScript(0).down({10, 10}));
  t.frame();
  EXPECT_EQ(input().fingers().size(), 1u);
  EXPECT_TRUE(filter.fingers(input()).empty());
}

TEST_F(SelectionTest, WithoutAMainCameraFingersSelectNothingAndOneErrorIsLogged) {
  engine::SceneObject& a = piece("a", {2.5f, 0.5f, 3.5f});
  record(a);
  const glm::vec2 pixel = pixelOf(a);
  camera->setMain(false);
  engine::CaptureSink log;
  t.backend.tap(pixel);
  t.frames(2);
  // The second tap fails in the same way but must not log again, or a scene without a main camera
  // would fill the log with one error per press.
  t.backend.tap(pixel);
  t.frames(2);
  EXPECT_TRUE(events.empty());
  ASSERT_EQ(log.errors().size(), 1u);
  // The message has to name the call that makes a camera the main one.
  EXPECT_NE(log.errors()[0].find("setMain"), std::string::npos);
}

}  // namespace
