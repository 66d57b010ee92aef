// The game scene played with fingers that do what fingers do: two at once, a grab while the stacks
// still grow in, a restart tapped while another finger holds a stack. Everything goes through the
// headless finger scripts, as a player's touches would.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/headless/finger_script.h"
#include "engine/camera/camera.h"
#include "engine/camera/cameras.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "game/board/DragLevelManager.h"
#include "game/board/Piece.h"
#include "game/board/Slot.h"
#include "game/drag/DragManager.h"
#include "tests/support/game_scene_fixture.h"
#include "tests/support/level_data_folder.h"

namespace {

using engine::FingerScript;
using tq::vorn::game::DragLevelManager;
using tq::vorn::game::DragManager;
using tq::vorn::game::Piece;
using tq::vorn::game::Slot;

constexpr glm::vec3 kCellCentre{0.5f, 0.0f, 0.5f};

// Level 0's picture makes 3 x 4 cells and three spawn slots. Two stacks are dealt: A (types 1, 2, 3)
// of cell 0 on spawn slot 0 and B (types 4, 5) of cell 1 on spawn slot 1; spawn slot 2 stays empty.
const char* const kTwoStacks = R"({"Type": 0, "FullSlots": [], "LevelData": [[1, 2, 3, 0], [4, 5, 1]]})";

class RealFingers : public ::testing::Test {
 protected:
  RealFingers() : data_(PICSTACK_DATA_DIR, {{0, kTwoStacks}}), f_(data_.path(), 0, 1) {
    // Two stacks are all these fingers need; the game would refuse the level as one it cannot win.
    board = f_.t.scene().findObjectOfType<DragLevelManager>();
    if (board) board->_buildUnwinnableLevels = true;
    f_.t.frame();  // the board builds the level; its stacks start to grow in
    drag = f_.t.scene().findObjectOfType<DragManager>();
    camera = f_.t.engine.cameras().main();
  }

  void SetUp() override {
    ASSERT_TRUE(board && drag && camera);
    ASSERT_EQ(board->_parentPiecesTutorial.size(), 2u);
    ASSERT_EQ(board->_SpawnSlots.size(), 3u);
  }

  engine::HeadlessBackend& backend() { return f_.t.backend; }
  void frames(int n) { f_.t.frames(n); }

  Piece* stack(std::size_t i) const { return board->_parentPiecesTutorial[i].get(); }
  Slot* cell(int target) const { return board->SlotOfTarget(target).get(); }
  Slot* spawn(std::size_t k) const { return board->_SpawnSlots[k].get(); }
  glm::vec2 screenOf(const glm::vec3& world) const { return glm::vec2(camera->worldToScreenPoint(world)); }
  // The middle of a slot's cell on screen: where a finger takes the stack standing there.
  glm::vec2 centreOf(const Slot& slot) const { return screenOf(slot.transform().position() + kCellCentre); }

  // Drags a stack from where it stands onto a slot's cell and waits until it has settled.
  void dropOn(Piece& piece, const Slot& slot) {
    backend().play(FingerScript().down(centreOf(*piece.slot)).dragTo(centreOf(slot), 8).up());
    frames(100);
  }

  // The stack stands on the slot: the slot holds it, and every piece of it is there, at rest.
  void expectStandsOn(Piece& parent, Slot& slot, const std::string& what) {
    EXPECT_EQ(slot.piece.get(), &parent) << what;
    EXPECT_EQ(parent.slot.get(), &slot) << what;
    std::vector<Piece*> pieces{&parent};
    for (const auto& p : parent.ContainPiece) pieces.push_back(p.get());
    for (Piece* p : pieces) {
      ASSERT_NE(p, nullptr) << what;
      EXPECT_LT(glm::distance(p->transform().position(), slot.transform().position()), 1e-3f)
          << what << ": a piece of type " << static_cast<int>(p->segmentType) << " is not on the slot";
      EXPECT_LT(glm::distance(p->transform().lossyScale(), glm::vec3(1.0f)), 1e-4f) << what;
      EXPECT_NEAR(p->_piecesParent->transform().localPosition().y, 0.0f, 1e-4f) << what << ": still lifted";
    }
  }

  static std::vector<int> typesOf(const Piece& parent) {
    std::vector<int> out{static_cast<int>(parent.segmentType)};
    for (const auto& p : parent.ContainPiece) out.push_back(p ? static_cast<int>(p->segmentType) : -1);
    return out;
  }

  engine::CaptureSink log{true};
  testing_support::LevelDataFolder data_;
  testing_support::GameSceneFixture f_;
  DragLevelManager* board = nullptr;
  DragManager* drag = nullptr;
  engine::Camera* camera = nullptr;
};

TEST_F(RealFingers, ASecondFingerNeitherPicksUpNorMovesAStackWhileOneIsHeld) {
  frames(30);  // the stacks have grown in
  Piece* a = stack(0);
  Piece* b = stack(1);
  // Finger 0 takes A and, after finger 1 has pressed and dragged B about, carries A to its cell.
  backend().play(FingerScript(0).down(centreOf(*spawn(0))).hold(8).dragTo(centreOf(*cell(0)), 10).up());
  backend().play(FingerScript(1).hold(2).down(centreOf(*spawn(1))).dragTo(centreOf(*spawn(1)) + glm::vec2(150, 300), 5).up());
  frames(8);
  EXPECT_EQ(drag->selectedPiece().get(), a);
  EXPECT_LT(glm::distance(b->transform().position(), spawn(1)->transform().position()), 1e-4f) << "B moved";
  frames(100);

  expectStandsOn(*a, *cell(0), "A, carried by the first finger");
  expectStandsOn(*b, *spawn(1), "B, pressed by the second finger");
  EXPECT_EQ(typesOf(*a), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(typesOf(*b), (std::vector<int>{4, 5}));
  // Once A is down, a finger takes B as usual.
  dropOn(*b, *cell(1));
  expectStandsOn(*b, *cell(1), "B, carried afterwards");
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

TEST_F(RealFingers, ASecondFingerHeldOnAnotherStackWhileTheFirstLetsGoStrandsNoPieceOfEither) {
  frames(30);
  Piece* a = stack(0);
  Piece* b = stack(1);
  // Finger 0 carries A toward its cell; two frames later finger 1 presses B and holds it there, still
  // down when finger 0 lets go over A's cell.
  backend().play(FingerScript(0).down(centreOf(*spawn(0))).dragTo(centreOf(*cell(0)), 10).up());
  backend().play(FingerScript(1).hold(2).down(centreOf(*spawn(1))).hold(20).up());
  frames(120);

  expectStandsOn(*a, *cell(0), "A, let go over its cell");
  expectStandsOn(*b, *spawn(1), "B, pressed by the second finger");
  EXPECT_EQ(typesOf(*a), (std::vector<int>{1, 2, 3}));
  dropOn(*b, *cell(1));
  expectStandsOn(*b, *cell(1), "B, carried afterwards");
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

TEST_F(RealFingers, TwoReleasesOverOneEmptySpawnSlotWithinAFlightNeverMergeTwoCells) {
  frames(30);
  Piece* a = stack(0);
  Piece* b = stack(1);
  ASSERT_FALSE(spawn(2)->piece);
  const glm::vec2 target = centreOf(*spawn(2));
  // Both fingers press together and let go over spawn slot 2, three frames apart (a flight is 12).
  backend().play(FingerScript(0).down(centreOf(*spawn(0))).dragTo(target, 6).up());
  backend().play(FingerScript(1).down(centreOf(*spawn(1))).dragTo(target, 9).up());
  frames(120);

  expectStandsOn(*a, *spawn(2), "A, let go first");
  expectStandsOn(*b, *spawn(1), "B, let go second");
  EXPECT_EQ(typesOf(*a), (std::vector<int>{1, 2, 3})) << "A took in no piece of another cell";
  EXPECT_EQ(typesOf(*b), (std::vector<int>{4, 5}));
  // Both stacks still reach their own cells.
  dropOn(*a, *cell(0));
  dropOn(*b, *cell(1));
  expectStandsOn(*a, *cell(0), "A on its cell");
  expectStandsOn(*b, *cell(1), "B on its cell");
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

// The stacks grow in from their cells' centres over 0.3 s (18 frames) after the build. Wherever in
// that time a finger takes one, the stack sits under the finger and lands on its own cell.
TEST(RealFingersPopIn, AStackGrabbedAtAnyFrameOfItsPopInFollowsTheFingerAndLands) {
  engine::CaptureSink log{true};
  const testing_support::LevelDataFolder data(PICSTACK_DATA_DIR, {{0, kTwoStacks}});
  for (int wait = 0; wait <= 20; ++wait) {
    SCOPED_TRACE("grabbed " + std::to_string(wait + 1) + " frames after the build");
    testing_support::GameSceneFixture f(data.path(), 0, 1);
    auto* board = f.t.scene().findObjectOfType<DragLevelManager>();
    ASSERT_TRUE(board);
    board->_buildUnwinnableLevels = true;  // two stacks, as above
    f.t.frame();
    auto* drag = f.t.scene().findObjectOfType<DragManager>();
    const engine::Camera* camera = f.t.engine.cameras().main();
    ASSERT_TRUE(board && drag && camera);
    Piece* a = board->_parentPiecesTutorial[0].get();
    Slot* from = board->_SpawnSlots[0].get();
    Slot* to = board->SlotOfTarget(0).get();
    const auto screenOf = [camera](const glm::vec3& w) { return glm::vec2(camera->worldToScreenPoint(w)); };
    const glm::vec2 press = screenOf(from->transform().position() + kCellCentre);
    const glm::vec2 drop = screenOf(to->transform().position() + kCellCentre);
    f.t.frames(wait);

    f.t.backend.play(FingerScript().down(press).dragTo(drop, 10).hold(1).up());
    f.t.frame();
    if (drag->selectedPiece().get() != a) {
      // Too small yet to be hit: the press takes nothing and the stack grows on.
      EXPECT_LE(wait, 1) << "the stack could not be taken";
      continue;
    }
    f.t.frames(10);
    // Held: its cell's centre is under the finger, and it is full size.
    EXPECT_LT(glm::distance(screenOf(a->transform().position() + kCellCentre), drop), 1.0f);
    for (const auto& p : a->ContainPiece) EXPECT_LT(glm::distance(p->transform().lossyScale(), glm::vec3(1.0f)), 1e-4f);
    EXPECT_LT(glm::distance(a->transform().lossyScale(), glm::vec3(1.0f)), 1e-4f);
    f.t.frames(100);
    EXPECT_EQ(to->piece.get(), a);
    EXPECT_EQ(a->slot.get(), to);
    EXPECT_LT(glm::distance(a->transform().position(), to->transform().position()), 1e-4f);
    for (const auto& p : a->ContainPiece)
      EXPECT_LT(glm::distance(p->transform().position(), to->transform().position()), 1e-4f);
  }
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

TEST_F(RealFingers, ARestartTappedWhileAnotherFingerHoldsAStackEndsTheDragQuietly) {
  frames(30);
  const engine::SceneObject* restart = f_.t.scene().find("RestartButton");
  ASSERT_NE(restart, nullptr);
  const glm::vec2 button = restart->getComponent<engine::RectTransform>()->screenBounds().center();
  backend().play(FingerScript(0).down(centreOf(*spawn(0))).dragTo(centreOf(*spawn(0)) + glm::vec2(0, 200), 20).up());
  backend().play(FingerScript(1).hold(5).down(button).up());
  frames(60);
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
  EXPECT_FALSE(drag->isTouching());

  // The new level plays as usual.
  Piece* a = stack(0);
  ASSERT_NE(a, nullptr);
  expectStandsOn(*a, *spawn(0), "the new level's A");
  dropOn(*a, *cell(0));
  expectStandsOn(*a, *cell(0), "the new level's A on its cell");
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

// The phone turns while a finger holds a stack, and turns back: the camera frames the board anew
// each time, and the stack stays together, under the finger, from the first frame that camera draws;
// let go over its cell, it lands there.
TEST_F(RealFingers, ATurnMidDragKeepsTheHeldStackTogetherUnderTheFinger) {
  engine::CaptureSink log;
  backend().setScreenSize({540, 960});
  frames(30);
  Piece& a = *stack(0);
  Slot& target = *cell(0);
  ASSERT_GE(a.ContainPiece.size(), 2u);
  glm::vec2 finger = centreOf(*a.slot);
  backend().push({engine::PointerEvent::Type::Down, 0, finger});
  frames(1);
  const auto move = [&](glm::vec2 to) {
    finger = to;
    backend().push({engine::PointerEvent::Type::Move, 0, finger});
  };
  // How far the held stack's cell centre is from the finger on screen, and how far its pieces are
  // from the held one (they trail within two cells of it).
  const auto check = [&](const std::string& when, bool underFinger) {
    SCOPED_TRACE(when);
    const glm::vec3 held = a.transform().position();
    if (underFinger) {
      // (It follows a move of the finger in the next frame: up to one step of 12 px behind.)
      EXPECT_LT(glm::distance(screenOf(held + kCellCentre), finger), 16.0f) << "not under the finger";
    }
    for (const auto& p : a.ContainPiece) EXPECT_LT(glm::distance(p->transform().position(), held), 2.0f) << "a piece away from its stack";
  };
  for (int i = 0; i < 6; ++i) {
    move(finger + glm::vec2(0.0f, 12.0f));
    frames(1);
    check("before the turn", true);
  }
  for (const glm::ivec2 screen : {glm::ivec2(960, 540), glm::ivec2(540, 960)}) {
    backend().setScreenSize(screen);
    // The finger stays where it touches the glass; the picture under it moves.
    frames(1);
    check("in the frame of the turn", false);
    for (int i = 0; i < 8; ++i) {
      frames(1);
      check("after the turn to " + std::to_string(screen.x) + " x " + std::to_string(screen.y), true);
    }
  }
  // Carried on to its cell and let go there, it lands on it.
  const glm::vec2 onCell = centreOf(target);
  for (int i = 1; i <= 8; ++i) {
    move(finger + (onCell - finger) * (1.0f / static_cast<float>(9 - i)));
    frames(1);
    check("on the way to its cell", true);
  }
  backend().push({engine::PointerEvent::Type::Up, 0, finger});
  frames(100);
  expectStandsOn(a, target, "after the turns");
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

}  // namespace
