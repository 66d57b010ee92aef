// Picking stacks up with a finger, dropping them and landing them: on their own cell, merged with a
// standing stack either way, refused and flown back, moved between spawn slots, picked up while the
// previous stack still flies, and the trailing of the held stack's other pieces.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/drag/drag_fixture.h"
#include "tests/support/ease_curves.h"

namespace {

using namespace drag_testing;
namespace curves = testing_support::curves;

// A board of 3 x 3 cells (cell t: interior row t / 3, column t % 3). Cells 1 and 2 start with a
// standing stack (parents of type 2 and 7); four stacks wait to be placed, three of them dealt.
WrapperLevelData MergeLevel() {
  WrapperLevelData level;
  level.FullSlots = {{2, 3, 1}, {7, 8, 2}};
  level.LevelData = {{1, 2, 0}, {5, 6, 1}, {4, 1, 2}, {3, 4, 3}};
  return level;
}

glm::vec3 at(const Slot* slot) { return slot->transform().position(); }
bool colliderOn(const Piece* piece) { return piece->collider && piece->collider->enabled(); }

void expectAllAt(Piece& parent, const glm::vec3& where) {
  for (Piece* p : StackOf(parent)) {
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(glm::length(p->transform().position() - where), 0.0f, 1e-4f) << p->sceneObject().name();
    EXPECT_NEAR(HolderHeight(*p), 0.0f, 1e-4f);
  }
}

TEST(DropTest, AStackDroppedOnItsOwnCellStaysThereAndItsSpawnSlotIsRefilled) {
  engine::CaptureSink log;
  DragFixture f(MergeLevel());
  f.start();
  Piece* first = f.stack(0);
  Piece* waiting = f.stack(3);
  ASSERT_TRUE(first && waiting);
  ASSERT_EQ(f.spawn(0)->piece.get(), first);
  ASSERT_FALSE(waiting->slot);

  // Let go with its corner over the border: the ray under the stack's middle finds the cell.
  f.dragTo(*first, at(f.cell(0)) - glm::vec3(0.3f, 0.0f, 0.3f));
  EXPECT_FALSE(f.drag->isTouching());
  f.frames(90);

  EXPECT_EQ(first->slot.get(), f.cell(0));
  EXPECT_EQ(f.cell(0)->piece.get(), first);
  expectAllAt(*first, at(f.cell(0)));
  EXPECT_FALSE(colliderOn(first)) << "a stack put on the board stays there";
  EXPECT_FALSE(first->_dragTranslateAlong->enabled());
  EXPECT_EQ(f.spawn(0)->piece.get(), waiting);
  EXPECT_EQ(waiting->slot.get(), f.spawn(0));
  EXPECT_TRUE(f.spy->shakeTimes.empty()) << "two pieces complete nothing";
  EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

TEST(DropTest, MergingKeepsTheLargerParentAndAppendsTheOtherStackInOrder) {
  struct Case {
    std::size_t dropped;
    int cell;
    int slotParentType;             // the parent that ends on the slot
    std::vector<int> containTypes;  // its ContainPiece afterwards
  };
  const Case cases[] = {
      {1, 1, 5, {6, 2, 3}},  // dropped 5 over standing 2: the dropped stack takes the standing one in
      {2, 2, 7, {8, 4, 1}},  // dropped 4 under standing 7: the standing stack takes the dropped one in
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    DragFixture f(MergeLevel());
    f.start();
    Piece* dropped = f.stack(c.dropped);
    Piece* standing = f.cell(c.cell)->piece.get();
    ASSERT_TRUE(dropped && standing);
    const std::vector<int> standingOwn = TypesOf(standing->ContainPiece);
    const std::vector<int> droppedOwn = TypesOf(dropped->ContainPiece);

    f.dropOn(*dropped, at(f.cell(c.cell)));

    Piece* onSlot = f.cell(c.cell)->piece.get();
    ASSERT_NE(onSlot, nullptr);
    EXPECT_EQ(static_cast<int>(onSlot->segmentType), c.slotParentType);
    EXPECT_EQ(TypesOf(onSlot->ContainPiece), c.containTypes);
    for (Piece* p : StackOf(*onSlot)) EXPECT_FALSE(colliderOn(p));
    expectAllAt(*onSlot, at(f.cell(c.cell)));
    // The absorbed parent keeps its own list as it was.
    Piece* absorbed = onSlot == dropped ? standing : dropped;
    EXPECT_EQ(TypesOf(absorbed->ContainPiece), onSlot == dropped ? standingOwn : droppedOwn);
    EXPECT_EQ(dropped->slot.get(), f.cell(c.cell));
    EXPECT_EQ(f.spawn(c.dropped)->piece.get(), f.stack(3)) << "the emptied spawn slot is refilled";
  }
}

// A stack dropped on a standing stack of its cell whose parent has the same segment type merges
// nothing and does not bounce: the standing stack keeps the slot.
TEST(DropTest, ADropOnAStandingStackWithAParentOfTheSameTypeMergesNothing) {
  WrapperLevelData level;
  level.FullSlots = {{2, 3, 1}};
  level.LevelData = {{2, 6, 1}};
  DragFixture f(level);
  f.start();
  Piece* standing = f.cell(1)->piece.get();
  Piece* dropped = f.stack(0);
  ASSERT_TRUE(standing && dropped);
  f.backend().haptics().clear();

  f.dropOn(*dropped, at(f.cell(1)));
  EXPECT_EQ(f.cell(1)->piece.get(), standing);
  EXPECT_EQ(dropped->slot.get(), f.cell(1));
  EXPECT_EQ(TypesOf(standing->ContainPiece), std::vector<int>{3});
  EXPECT_EQ(TypesOf(dropped->ContainPiece), std::vector<int>{6});
  EXPECT_TRUE(f.effects->empty()) << "no bounce, so no neon plane";
  EXPECT_FALSE(f.spawn(0)->piece) << "its spawn slot was let go";
}

// Two stacks of the same cell merged on a spawn slot stay there as one stack that can still be picked up.
TEST(DropTest, AMergeOnASpawnSlotBouncesAndKeepsTheStackPickable) {
  WrapperLevelData level;
  level.LevelData = {{1, 2, 0}, {5, 6, 0}};
  DragFixture f(level);
  f.start();
  Piece* standing = f.stack(0);
  Piece* dropped = f.stack(1);

  f.dropOn(*dropped, at(f.spawn(0)));
  EXPECT_EQ(f.spawn(0)->piece.get(), dropped);
  EXPECT_EQ(TypesOf(dropped->ContainPiece), (std::vector<int>{6, 1, 2}));
  EXPECT_TRUE(colliderOn(dropped)) << "on a spawn slot the merged stack can be taken again";
  EXPECT_FALSE(colliderOn(standing));
  EXPECT_FALSE(f.spawn(1)->piece);
  EXPECT_TRUE(f.spy->shakeTimes.empty());

  f.dropOn(*dropped, at(f.cell(0)));
  EXPECT_EQ(f.cell(0)->piece.get(), dropped);
  expectAllAt(*dropped, at(f.cell(0)));
}

TEST(DropTest, TheDropThatCompletesTheLastCellWinsTheLevel) {
  WrapperLevelData level;
  level.FullSlots = {{1, 2, 3, 4, 5, 0}};
  level.LevelData = {{6, 7, 8, 9, 0}};
  Options options;
  options.interiorColumns = 1;
  options.interiorRows = 1;
  DragFixture f(level, options);
  f.start();
  EXPECT_TRUE(f.drag->isLevelStarted());
  Piece* dropped = f.stack(0);

  f.dropOn(*dropped, at(f.cell(0)));

  EXPECT_EQ(f.cell(0)->piece.get(), dropped);
  EXPECT_EQ(dropped->ContainPiece.size(), 8u);
  EXPECT_TRUE(dropped->IsComplated);
  ASSERT_EQ(f.spy->shakeTimes.size(), 1u);
  EXPECT_NEAR(f.spy->shakeTimes[0], 1.62f, 1e-5f);
  EXPECT_EQ(f.board->_complatedPieceCount, 1);
  EXPECT_NE(std::find(f.spy->events.begin(), f.spy->events.end(), "EventEndAnimation"), f.spy->events.end());
  EXPECT_FALSE(f.drag->isLevelStarted());
  EXPECT_FALSE(dropped->_selectableByFinger->enabled());
}

TEST(DropTest, RefusedDropsFlyBackToTheirSpawnSlot) {
  struct Case {
    const char* what;
    glm::vec3 to;
  };
  const Case cases[] = {
      {"a cell holding another cell's stack", {2.0f, 0.0f, 1.0f}},
      {"an empty cell of another stack", {2.0f, 0.0f, 2.0f}},
      {"beside the board", {-3.0f, 0.0f, 1.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DragFixture f(MergeLevel());
    f.start();
    Piece* first = f.stack(0);
    f.dragTo(*first, c.to);
    // Still on its way back a few frames after the release.
    f.frames(4);
    EXPECT_GT(glm::length(first->transform().position() - at(f.spawn(0))), 0.05f);
    f.frames(90);
    EXPECT_EQ(first->slot.get(), f.spawn(0));
    EXPECT_EQ(f.spawn(0)->piece.get(), first);
    expectAllAt(*first, at(f.spawn(0)));
    EXPECT_TRUE(colliderOn(first)) << "it can be picked up again";
    EXPECT_FALSE(f.stack(3)->slot) << "nothing was dealt";
  }
}

// A released stack and its trailing pieces fly to where they go in 0.2 s, easing out (the tweening
// library's default curve, out-quad).
TEST(DropTest, TheReleaseFlightTakesTwoTenthsEasingOut) {
  struct Case {
    const char* what;
    glm::vec3 to;   // where the finger takes the stack's corner
    bool accepted;  // lands on cell 0, or flies back to spawn slot 0
  };
  const Case cases[] = {{"onto its own cell", {1.3f, 0.0f, 1.3f}, true},
                        {"beside the board", {-3.0f, 0.0f, 1.0f}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DragFixture f(MergeLevel());
    f.start();
    Piece* first = f.stack(0);
    Piece* trailing = first->ContainPiece[0].get();
    const glm::vec3 goal = c.accepted ? at(f.cell(0)) : at(f.spawn(0));
    const glm::vec2 from = f.grip(*first);
    const glm::vec2 by = f.screenOf(c.to) - f.screenOf(at(f.spawn(0)));
    f.backend().play(engine::FingerScript().down(from).dragTo(from + by, 10).up());
    bool held = false;
    for (int k = 0; k < 30 && !(held && !f.drag->isTouching()); ++k) {
      f.frame();
      held = held || f.drag->isTouching();
    }
    ASSERT_TRUE(held && !f.drag->isTouching());
    // The release frame: the flights are made and start with the next frame.
    const glm::vec3 from0 = first->transform().position();
    const glm::vec3 from1 = trailing->transform().position();
    ASSERT_GT(glm::distance(from0, goal), 0.3f);
    f.frames(6);
    const auto flown = [](glm::vec3 a, glm::vec3 b, double t) {
      return a + (b - a) * static_cast<float>(curves::outQuad(t));
    };
    EXPECT_NEAR(glm::distance(first->transform().position(), flown(from0, goal, 0.5)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(trailing->transform().position(), flown(from1, goal, 0.5)), 0.0f, 1e-4f);
    f.frames(5);
    EXPECT_GT(glm::distance(first->transform().position(), goal), 1e-3f) << "not there before 0.2 s";
    EXPECT_FALSE(f.cell(0)->piece) << "no landing before it";
    f.frame();
    EXPECT_EQ(first->transform().position(), goal);
    EXPECT_EQ(trailing->transform().position(), goal);
    EXPECT_EQ(f.cell(0)->piece.get(), c.accepted ? first : nullptr);
  }
}

TEST(DropTest, SpawnToSpawnMovesKeepTheStackPickable) {
  WrapperLevelData level;
  level.LevelData = {{1, 2, 0}, {3, 4, 1}};  // three spawn slots, the last one stays empty
  DragFixture f(level);
  f.start();
  Piece* first = f.stack(0);
  Piece* second = f.stack(1);
  ASSERT_FALSE(f.spawn(2)->piece);

  f.dropOn(*first, at(f.spawn(2)));
  EXPECT_EQ(first->slot.get(), f.spawn(2));
  EXPECT_EQ(f.spawn(2)->piece.get(), first);
  EXPECT_FALSE(f.spawn(0)->piece) << "no stack is waiting, so the refill deals nothing";
  EXPECT_TRUE(colliderOn(first));
  expectAllAt(*first, at(f.spawn(2)));

  // Back onto its own spawn slot: accepted, the slot is freed and taken again.
  f.dropOn(*second, at(f.spawn(1)) + glm::vec3(0.2f, 0.0f, 0.1f));
  EXPECT_EQ(second->slot.get(), f.spawn(1));
  EXPECT_EQ(f.spawn(1)->piece.get(), second);
  expectAllAt(*second, at(f.spawn(1)));

  // And from the new spawn slot onto its cell.
  f.dropOn(*first, at(f.cell(0)));
  EXPECT_EQ(f.cell(0)->piece.get(), first);
  EXPECT_FALSE(f.spawn(2)->piece);
}

TEST(DropTest, APickUpWhileThePreviousStackFliesLandsThatStackFirst) {
  DragFixture f(MergeLevel());
  f.start();
  Piece* first = f.stack(0);
  Piece* second = f.stack(1);
  f.dragTo(*first, at(f.cell(0)));
  f.frames(2);
  ASSERT_TRUE(f.drag->TweenDeSelectedPiece.isActive());
  ASSERT_FALSE(f.cell(0)->piece);

  f.backend().play(engine::FingerScript().down(f.grip(*second)).hold(5).up());
  f.frame();
  EXPECT_EQ(f.drag->selectedPiece().get(), second);
  EXPECT_TRUE(f.drag->TweenDeSelectedPiece.isCompleted());
  EXPECT_EQ(f.cell(0)->piece.get(), first);
  EXPECT_EQ(first->slot.get(), f.cell(0));
  EXPECT_EQ(first->transform().position(), at(f.cell(0)));
  EXPECT_EQ(f.spawn(0)->piece.get(), f.stack(3)) << "the landing's refill ran inside the pick-up";
}

TEST(DropTest, PickingTheSameStackUpWhileItFliesCancelsItsLanding) {
  DragFixture f(MergeLevel());
  f.start();
  Piece* first = f.stack(0);
  Piece* trailing = first->ContainPiece[0].get();
  f.dragTo(*first, at(f.cell(0)));
  f.frames(3);
  f.backend().play(engine::FingerScript().down(f.grip(*first)).dragTo(f.screenOf({-3.0f, 0.0f, 0.0f}), 6).up());
  f.frame();
  // The trailing piece's flight, stopped, puts it where it was flying; from there it hangs 0.25 up
  // and takes its first trailing step, a tenth of the way to the held piece.
  const glm::vec3 snapped = at(f.cell(0)) + glm::vec3(0.0f, 0.25f, 0.0f);
  const glm::vec3 held = first->transform().position();
  EXPECT_NEAR(glm::distance(trailing->transform().position(), snapped + (held - snapped) * 0.1f), 0.0f, 1e-4f);
  f.frames(7);
  EXPECT_FALSE(f.cell(0)->piece) << "the cancelled flight never landed";
  f.frames(60);
  EXPECT_EQ(first->slot.get(), f.spawn(0)) << "held again with its previous slot, so it flies back there";
  EXPECT_EQ(f.spawn(0)->piece.get(), first);
  expectAllAt(*first, at(f.spawn(0)));
}

// The game lets one finger hold a stack at a time; this board's touch input does not, so two
// single-piece stacks can be let go over one empty spawn slot within one flight. The second landing
// finds the first stack, of another cell, on the slot: it flies back rather than merge the two.
TEST(DropTest, ALandingOnAnotherCellsStackFliesBackInsteadOfMerging) {
  engine::CaptureSink log;
  WrapperLevelData level;
  level.LevelData = {{1, 0}, {4, 1}};
  DragFixture f(level);
  f.start();
  Piece* first = f.stack(0);
  Piece* second = f.stack(1);
  ASSERT_FALSE(f.spawn(2)->piece);
  const glm::vec2 over = f.screenOf(at(f.spawn(2)) + glm::vec3(0.5f, 0.0f, 0.5f));
  f.backend().play(engine::FingerScript(0).down(f.grip(*first)).dragTo(over, 6).up());
  f.backend().play(engine::FingerScript(1).down(f.grip(*second)).dragTo(over, 9).up());
  f.frames(100);

  EXPECT_EQ(f.spawn(2)->piece.get(), first);
  EXPECT_EQ(first->slot.get(), f.spawn(2));
  EXPECT_TRUE(first->ContainPiece.empty()) << "the first stack took in another cell's piece";
  EXPECT_TRUE(second->ContainPiece.empty());
  EXPECT_EQ(second->slot.get(), f.spawn(1));
  EXPECT_EQ(f.spawn(1)->piece.get(), second);
  expectAllAt(*second, at(f.spawn(1)));
  EXPECT_TRUE(colliderOn(first) && colliderOn(second)) << "both can be picked up again";
  EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

// On a board whose touch input lets two fingers hold stacks at once, the second pick-up takes over
// the trailing; each stack's own pieces still go where their stack is let go, whichever finger
// lets go first: none is left hanging where its stack was taken, none goes with the other stack.
TEST(DropTest, AStackTakenWhileAnotherIsHeldLeavesEachStacksPiecesWithTheirStack) {
  struct Case {
    const char* name;
    int secondHeldFrames;  // finger 1 presses B two frames after finger 0 took A
  };
  // Finger 0 lets go over A's cell 12 frames after its press: B is let go after it, or before.
  const Case cases[] = {{"B let go after A", 20}, {"B let go before A", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::CaptureSink log;
    WrapperLevelData level;
    level.LevelData = {{1, 2, 3, 0}, {4, 5, 1}};
    DragFixture f(level);
    f.start();
    Piece* a = f.stack(0);
    Piece* b = f.stack(1);
    ASSERT_TRUE(a && b);
    const glm::vec2 overCell = f.screenOf(at(f.cell(0)) + glm::vec3(0.5f));
    f.backend().play(engine::FingerScript(0).down(f.grip(*a)).dragTo(overCell, 10).up());
    f.backend().play(engine::FingerScript(1).hold(2).down(f.grip(*b)).hold(c.secondHeldFrames).up());
    f.frames(120);

    EXPECT_EQ(f.cell(0)->piece.get(), a);
    expectAllAt(*a, at(f.cell(0)));
    EXPECT_EQ(f.spawn(1)->piece.get(), b);
    expectAllAt(*b, at(f.spawn(1)));
    EXPECT_EQ(TypesOf(a->ContainPiece), (std::vector<int>{2, 3}));
    EXPECT_EQ(TypesOf(b->ContainPiece), (std::vector<int>{5}));
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
  }
}

// The second hint comes at one landing only: while the tutorial is pending (Tutorial exactly 0), the
// level's second stack merges with a stack of its cell, and exactly one cell is complete.
TEST(DropTest, TheSecondHintShowsOnlyWhenTheSecondStackMergesWithOneCellComplete) {
  // Cell 1 stands with a type-2 parent, cell 2 with a type-7 one. Level A's second stack (type 5)
  // takes cell 1's stack in; level B's (type 4) is taken in by cell 2's; level C's lands on the empty
  // cell 4.
  const auto levelWithSecond = [](std::vector<int> second) {
    WrapperLevelData level;
    level.FullSlots = {{2, 3, 1}, {7, 8, 2}};
    level.LevelData = {{1, 2, 0}, std::move(second), {5, 6, 1}};
    return level;
  };
  const WrapperLevelData a = levelWithSecond({5, 6, 1}), b = levelWithSecond({4, 1, 2}), c = levelWithSecond({5, 6, 4});
  struct Case {
    const char* what;
    const WrapperLevelData* level;
    std::size_t dropped;
    int cell;
    int tutorial;
    int completed;
    bool shown;
  };
  const Case cases[] = {
      {"the second stack takes the standing one in", &a, 1, 1, 0, 1, true},
      {"the second stack is taken in by the standing one", &b, 1, 2, 0, 1, true},
      {"the tutorial is done", &a, 1, 1, 1, 1, false},
      {"the tutorial flag is stored as 2", &a, 1, 1, 2, 1, false},
      {"the tutorial flag is stored as -1", &a, 1, 1, -1, 1, false},
      {"no cell is complete", &a, 1, 1, 0, 0, false},
      {"two cells are complete", &a, 1, 1, 0, 2, false},
      {"the third stack merges", &b, 2, 1, 0, 1, false},
      {"the second stack lands on its empty cell", &c, 1, 4, 0, 1, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    DragFixture f(*k.level);  // the tutorial flag is 1 as the scene starts: no demonstration
    f.start();
    f.model->Tutorial(k.tutorial);
    f.board->_complatedPieceCount = k.completed;
    Piece* dropped = f.stack(k.dropped);
    f.dropOn(*dropped, at(f.cell(k.cell)));
    ASSERT_EQ(dropped->slot.get(), f.cell(k.cell)) << "it landed";
    EXPECT_EQ(f.hint2->activeSelf(), k.shown);
  }
}

// Both hints go at the next pick-up and when the level restarts.
TEST(DropTest, AShownHintGoesAtThePickUpAndOnARestart) {
  struct Case {
    bool second;  // which hint shows
    bool restart;
  };
  for (const Case& c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    SCOPED_TRACE(std::string(c.second ? "second" : "first") + " hint, " + (c.restart ? "restart" : "pick-up"));
    DragFixture f(MergeLevel());
    f.start();
    engine::SceneObject* shown = c.second ? f.hint2 : f.hint;
    shown->setActive(true);
    if (c.restart) {
      f.drag->Receive(EventRestartLevel());
    } else {
      f.backend().play(engine::FingerScript().down(f.grip(*f.stack(0))).hold(3).up());
      f.frame();
      ASSERT_TRUE(f.drag->isTouching());
    }
    EXPECT_FALSE(shown->activeSelf());
  }
}

TEST(DropTest, TrailingPiecesCloseTenPercentPerFrameBehindTheHistory) {
  WrapperLevelData level;
  level.LevelData = {{1, 2, 3, 0}};
  DragFixture f(level);
  f.start();
  Piece* held = f.stack(0);
  ASSERT_EQ(held->ContainPiece.size(), 2u);
  Piece* trail0 = held->ContainPiece[0].get();
  Piece* trail1 = held->ContainPiece[1].get();

  f.backend().play(engine::FingerScript().down(f.grip(*held)).hold(30).up());
  f.frame();
  ASSERT_TRUE(f.drag->isTouching());
  ASSERT_EQ(f.drag->BodyParts.size(), 2u);
  // Raised to 0.25 above its place at the pick-up, then the pick-up frame's first trailing step
  // towards the held piece, which stands on that place.
  EXPECT_NEAR(glm::distance(trail0->transform().position(), at(f.spawn(0)) + glm::vec3(0.0f, 0.25f * 0.9f, 0.0f)),
              0.0f, 1e-5f);

  // The held piece is moved by hand (the finger stays still), one known position per frame.
  std::vector<glm::vec3> path{held->transform().position()};
  for (int k = 1; k <= 12; ++k) {
    path.push_back(path.front() + glm::vec3(0.1f * static_cast<float>(k), 0.0f, 0.05f * static_cast<float>(k * k)));
    held->transform().setPosition(path.back());
    const glm::vec3 before0 = trail0->transform().position();
    const glm::vec3 before1 = trail1->transform().position();
    f.frame();
    ASSERT_EQ(f.drag->PositionsHistory.size(), static_cast<std::size_t>(k + 1));
    // The second trailing piece aims 7 frames back, or at the oldest entry while there are fewer.
    const glm::vec3 aim1 = path[static_cast<std::size_t>(std::max(k - 7, 0))];
    const glm::vec3 want0 = before0 + (path.back() - before0) * 0.1f;
    const glm::vec3 want1 = before1 + (aim1 - before1) * 0.1f;
    EXPECT_NEAR(glm::length(trail0->transform().position() - want0), 0.0f, 1e-5f) << "frame " << k;
    EXPECT_NEAR(glm::length(trail1->transform().position() - want1), 0.0f, 1e-5f) << "frame " << k;
  }

  // The next pick-up starts a history of its own.
  f.frames(60);
  ASSERT_FALSE(f.drag->isTouching());
  f.backend().play(engine::FingerScript().down(f.grip(*held)).hold(3).up());
  f.frame();
  EXPECT_EQ(f.drag->PositionsHistory.size(), 1u);
  EXPECT_EQ(f.drag->BodyParts.size(), 2u);
}

TEST(DropTest, ADestroyedHeldPieceStopsTheTrailingWithAnError) {
  DragFixture f(MergeLevel());
  f.start();
  Piece* first = f.stack(0);
  f.backend().play(engine::FingerScript().down(f.grip(*first)).hold(10).up());
  f.frame();
  ASSERT_TRUE(f.drag->isTouching());
  engine::CaptureSink log;
  first->sceneObject().destroy();
  f.frames(3);
  EXPECT_FALSE(f.drag->isTouching());
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("held piece was destroyed"), std::string::npos);
}

}  // namespace
