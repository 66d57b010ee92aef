// A held stack drawn over the board: the cell that would take it glows along its edges, a cell that
// would not stays as it was. Frames are read back through SDL's offscreen driver and kept for a person
// to look at. Skips where no GL context can be made.

#include <gtest/gtest.h>

#include <string>

#include "engine/backend/backend.h"
#include "game/board/Piece.h"
#include "game/board/Slot.h"
#include "game/drag/DropHighlight.h"
#include "tests/scenes/render_fixture.h"
#include "tests/support/contrast.h"

namespace {

using namespace render_testing;
using tq::vorn::game::DropHighlight;
using tq::vorn::game::Piece;
using tq::vorn::game::Slot;

constexpr glm::vec3 kCellCentre{0.5f, 0.0f, 0.5f};

class HeldStackRender : public GameRender {
 protected:
  void SetUp() override { OPEN_WINDOW_OR_SKIP(kPortrait); }

  glm::vec2 screenOf(const glm::vec3& world) const { return glm::vec2(camera_->worldToScreenPoint(world)); }

  // One frame with a finger event, as a player's finger would bring it.
  void finger(engine::PointerEvent::Type type, glm::vec2 at) {
    engine_->queuePointer({type, 0, at});
    engine_->run(1);
  }
  // Moves the held finger to a point over `frames` frames.
  void moveFinger(glm::vec2 from, glm::vec2 to, int frames) {
    for (int i = 1; i <= frames; ++i)
      finger(engine::PointerEvent::Type::Move, from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
  }
  // The brightness the screen shows just inside the near edge of a cell, where a glow runs.
  float nearEdge(const engine::Texture& shot, const Slot& cell) const {
    return luma(meanAround(shot, pixelOf(shot, cell.transform().position() + glm::vec3(0.5f, 0.0f, 0.03f)), 1));
  }
};

TEST_F(HeldStackRender, TheCellThatTakesAHeldStackGlowsAndAnotherDoesNot) {
  start(1, 1);
  engine_->run(40);
  const engine::Texture& before = captureFrame();
  board_ = engine_->scene().findObjectOfType<tq::vorn::game::DragLevelManager>();
  const auto* highlight = engine_->scene().findObjectOfType<DropHighlight>();
  ASSERT_TRUE(board_ && camera_ && highlight);
  // A dealt stack and an empty cell of another stack, as far apart as the board allows, so that
  // the held stack over one never covers the other; its own cell is not so light already that a
  // glow could not brighten it.
  Piece* stack = nullptr;
  Slot* own = nullptr;
  Slot* wrong = nullptr;
  float farthest = 0.0f;
  for (const auto& spawn : board_->_SpawnSlots) {
    Piece* dealt = spawn ? spawn->piece.get() : nullptr;
    Slot* cell = dealt ? board_->SlotOfId(dealt->SlotId).get() : nullptr;
    if (!cell || nearEdge(before, *cell) > 0.75f) continue;
    for (const auto& row : board_->_slots)
      for (const auto& slot : row) {
        if (!slot || slot.get() == cell || slot->piece) continue;
        const float d = glm::distance(slot->transform().position(), cell->transform().position());
        if (d > farthest) stack = dealt, own = cell, wrong = slot.get(), farthest = d;
      }
  }
  ASSERT_TRUE(stack && own && wrong);
  const float ownBefore = nearEdge(before, *own), wrongBefore = nearEdge(before, *wrong);

  const glm::vec2 start = screenOf(stack->slot->transform().position() + kCellCentre);
  const glm::vec2 ownAt = screenOf(own->transform().position() + kCellCentre);
  const glm::vec2 wrongAt = screenOf(wrong->transform().position() + kCellCentre);
  finger(engine::PointerEvent::Type::Down, start);
  moveFinger(start, ownAt, 10);
  engine_->run(5);
  const engine::Texture& overOwn = captureFrame();
  keep(overOwn, "held_over_own_cell.png");
  EXPECT_EQ(highlight->HoveredSlot(), own);
  EXPECT_GT(nearEdge(overOwn, *own), ownBefore + 0.15f) << "the stack's own cell does not glow";

  moveFinger(ownAt, wrongAt, 10);
  engine_->run(5);
  const engine::Texture& overWrong = captureFrame();
  keep(overWrong, "held_over_wrong_cell.png");
  EXPECT_EQ(highlight->HoveredSlot(), nullptr);
  // The held stack and its trailing pieces may shade a cell; a glow would brighten it.
  EXPECT_LT(nearEdge(overWrong, *wrong), wrongBefore + 0.05f) << "a cell that refuses the stack glows";
  EXPECT_LT(nearEdge(overWrong, *own), ownBefore + 0.05f) << "the glow stayed behind on the stack's own cell";
  finger(engine::PointerEvent::Type::Up, wrongAt);
}

// A miss on a light picture: the refused stack's own cell, the lightest empty cell level 0 deals to, pulses
// with a dark frame inside its bright edge, so the pulse reads where a bright edge alone would not.
TEST_F(HeldStackRender, AMissPulsesItsCellPlainlyOnALightPicture) {
  start(0, 1);
  engine_->run(40);
  const engine::Texture& before = captureFrame();
  board_ = engine_->scene().findObjectOfType<tq::vorn::game::DragLevelManager>();
  const auto* highlight = engine_->scene().findObjectOfType<DropHighlight>();
  ASSERT_TRUE(board_ && camera_ && highlight);
  // The dealt stack whose own cell is the lightest, and an empty cell of another stack.
  Piece* stack = nullptr;
  Slot* own = nullptr;
  float lightest = -1.0f;
  for (const auto& spawn : board_->_SpawnSlots) {
    Piece* dealt = spawn ? spawn->piece.get() : nullptr;
    Slot* cell = dealt ? board_->SlotOfId(dealt->SlotId).get() : nullptr;
    if (cell && !cell->piece && nearEdge(before, *cell) > lightest) stack = dealt, own = cell, lightest = nearEdge(before, *cell);
  }
  Slot* wrong = nullptr;
  for (const auto& row : board_->_slots)
    for (const auto& slot : row)
      if (slot && !slot->piece && stack && slot->SlotId != stack->SlotId) wrong = slot.get();
  ASSERT_TRUE(stack && own && wrong);
  // Just inside the cell's far edge, where the well's light lip is.
  const glm::vec3 farEdge = own->transform().position() + glm::vec3(0.5f, 0.0f, 0.96f);
  const Color ownBefore = meanAround(before, pixelOf(before, farEdge), 1);

  const glm::vec2 from = screenOf(stack->slot->transform().position() + kCellCentre);
  const glm::vec2 to = screenOf(wrong->transform().position() + kCellCentre);
  finger(engine::PointerEvent::Type::Down, from);
  moveFinger(from, to, 8);
  finger(engine::PointerEvent::Type::Up, to);
  // Back home after its 0.2 s flight; the pulse is at its height 0.2 s later.
  for (int i = 0; i < 40 && highlight->PulsingSlot() != own; ++i) engine_->run(1);
  ASSERT_EQ(highlight->PulsingSlot(), own);
  engine_->run(11);
  const engine::Texture& pulsing = captureFrame();
  keep(pulsing, "miss_pulse.png");
  const Color ownPulsing = meanAround(pulsing, pixelOf(pulsing, farEdge), 1);
  EXPECT_GE(testing_support::contrastRatio(ownPulsing, ownBefore), 3.0f)
      << "the pulse barely shows: " << text(ownBefore) << " before, " << text(ownPulsing) << " pulsing";
}

}  // namespace
