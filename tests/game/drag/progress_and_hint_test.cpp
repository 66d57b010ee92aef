// The level's progress in the top bar and the idle hint's hand, in the game scene played through
// fingers: the player bot for whole levels, finger scripts for single touches.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/transform.h"
#include "engine/ui/text.h"
#include "game/model/GameModel.h"
#include "scenes/play/player_bot.h"
#include "tests/game/drag/touch_fixture.h"
#include "tests/support/ease_curves.h"

namespace {

using namespace touch_testing;
namespace curves = testing_support::curves;

std::string count(int completed, int goal) { return std::to_string(completed) + " / " + std::to_string(goal); }

const engine::Text& labelOf(const LevelProgress& progress) { return *progress.label; }

// Level 0 has six cells to complete, level 1 six as well. The count follows every completion in its
// frame, fills the bar on its way there, starts again at 0 on the next level and on a restart.
TEST(LevelProgressTest, TheCountFollowsEachCompletionTheNextLevelAndARestart) {
  engine::CaptureSink log(true);
  TouchScene s(0, 1);
  ASSERT_TRUE(s.ready());
  EXPECT_EQ(labelOf(*s.progress).text(), count(0, 6)) << "in the frame the level is built";
  EXPECT_FLOAT_EQ(s.progress->FilledShare(), 0.0f);
  EXPECT_FALSE(s.progress->fill->sceneObject().activeSelf()) << "an empty bar draws nothing";

  scenes::PlayerBot bot(s.engine());
  int seen = 0;
  int framesSinceCompletion = -1;
  int frames = 0;
  while (seen < 6 && frames++ < 6000) {
    bot.tick();
    s.frame();
    if (framesSinceCompletion >= 0) ++framesSinceCompletion;
    if (s.board->_complatedPieceCount != seen) {
      seen = s.board->_complatedPieceCount;
      SCOPED_TRACE("cell " + std::to_string(seen));
      EXPECT_EQ(labelOf(*s.progress).text(), count(seen, 6)) << "not in the frame of the completion";
      framesSinceCompletion = 0;
    }
    // The count pops to 1.3 in the first third of 0.3 s (easing out) and back over the rest (easing
    // in and out): sampled on the way up and on the way down.
    if (framesSinceCompletion == 5) {
      EXPECT_NEAR(labelOf(*s.progress).transform().localScale().x, 1.0 + 0.3 * curves::outQuad(5.0 / 6.0), 1e-3)
          << "the count does not pop";
    }
    if (framesSinceCompletion == 12) {
      EXPECT_NEAR(labelOf(*s.progress).transform().localScale().x, 1.0 + 0.3 * (1.0 - curves::inOutQuad(0.5)), 1e-3);
    }
    if (framesSinceCompletion == 10) {
      // A third of a second's ease-out on the way from the last count: past the middle already.
      const float t = (10.0f / 60.0f) / 0.35f;
      const float eased = 1.0f - std::pow(1.0f - t, 3.0f);
      EXPECT_NEAR(s.progress->FilledShare(), (static_cast<float>(seen - 1) + eased) / 6.0f, 1e-3f);
    }
    if (framesSinceCompletion == 30) {
      EXPECT_FLOAT_EQ(s.progress->FilledShare(), static_cast<float>(seen) / 6.0f);
      EXPECT_FLOAT_EQ(labelOf(*s.progress).transform().localScale().x, 1.0f);
    }
  }
  ASSERT_EQ(seen, 6) << bot.problem();

  // The bot taps the win screen's next-level button: level 1 is built with its count at 0.
  while (s.board->_gameModel->Level() == 0 && frames++ < 12000) {
    bot.tick();
    s.frame();
  }
  ASSERT_EQ(s.board->_gameModel->Level(), 1);
  EXPECT_EQ(labelOf(*s.progress).text(), count(0, 6)) << "in the frame the next level is built";
  EXPECT_FLOAT_EQ(s.progress->FilledShare(), 0.0f) << "the bar fills again from nothing";

  // One cell of level 1, then the restart button.
  while (s.board->_complatedPieceCount < 1 && frames++ < 18000) {
    bot.tick();
    s.frame();
  }
  ASSERT_EQ(labelOf(*s.progress).text(), count(1, 6));
  s.frames(120);
  s.backend().tap(s.control("RestartButton"));
  s.frames(2);
  EXPECT_EQ(s.board->_complatedPieceCount, 0);
  EXPECT_EQ(labelOf(*s.progress).text(), count(0, 6)) << "in the frame of the restart";
  EXPECT_FLOAT_EQ(s.progress->FilledShare(), 0.0f);

  // A count past its goal (a completion event beyond the last cell) says so, and the bar stays full.
  s.board->_complatedPieceCount = 7;
  s.frames(30);
  EXPECT_EQ(labelOf(*s.progress).text(), count(7, 6));
  EXPECT_FLOAT_EQ(s.progress->FilledShare(), 1.0f);
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

constexpr int kIdleFrames = 600;  // 10 s

// The hand's carrier stands on the corner of the cell the fingertip points at.
glm::vec3 pointedAt(const IdleHint& hint) { return hint.transform().position(); }

TEST(IdleHintTest, TenUntouchedSecondsBringTheHandOverAStackAndItsCellUntilTheNextTouch) {
  engine::CaptureSink log(true);
  TouchScene s(0, 1);
  ASSERT_TRUE(s.ready());
  // A tap beside the board, on nothing: the ten seconds count from the frame after it.
  s.backend().tap(s.screenOf({-2.0f, 0.0f, -3.0f}));
  s.frames(2);
  for (int i = 1; i < kIdleFrames; ++i) {
    s.frame();
    ASSERT_FALSE(s.hint->IsShowing()) << "after " << i << " frames";
  }
  s.frame();
  ASSERT_TRUE(s.hint->IsShowing()) << "not after ten seconds";

  // One stack of the spawn row, which a finger can take, and its own cell, which takes it.
  Piece* stack = s.hint->HintedStack();
  Slot* cell = s.hint->HintedCell();
  ASSERT_TRUE(stack && cell);
  ASSERT_TRUE(stack->slot);
  EXPECT_EQ(stack->slot->SlotId, -1) << "the hinted stack is not on the spawn row";
  EXPECT_EQ(cell->SlotId, stack->SlotId) << "the hinted cell is not the stack's own";
  EXPECT_TRUE(s.board->LookSlots(stack, nullptr, cell));
  const engine::SpriteRenderer* hand = s.hint->hand.get();
  ASSERT_NE(hand, nullptr);
  EXPECT_TRUE(hand->sceneObject().activeInHierarchy());
  EXPECT_LT(glm::distance(pointedAt(*s.hint), stack->slot->transform().position()), 1e-4f) << "not over the stack";

  // One showing, in seconds from the frame it came: it grows in (OutBack, to 0.35 s), presses at
  // 0.55 s, glides to the cell from 0.75 s to 1.95 s (in and out along a sine) and pulses it as it
  // arrives, lets go at 2.15 s, shrinks from 2.35 s to 2.65 s (InQuad); at 3.4 s it begins again.
  // Sampled between those moments, where the alternatives differ.
  const glm::vec3 from = stack->slot->transform().position(), to = cell->transform().position();
  const auto at = [&](double glide) { return from + (to - from) * static_cast<float>(glide); };
  const auto scale = [&] { return static_cast<double>(hand->transform().localScale().x); };
  for (int k = 1; k <= 214; ++k) {
    s.frame();
    SCOPED_TRACE("frame " + std::to_string(k) + " of the showing");
    switch (k) {
      case 10:
        EXPECT_NEAR(scale(), 0.55 * curves::outBack(10.0 / 21.0), 1e-4);
        EXPECT_EQ(hand->sprite(), s.hint->handUp);
        break;
      case 21:
        EXPECT_NEAR(scale(), 0.55, 1e-4);
        break;
      case 32:
        EXPECT_EQ(hand->sprite(), s.hint->handUp);
        break;
      case 34:
        EXPECT_EQ(hand->sprite(), s.hint->handDown);
        EXPECT_LT(glm::distance(pointedAt(*s.hint), from), 1e-4f) << "the glide waits for 0.75 s";
        break;
      case 63:
        EXPECT_LT(glm::distance(pointedAt(*s.hint), at(curves::inOutSine(0.25))), 1e-4f);
        EXPECT_EQ(s.highlight->PulsingSlot(), nullptr);
        break;
      case 99:
        EXPECT_LT(glm::distance(pointedAt(*s.hint), at(curves::inOutSine(0.75))), 1e-4f);
        break;
      case 118:
        EXPECT_LT(glm::distance(pointedAt(*s.hint), to), 1e-4f) << "not over the cell";
        EXPECT_EQ(s.highlight->PulsingSlot(), cell) << "the cell does not pulse as the hand arrives";
        break;
      case 128:
        EXPECT_EQ(hand->sprite(), s.hint->handDown);
        break;
      case 130:
        EXPECT_EQ(hand->sprite(), s.hint->handUp);
        EXPECT_NEAR(scale(), 0.55, 1e-4);
        break;
      case 150:
        EXPECT_NEAR(scale(), 0.55 * (1.0 - curves::inQuad(0.5)), 1e-4);
        break;
      case 214:  // 0.1667 s into the second showing
        EXPECT_NEAR(scale(), 0.55 * curves::outBack(10.0 / 21.0), 1e-4);
        EXPECT_LT(glm::distance(pointedAt(*s.hint), from), 1e-4f) << "back over the stack";
        break;
      default:
        break;
    }
  }
  EXPECT_TRUE(stack->slot->SlotId == -1) << "the hint moved the stack";

  // The player presses on the stack: the hand goes in that frame, and the stack is taken.
  s.backend().play(FingerScript().down(s.centreOf(*stack->slot)).hold(2).up());
  s.frame();
  EXPECT_FALSE(s.hint->IsShowing());
  EXPECT_FALSE(hand->sceneObject().activeInHierarchy());
  EXPECT_EQ(s.highlight->PulsingSlot(), nullptr) << "the cell pulses on after the hand went";
  ASSERT_NE(s.highlight->PulseGlow(), nullptr);
  EXPECT_FALSE(s.highlight->PulseGlow()->activeSelf());
  EXPECT_EQ(s.drag->selectedPiece().get(), stack);
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

TEST(IdleHintTest, NeverShowsDuringTheDemonstrationAndCountsFromItsHandOver) {
  engine::CaptureSink log(true);
  TouchScene s(0, 0);
  ASSERT_TRUE(s.ready());
  ASSERT_TRUE(s.tutorial->isDemonstrating());
  int frames = 0;
  while (s.tutorial->isDemonstrating() && frames++ < 600) {
    s.frame();
    ASSERT_FALSE(s.hint->IsShowing()) << "during the demonstration, frame " << frames;
  }
  ASSERT_FALSE(s.tutorial->isDemonstrating()) << "the demonstration never handed over";
  for (int i = 1; i < kIdleFrames; ++i) {
    s.frame();
    ASSERT_FALSE(s.hint->IsShowing()) << i << " frames after the hand-over";
  }
  s.frame();
  EXPECT_TRUE(s.hint->IsShowing()) << "ten seconds after the hand-over";
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

}  // namespace
namespace {

// The hint comes ten seconds of the clock after the finger lifts, also when frames stall (a phone's
// frame clock caps what a long frame counts as game time): never before, and in the first frame after.
// `lift` runs the gesture; its last frame is the one the finger comes up in.
void expectHintTenSecondsAfter(TouchScene& s, const std::function<void()>& lift, const std::string& what) {
  SCOPED_TRACE(what);
  lift();
  const double up = s.engine().time().realtimeSinceStartup();
  for (int frame = 1; frame < 2000; ++frame) {
    // A long frame now and then: the first after the lift (a level's build), then every 90th.
    if (frame == 1 || frame % 90 == 0) s.backend().stallNextFrame(0.35);
    s.frame();
    const double idle = s.engine().time().realtimeSinceStartup() - up;
    if (idle < 10.0 - 1e-3) {
      ASSERT_FALSE(s.hint->IsShowing()) << "after " << idle << " s";
    } else {
      EXPECT_TRUE(s.hint->IsShowing()) << "not yet after " << idle << " s";
      return;
    }
  }
  ADD_FAILURE() << "the hand never came";
}

TEST(IdleHintTest, ComesTenSecondsOfTheClockAfterTheLastTouchOnEveryLevelAlsoAfterARestart) {
  engine::CaptureSink log(true);
  for (int level = 0; level < 20; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    TouchScene s(level, 1);
    ASSERT_TRUE(s.ready());
    s.frames(30);
    expectHintTenSecondsAfter(s, [&] {
      s.backend().tap(s.control("RestartButton"));
      s.frames(2);
    }, "a restart tap");
    Piece* stack = s.hint->HintedStack();
    ASSERT_NE(stack, nullptr);
    Slot* from = stack->slot.get();
    Slot* to = s.ownCell(*stack);
    ASSERT_TRUE(from && to);
    expectHintTenSecondsAfter(s, [&] {
      s.backend().play(FingerScript().down(s.centreOf(*from)).dragTo(s.centreOf(*to), 6).up());
      s.frames(8);
    }, "a drop");
  }
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

}  // namespace
