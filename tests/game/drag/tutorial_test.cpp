// The tutorial demonstration of a fresh game: its time line, finger input off until the hand-over,
// the two hints and when they go; and no demonstration once the tutorial is done.

#include <gtest/gtest.h>

#include "tests/game/drag/drag_fixture.h"
#include "tests/support/ease_curves.h"

namespace {

using namespace drag_testing;
namespace curves = testing_support::curves;

// Cell 0 stands with five pieces and cell 1 with four. The first stack (four pieces) completes
// cell 0 when the demonstration drops it; the second (two) merges on cell 1 without completing it.
WrapperLevelData TutorialLevel() {
  WrapperLevelData level;
  level.FullSlots = {{1, 2, 3, 4, 5, 0}, {1, 2, 3, 4, 1}};
  level.LevelData = {{6, 7, 8, 9, 0}, {5, 6, 1}};
  return level;
}

TEST(TutorialTest, TheDemonstrationFollowsItsTimeLineWithInputOffUntilTheHandOver) {
  Options options;
  options.tutorial = 0;
  engine::CaptureSink log;
  DragFixture f(TutorialLevel(), options);
  // Frames of the demonstration's moments, counted from the scene's first frame (1), in which it
  // starts: the hand shows a second later (frame 61) and grows for a second; a 0.2 s pause, the press,
  // 0.2 s, the drag along the path for 2.5 s, the let-go, 0.2 s, the release, and half a second later
  // the hand-over.
  int shown = -1, pressed = -1, dragging = -1, letGo = -1, released = -1, handedOver = -1;
  bool triedToPick = false;
  for (int frame = 1; handedOver < 0 && frame <= 480; ++frame) {
    f.frame();
    if (shown < 0 && f.hand->sceneObject().activeSelf()) {
      shown = frame;
      EXPECT_EQ(f.hand->transform().localScale(), glm::vec3(0.0f)) << "the hand grows from nothing";
    }
    if (pressed < 0 && f.hand->sprite() == f.drag->tut_Hand_Down) pressed = frame;
    if (dragging < 0 && f.drag->isTouching()) dragging = frame;
    if (dragging > 0 && letGo < 0 && f.hand->sprite() == f.drag->tut_Hand_Up) letGo = frame;
    if (dragging > 0 && released < 0 && !f.drag->isTouching()) released = frame;
    if (handedOver < 0 && f.hint->activeSelf()) handedOver = frame;
    if (handedOver < 0) {
      EXPECT_FALSE(f.touchInput->enabled()) << frame;
      EXPECT_TRUE(f.engine().input().fingers().empty()) << frame;
    }
    // Half-way through the growth the hand overshoots its 0.55 (OutBack); half-way through the drag
    // the path is three quarters done (the library's default out-quad).
    if (frame == 61 + 30) {
      EXPECT_NEAR(f.hand->transform().localScale().x, 0.55 * curves::outBack(0.5), 1e-4);
    }
    if (frame == 145 + 75) {
      EXPECT_NEAR(f.follower->position(), curves::outQuad(0.5), 1e-4);
    }
    if (!triedToPick && frame > 180) {
      // A player's finger on the second stack during the demonstration picks nothing up.
      f.backend().play(engine::FingerScript().down(f.grip(*f.stack(1))).hold(3).up());
      triedToPick = true;
    }
  }
  EXPECT_EQ(shown, 61);
  EXPECT_EQ(pressed, 61 + 60 + 12);
  EXPECT_EQ(dragging, pressed + 12);
  EXPECT_EQ(letGo, dragging + 150);
  EXPECT_EQ(released, letGo + 12);
  EXPECT_EQ(handedOver, released + 30);
  EXPECT_TRUE(f.touchInput->enabled());
  EXPECT_FALSE(f.hand->sceneObject().activeSelf());
  EXPECT_EQ(f.hand->sprite(), f.drag->tut_Hand_Up);
  EXPECT_FLOAT_EQ(f.hand->transform().localScale().x, 0.55f);
  EXPECT_EQ(f.drag->selectedPiece().get(), f.stack(0)) << "the player's finger was ignored";

  // The demonstrated stack rode the path onto its cell, completed it and stays under the follower.
  f.frames(60);
  Piece* demonstrated = f.stack(0);
  EXPECT_EQ(f.cell(0)->piece.get(), demonstrated);
  EXPECT_EQ(demonstrated->ContainPiece.size(), 8u);
  EXPECT_TRUE(demonstrated->IsComplated);
  EXPECT_EQ(f.board->_complatedPieceCount, 1);
  EXPECT_EQ(demonstrated->transform().parent(), &f.follower->transform());
  EXPECT_NEAR(f.follower->position(), 1.0f, 1e-5f);
  EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

TEST(TutorialTest, TheHintsGoAtThePickUpAndOnARestart) {
  Options options;
  options.tutorial = 0;
  DragFixture f(TutorialLevel(), options);
  f.frames(420);
  ASSERT_TRUE(f.hint->activeSelf());
  ASSERT_EQ(f.board->_complatedPieceCount, 1);

  // The player merges the second stack while exactly one cell is complete: the second hint.
  Piece* second = f.stack(1);
  const glm::vec2 from = f.grip(*second);
  const glm::vec2 delta = f.screenOf(f.cell(1)->transform().position()) - f.screenOf(second->transform().position());
  f.backend().play(engine::FingerScript().down(from).hold(1).dragTo(from + delta, 5).up());
  f.frames(2);
  EXPECT_FALSE(f.hint->activeSelf()) << "the first hint goes at the first pick-up";
  f.frames(40);
  EXPECT_EQ(f.cell(1)->piece.get(), second);
  EXPECT_TRUE(f.hint2->activeSelf());

  f.drag->Receive(EventRestartLevel());
  EXPECT_FALSE(f.hint2->activeSelf());
}

TEST(TutorialTest, AFinishedTutorialShowsNothingAndLeavesInputOn) {
  for (const int tutorial : {1, 2, -1}) {  // anything but 0 means done
    SCOPED_TRACE(tutorial);
    Options options;
    options.tutorial = tutorial;
    DragFixture f(TutorialLevel(), options);
    f.frames(420);
    EXPECT_TRUE(f.touchInput->enabled());
    EXPECT_FALSE(f.hand->sceneObject().activeSelf());
    EXPECT_FALSE(f.hint->activeSelf());
    EXPECT_FALSE(f.drag->isTouching());
    EXPECT_FALSE(f.drag->selectedPiece());
  }
}

// The pauses between the steps run on real time; the hand's growth and the drag on game time, so a
// stopped game shows the hand but holds it at nothing until time runs again.
TEST(TutorialTest, ThePausesRunOnRealTimeAndTheHandsGrowthOnGameTime) {
  Options options;
  options.tutorial = 0;
  DragFixture f(TutorialLevel(), options);
  f.engine().time().setTimeScale(0.0f);
  f.frames(61);
  ASSERT_TRUE(f.hand->sceneObject().activeSelf()) << "the first second is real time";
  f.frames(120);
  EXPECT_EQ(f.hand->transform().localScale(), glm::vec3(0.0f));
  EXPECT_NE(f.hand->sprite(), f.drag->tut_Hand_Down);

  f.engine().time().setTimeScale(1.0f);
  f.frames(60 + 11);
  EXPECT_NE(f.hand->sprite(), f.drag->tut_Hand_Down);
  f.frame();
  EXPECT_EQ(f.hand->sprite(), f.drag->tut_Hand_Down) << "grown, then the 0.2 s pause";
}

TEST(TutorialTest, ALevelWithoutStacksToPlaceIsReportedAndTheHandOverStillComes) {
  Options options;
  options.tutorial = 0;
  DragFixture f(TutorialLevel(), options);
  f.frame();
  f.board->_parentPiecesTutorial.clear();
  engine::CaptureSink log;
  f.frames(420);
  EXPECT_TRUE(f.hint->activeSelf());
  EXPECT_TRUE(f.touchInput->enabled());
  ASSERT_FALSE(log.errors().empty());
  EXPECT_NE(log.errors()[0].find("no stack to demonstrate"), std::string::npos);
}

}  // namespace
