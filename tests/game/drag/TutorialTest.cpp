// The tutorial demonstration of a fresh game: its time line, finger input off until the hand-over,
// the two hints and when they go; and no demonstration once the tutorial is done.

#include <gtest/gtest.h>

#include "tests/game/drag/DragFixture.h"

namespace {

using namespace drag_testing;

constexpr double kFrame = 1.0 / 60.0;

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
  double shown = -1, pressed = -1, dragging = -1, released = -1, handedOver = -1;
  bool triedToPick = false;
  while (handedOver < 0.0 && f.time() < 8.0) {
    f.frame();
    const double now = f.time();
    if (shown < 0 && f.hand->sceneObject().activeSelf()) shown = now;
    if (pressed < 0 && f.hand->sprite() == f.drag->tut_Hand_Down) pressed = now;
    if (dragging < 0 && f.drag->isTouching()) dragging = now;
    if (dragging > 0 && released < 0 && !f.drag->isTouching()) released = now;
    if (handedOver < 0 && f.hint->activeSelf()) handedOver = now;
    if (handedOver < 0) {
      EXPECT_FALSE(f.touchInput->enabled()) << now;
      EXPECT_TRUE(f.engine().input().fingers().empty()) << now;
    }
    if (!triedToPick && now > 3.0) {
      // A player's finger on the second stack during the demonstration picks nothing up.
      f.backend().play(engine::FingerScript().down(f.grip(*f.stack(1))).hold(3).up());
      triedToPick = true;
    }
  }
  // Each moment is seen at the end of the frame it falls in.
  EXPECT_NEAR(shown, 1.0, 2 * kFrame);
  EXPECT_NEAR(pressed, 2.2, 2 * kFrame);
  EXPECT_NEAR(dragging, 2.4, 2 * kFrame);
  EXPECT_NEAR(released, 5.1, 2 * kFrame);
  EXPECT_NEAR(handedOver, 5.6, 2 * kFrame);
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
  DragFixture f(TutorialLevel());  // Tutorial is 1
  f.frames(420);
  EXPECT_TRUE(f.touchInput->enabled());
  EXPECT_FALSE(f.hand->sceneObject().activeSelf());
  EXPECT_FALSE(f.hint->activeSelf());
  EXPECT_FALSE(f.drag->isTouching());
  EXPECT_FALSE(f.drag->selectedPiece());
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
