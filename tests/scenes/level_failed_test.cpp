// A level that can no longer be won says so: when no choice of a cell's stacks still to place makes
// exactly nine with what stands on it, the level fails and the fail screen offers a retry, which
// deals the level afresh.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/headless/finger_script.h"
#include "engine/camera/camera.h"
#include "engine/camera/cameras.h"
#include "engine/core/log.h"
#include "engine/input/finger_selectable.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "game/board/DragLevelManager.h"
#include "game/board/Piece.h"
#include "game/board/Slot.h"
#include "game/screens/FailView.h"
#include "tests/support/game_scene_fixture.h"
#include "tests/support/level_data_folder.h"

namespace {

using engine::FingerScript;
using tq::vorn::game::DragLevelManager;
using tq::vorn::game::Piece;
using tq::vorn::game::Slot;

constexpr glm::vec3 kCellCentre{0.5f, 0.0f, 0.5f};

// Level 0's picture: 3 x 4 cells. Cells 1 to 11 stand full from the start; cell 0 holds five pieces
// and gets ten in all: a stack of one (a spare) and a stack of four, which alone makes nine.
std::string SpareLevel() {
  std::string full;
  for (int cell = 1; cell < 12; ++cell) full += ", [1, 2, 3, 4, 5, 6, 7, 8, 9, " + std::to_string(cell) + "]";
  return R"({"Type": 0, "FullSlots": [[1, 2, 3, 4, 5, 0])" + full + R"(], "LevelData": [[7, 0], [6, 7, 8, 9, 0]]})";
}

class LevelFailed : public ::testing::Test {
 protected:
  LevelFailed() : data_(PICSTACK_DATA_DIR, {{0, SpareLevel()}}), f_(data_.path(), 0, 1) {
    f_.t.frame();
    board = f_.t.scene().findObjectOfType<DragLevelManager>();
    camera = f_.t.engine.cameras().main();
    if (auto* view = f_.t.scene().findObjectOfType<tq::vorn::game::FailView>(true)) failView = &view->sceneObject();
    f_.t.frames(30);  // the stacks have grown in
  }

  void SetUp() override {
    ASSERT_TRUE(board && camera && failView);
    ASSERT_EQ(board->_pieceCount, 1);
    ASSERT_EQ(spawn(0)->piece->ContainPiece.size(), 0u) << "the spare is dealt first";
  }

  Slot* spawn(std::size_t k) const { return board->_SpawnSlots[k].get(); }
  glm::vec2 centreOf(const Slot& slot) const {
    return glm::vec2(camera->worldToScreenPoint(slot.transform().position() + kCellCentre));
  }
  void dropOn(const Slot& from, const Slot& to) {
    f_.t.backend.play(FingerScript().down(centreOf(from)).dragTo(centreOf(to), 8).up());
    f_.t.frames(100);
  }
  glm::vec2 control(const char* name) {
    return f_.t.scene().find(name)->getComponent<engine::RectTransform>()->screenBounds().center();
  }
  std::size_t piecesOn(const Slot& slot) const { return slot.piece ? slot.piece->ContainPiece.size() + 1 : 0; }

  engine::CaptureSink log{true};
  testing_support::LevelDataFolder data_;
  testing_support::GameSceneFixture f_;
  DragLevelManager* board = nullptr;
  engine::Camera* camera = nullptr;
  engine::SceneObject* failView = nullptr;
};

TEST_F(LevelFailed, TheSpareDroppedFirstLeavesACellThatCanNeverHoldNineAndTheFailScreenOffersARetry) {
  Slot* cell = board->SlotOfTarget(0).get();
  EXPECT_FALSE(failView->activeSelf());
  dropOn(*spawn(0), *cell);  // 5 + 1: only the stack of four is left, and 6 + 4 is 10
  EXPECT_EQ(piecesOn(*cell), 6u);
  EXPECT_TRUE(board->IsLevelFailed());
  EXPECT_TRUE(failView->activeSelf()) << "the fail screen shows";
  EXPECT_TRUE(log.contains(engine::LogLevel::Info, "level 0 can no longer be won")) << "said in the log";
  EXPECT_EQ(f_.t.engine.store().getText("LevelInProgress"), std::nullopt) << "a failed level is not resumed";
  // Nothing on the board can be taken any more.
  const Piece* four = spawn(1)->piece.get();
  ASSERT_NE(four, nullptr);
  EXPECT_FALSE(four->_selectableByFinger->enabled());

  f_.t.backend.play(FingerScript().down(control("RetryButton")).up());
  f_.t.frames(40);
  EXPECT_FALSE(failView->activeSelf());
  EXPECT_FALSE(board->IsLevelFailed());
  EXPECT_EQ(piecesOn(*board->SlotOfTarget(0)), 5u) << "dealt afresh";
  // Played the other way, the level is won.
  dropOn(*spawn(1), *board->SlotOfTarget(0));
  EXPECT_EQ(board->_complatedPieceCount, 1);
  EXPECT_FALSE(failView->activeSelf());
  EXPECT_FALSE(board->IsLevelFailed());
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

TEST_F(LevelFailed, ALevelThatCanStillBeWonNeverFails) {
  // The spare moved to the empty spawn slot and back changes nothing about what the cell can get.
  dropOn(*spawn(0), *spawn(2));
  dropOn(*spawn(2), *spawn(0));
  EXPECT_FALSE(board->IsLevelFailed());
  EXPECT_FALSE(failView->activeSelf());
  // Merged on the spawn row, the two make ten: no nine is left to make.
  dropOn(*spawn(0), *spawn(1));
  EXPECT_TRUE(board->IsLevelFailed());
  EXPECT_TRUE(failView->activeSelf());
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

}  // namespace
