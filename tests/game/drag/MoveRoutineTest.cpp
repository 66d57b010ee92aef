// The movement routine (lift, lowering, bounce wave and completion test), the holder tweens' haptic
// pulses, and the level-end wave, timed frame by frame at 60 frames per second.

#include <gtest/gtest.h>

#include <map>

#include "engine/haptics/haptics_device.h"
#include "engine/routine/routine_runner.h"
#include "engine/tween/tween_runner.h"
#include "tests/game/drag/DragFixture.h"

namespace {

using namespace drag_testing;

constexpr double kFrame = 1.0 / 60.0;
constexpr double kSlack = 1.5 * kFrame;  // a tween starts the frame after it is made

// Records, for each piece, the time at which its holder first left the height it had, and the
// highest height it reached.
struct HolderWatch {
  explicit HolderWatch(std::vector<Piece*> watched) : pieces(std::move(watched)) {
    for (Piece* p : pieces) rest.push_back(HolderHeight(*p));
    started.assign(pieces.size(), -1.0);
    top.assign(pieces.size(), -1e9f);
  }
  void sample(double now) {
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      const float y = HolderHeight(*pieces[i]);
      if (started[i] < 0.0 && std::abs(y - rest[i]) > 1e-5f) started[i] = now;
      top[i] = std::max(top[i], y);
    }
  }
  void run(DragFixture& f, int frames) {
    for (int k = 0; k < frames; ++k) {
      f.frame();
      sample(f.time());
    }
  }
  std::vector<Piece*> pieces;
  std::vector<float> rest;
  std::vector<double> started;
  std::vector<float> top;
};

int pulses(DragFixture& f) { return f.backend().haptics().count(engine::HapticPreset::Success); }

TEST(MoveRoutineTest, UpLiftsTheStackParentFirstAndDownLowersItLastPieceFirst) {
  WrapperLevelData level;
  level.LevelData = {{1, 2, 3, 0}};
  DragFixture f(level);
  f.start();
  Piece* held = f.stack(0);
  const std::vector<Piece*> stack = StackOf(*held);
  f.backend().haptics().clear();

  f.backend().play(engine::FingerScript().down(f.grip(*held)).hold(40).up());
  f.frame();
  HolderWatch up(stack);
  up.run(f, 40);
  // Each tweened holder starts 0.08 s after the previous one and ends 0.8 up.
  for (std::size_t i = 0; i < stack.size(); ++i) {
    EXPECT_NEAR(up.started[i] - up.started[0], 0.08 * static_cast<double>(i), kSlack) << i;
    EXPECT_NEAR(HolderHeight(*stack[i]), 0.8f, 1e-4f) << i;
  }
  EXPECT_TRUE(held->_dragTranslateAlong->isMoving);
  EXPECT_EQ(pulses(f), 3) << "one pulse per holder tween";

  // The last contained piece is already near rest: it is set there at once and takes no turn.
  stack[2]->_piecesParent->transform().setLocalPosition({0.0f, 0.15f, 0.0f});
  f.frames(1);  // the release: the stack flies back to its spawn slot for 0.2 s, then comes down
  HolderWatch down(stack);
  down.run(f, 60);
  EXPECT_NEAR(down.started[2] - down.started[1], 0.0, kSlack) << "set at once, in the landing frame";
  EXPECT_NEAR(down.started[0] - down.started[1], 0.08, kSlack);
  for (Piece* p : stack) EXPECT_NEAR(HolderHeight(*p), 0.0f, 1e-4f);
  EXPECT_FALSE(held->_dragTranslateAlong->isMoving);
  EXPECT_EQ(pulses(f), 5) << "two lowering tweens";
}

TEST(MoveRoutineTest, APickUpOfLiftedHoldersSetsThemAtOnceWithoutPulses) {
  WrapperLevelData level;
  level.LevelData = {{1, 2, 3, 0}};
  DragFixture f(level);
  f.start();
  Piece* held = f.stack(0);
  f.backend().play(engine::FingerScript().down(f.grip(*held)).hold(40).up());
  f.frames(45);  // lifted, released, flying back
  ASSERT_TRUE(f.drag->TweenDeSelectedPiece.isActive());
  f.backend().haptics().clear();
  f.backend().play(engine::FingerScript().down(f.grip(*held)).hold(40));
  f.frames(40);
  for (Piece* p : StackOf(*held)) EXPECT_FLOAT_EQ(HolderHeight(*p), 0.8f);
  EXPECT_EQ(pulses(f), 0);
}

// Two stacks of nine: one standing on its own cell, one dealt to a spawn slot.
WrapperLevelData NineLevel() {
  WrapperLevelData level;
  level.FullSlots = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 0}};
  level.LevelData = {{9, 8, 7, 6, 5, 4, 3, 2, 1, 1}};
  return level;
}

TEST(MoveRoutineTest, TheBounceWaveTimesItsPiecesAndCompletesANineStackOnItsCellOnce) {
  struct Case {
    const char* what;
    bool onBoard;
    int haptic;
    bool completes;
    int pulses;
  };
  const Case cases[] = {
      {"on its own board slot", true, 1, true, 18},
      {"on a spawn slot", false, 1, false, 18},
      {"with haptics off", true, 0, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Options options;
    options.haptic = c.haptic;
    DragFixture f(NineLevel(), options);
    f.start();
    Piece* piece = c.onBoard ? f.cell(0)->piece.get() : f.spawn(0)->piece.get();
    ASSERT_NE(piece, nullptr);
    const std::vector<Piece*> stack = StackOf(*piece);
    ASSERT_EQ(stack.size(), 9u);
    f.backend().haptics().clear();
    const int completedBefore = f.board->_complatedPieceCount;

    const double t0 = f.time();
    f.drag->startRoutine(f.drag->MoveRoutine(piece, MovementType::Shake, false));
    EXPECT_EQ(piece->IsComplated, c.completes);
    ASSERT_EQ(f.spy->shakeTimes.size(), c.completes ? 1u : 0u);
    if (c.completes) {
      EXPECT_NEAR(f.spy->shakeTimes[0], 1.62f, 1e-5f);
    }
    EXPECT_EQ(f.board->_complatedPieceCount, completedBefore + (c.completes ? 1 : 0));

    HolderWatch wave(stack);
    double planeAt = -1.0;
    for (int k = 0; k < 90; ++k) {
      f.frame();
      wave.sample(f.time());
      if (planeAt < 0.0 && f.engine().scene().find("NeonPlane")) planeAt = f.time();
    }
    // Piece j starts to rise 0.08 s x (j + 1) after the start, reaches 1.2 and comes back to rest.
    for (std::size_t j = 0; j < stack.size(); ++j) {
      EXPECT_NEAR(wave.started[j] - t0, 0.08 * static_cast<double>(j + 1), kSlack + kFrame) << j;
      EXPECT_GT(wave.top[j], 1.0f) << j;
      EXPECT_NEAR(HolderHeight(*stack[j]), 0.0f, 1e-4f) << j;
    }
    // The neon plane starts when the last piece begins to rise.
    EXPECT_NEAR(planeAt - t0, 0.72, kSlack + kFrame);
    EXPECT_EQ(pulses(f), c.pulses);

    // A second bounce never reports the stack again.
    f.drag->startRoutine(f.drag->MoveRoutine(piece, MovementType::Shake, false));
    EXPECT_EQ(f.spy->shakeTimes.size(), c.completes ? 1u : 0u);
  }
}

TEST(MoveRoutineTest, TheRoutineEndsAFrameLaterAndTweenmoveIgnoresADestroyedPiece) {
  DragFixture f(NineLevel());
  f.start();
  Piece* piece = f.cell(0)->piece.get();
  auto handle = f.drag->startRoutine(f.drag->MoveRoutine(piece, MovementType::None, false));
  EXPECT_TRUE(f.engine().routines().isRunning(handle));
  f.frames(2);
  EXPECT_FALSE(f.engine().routines().isRunning(handle));

  // Taken before the destruction: a reference made from the freed pointer afterwards would read freed memory.
  const engine::Ref<Piece> gone(piece);
  piece->sceneObject().destroy();
  f.frame();
  ASSERT_FALSE(gone.exists());
  f.drag->Tweenmove(gone, {0.0f, 1.0f, 0.0f}, 0.1f, engine::Ease::Linear, 0.0f);
  EXPECT_EQ(f.engine().tweens().activeCount(), 0u);
}

TEST(MoveRoutineTest, TheEndWaveRunsDiagonallyLargestPieceFirst) {
  WrapperLevelData level;
  for (int cell = 0; cell < 9; ++cell) level.FullSlots.push_back({3, 5, cell});
  level.LevelData = {{1, 2, 0}};
  DragFixture f(level);
  f.start();
  std::vector<Piece*> watched;
  for (int cell = 0; cell < 9; ++cell) {
    Piece* parent = f.cell(cell)->piece.get();
    ASSERT_NE(parent, nullptr);
    watched.push_back(parent->ContainPiece[0].get());  // type 5: rises first
    watched.push_back(parent);                         // type 3
  }
  HolderWatch wave(watched);
  const double t0 = f.time();
  f.drag->EndAnim();
  wave.run(f, 90);
  // Diagonals from interior row 2, column 2 (0 s) to row 0, column 0 (0.8 s).
  for (int cell = 0; cell < 9; ++cell) {
    const int r = cell / 3, c = cell % 3;
    const double start = 0.2 * (4 - r - c);
    SCOPED_TRACE(cell);
    EXPECT_NEAR(wave.started[2 * cell] - t0, start + 0.05, kSlack + kFrame);
    EXPECT_NEAR(wave.started[2 * cell + 1] - wave.started[2 * cell], 0.05, kSlack);
  }
}

TEST(MoveRoutineTest, TheEndWaveOfAOneCellBoardBouncesThatStackAfterEightTenths) {
  WrapperLevelData level;
  level.FullSlots = {{3, 1, 5, 2, 0}};
  level.LevelData = {{4, 6, 0}};
  Options options;
  options.interiorColumns = 1;
  options.interiorRows = 1;
  DragFixture f(level, options);
  f.start();
  Piece* parent = f.cell(0)->piece.get();
  ASSERT_NE(parent, nullptr);
  std::map<int, Piece*> byType;
  for (Piece* p : StackOf(*parent)) byType[static_cast<int>(p->segmentType)] = p;
  HolderWatch wave({byType[5], byType[3], byType[2], byType[1]});
  const double t0 = f.time();
  f.drag->EndAnim();
  wave.run(f, 90);
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_NEAR(wave.started[i] - t0, 0.8 + 0.05 * static_cast<double>(i + 1), kSlack + kFrame) << i;
}

}  // namespace
