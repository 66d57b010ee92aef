// Level 0 played to its win through fingers, with and without the tutorial's demonstration.

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/sprite_renderer.h"
#include "game/board/DragLevelManager.h"
#include "game/board/Piece.h"
#include "game/board/Slot.h"
#include "game/drag/DragManager.h"
#include "game/model/GameModel.h"
#include "scenes/play/player_bot.h"
#include "tests/support/game_scene_fixture.h"

namespace {

using tq::vorn::game::DragLevelManager;
using tq::vorn::game::DragManager;
using tq::vorn::game::Piece;

// Plays level 0 in the game scene with the player bot and compares the bot's reports with the
// board, the input state and the store. One test starts without the demonstration, one with it,
// and one goes on past the win to the next level. Where a test must watch single frames it ticks
// the bot and then runs a frame itself; otherwise play() runs the level within the frame budget.
constexpr long long kLevelFrameBudget = 6000;
// Also the number of drops the bot needs when it places every stack itself.
constexpr int kLevelZeroStacks = 8;

TEST(PlayerBot, PlaysLevelZeroToItsWinOneDropPerStack) {
  engine::CaptureSink log(true);
  testing_support::GameSceneFixture f(PICSTACK_DATA_DIR, 0, 1);
  scenes::PlayerBot bot(f.engine());

  ASSERT_TRUE(bot.play(1, kLevelFrameBudget)) << bot.problem();
  ASSERT_EQ(bot.reports().size(), 1u);
  const scenes::LevelReport& report = bot.reports()[0];
  EXPECT_EQ(report.level, 0);
  EXPECT_EQ(report.drops, kLevelZeroStacks);
  EXPECT_TRUE(report.won);
  EXPECT_GT(report.frames, 0);

  const auto* board = f.t.scene().findObjectOfType<DragLevelManager>();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->_complatedPieceCount, board->_pieceCount);
  // Every cell holds one stack of nine, complete, on its own slot.
  for (const auto& row : board->_slots)
    for (const auto& slot : row) {
      // The grid can have places without a slot, and these are null.
      if (!slot) continue;
      const Piece* standing = slot->piece.get();
      ASSERT_NE(standing, nullptr) << "slot " << slot->SlotId;
      EXPECT_EQ(standing->SlotId, slot->SlotId);
      // The list leaves out the standing piece itself: 8 contained and 1 standing make the stack
      // of nine.
      EXPECT_EQ(standing->ContainPiece.size(), 8u) << "slot " << slot->SlotId;
    }
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

TEST(PlayerBot, FinishesLevelZeroAfterTheTutorialDemonstratesTheFirstDrop) {
  engine::CaptureSink log(true);
  testing_support::GameSceneFixture f(PICSTACK_DATA_DIR, 0, 0);
  scenes::PlayerBot bot(f.engine());
  // The board is built during the first frame, so the lookups below must come after it.
  f.t.frame();
  const auto* board = f.t.scene().findObjectOfType<DragLevelManager>();
  const auto* drag = f.t.scene().findObjectOfType<DragManager>();
  ASSERT_NE(board, nullptr);
  ASSERT_NE(drag, nullptr);
  ASSERT_FALSE(board->_parentPiecesTutorial.empty());
  const engine::Ref<Piece> demonstrated = board->_parentPiecesTutorial[0];

  // Input is off while the hand shows the move; the bot waits for it.
  EXPECT_FALSE(f.t.engine.input().enabled());
  bool handShown = false;
  // Ends as soon as input returns; the limit of 600 frames keeps a stuck demonstration from
  // hanging the test.
  for (int i = 0; i < 600 && !f.t.engine.input().enabled(); ++i) {
    bot.tick();
    f.t.frame();
    // Remembered across frames, because the hand may be hidden again by the time input returns.
    handShown = handShown || drag->tut_Hand->sceneObject().activeInHierarchy();
  }
  ASSERT_TRUE(f.t.engine.input().enabled()) << "the demonstration hands input back";
  EXPECT_TRUE(handShown);
  // The bot already has a report for this level, but the demonstrated move does not count as its
  // drop.
  EXPECT_EQ(bot.reports().at(0).drops, 0);
  ASSERT_TRUE(demonstrated);
  ASSERT_TRUE(demonstrated->slot);
  EXPECT_EQ(demonstrated->slot->SlotId, demonstrated->SlotId) << "the demonstrated stack lands on its own cell";

  // The first hint shows until the player's first pick-up.
  ASSERT_TRUE(drag->TutorialImage);
  EXPECT_TRUE(drag->TutorialImage->activeSelf());
  // A drop can only follow a pick-up, so by the first drop the hint must have gone.
  for (int i = 0; i < 60 && bot.reports().at(0).drops == 0; ++i) {
    bot.tick();
    f.t.frame();
  }
  EXPECT_FALSE(drag->TutorialImage->activeSelf());

  ASSERT_TRUE(bot.play(1, kLevelFrameBudget)) << bot.problem();
  // The report carries on from the ticks above, so it includes the drop made there. The
  // demonstration placed one of the 8 stacks, which leaves 7.
  EXPECT_EQ(bot.reports().at(0).drops, kLevelZeroStacks - 1);
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

TEST(PlayerBot, TapsTheNextLevelButtonOnTheWinScreen) {
  testing_support::GameSceneFixture f(PICSTACK_DATA_DIR, 0, 1);
  scenes::PlayerBot bot(f.engine());
  ASSERT_TRUE(bot.play(1, kLevelFrameBudget)) << bot.problem();
  // The win screen comes 3 seconds after the last cell completes.
  for (int i = 0; i < 600 && bot.reports().size() < 2; ++i) {
    bot.tick();
    f.t.frame();
  }
  ASSERT_EQ(bot.reports().size(), 2u);
  EXPECT_EQ(bot.reports()[1].level, 1);
  EXPECT_EQ(f.t.engine.store().getInt("Level"), 1);
  EXPECT_EQ(f.t.engine.store().getInt("Tutorial"), 1);
}

}  // namespace
