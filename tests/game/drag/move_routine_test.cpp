// The movement routine (lift, lowering, bounce wave and completion test), the holder tweens' haptic
// pulses, and the level-end wave, timed frame by frame at 60 frames per second.

#include <gtest/gtest.h>

#include <map>

#include "engine/haptics/haptics_device.h"
#include "engine/routine/routine_runner.h"
#include "engine/tween/tween_runner.h"
#include "tests/game/drag/drag_fixture.h"
#include "tests/support/ease_curves.h"

namespace {

using namespace drag_testing;
namespace curves = testing_support::curves;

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
  f.frame();  // the pick-up: the lift tweens are made in this frame and run from the next
  HolderWatch up(stack);
  up.run(f, 12);
  // 0.2 s in: holder i has eased 0.2 - 0.08 i of its 0.4 s along OutBack, past the top for the parent.
  for (std::size_t i = 0; i < stack.size(); ++i) {
    const double t = (0.2 - 0.08 * static_cast<double>(i)) / 0.4;
    EXPECT_NEAR(HolderHeight(*stack[i]), 0.8 * curves::outBack(t), 1e-4) << i;
  }
  up.run(f, 28);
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
  down.run(f, 24);
  // 0.2 s after the landing: the middle piece, lowered first, overshoots below rest; the parent, 0.08 s
  // behind it, is still above.
  EXPECT_NEAR(HolderHeight(*stack[1]), 0.8 * (1.0 - curves::outBack(0.2 / 0.4)), 1e-4);
  EXPECT_NEAR(HolderHeight(*stack[0]), 0.8 * (1.0 - curves::outBack(0.12 / 0.4)), 1e-4);
  EXPECT_EQ(HolderHeight(*stack[2]), 0.0f);
  down.run(f, 36);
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

// Holders within 0.2 of where a movement takes them are set there at once; the others are tweened.
TEST(MoveRoutineTest, HoldersWithinTwoTenthsOfTheirGoalAreSetAtOnceAndTheOthersTweened) {
  struct Case {
    MovementType movement;
    float from;
    std::size_t tweens;  // made by the routine for the stack of three
    float atOnce;        // the holders' height right after the routine's first step
  };
  const Case cases[] = {
      {MovementType::Up, 0.15f, 3, 0.15f},   // 0.15 above rest: far from the lifted 0.8
      {MovementType::Up, 0.25f, 0, 0.8f},    // 0.2 or more above rest counts as lifted
      {MovementType::Down, 0.15f, 0, 0.0f},  // close to rest
      {MovementType::Down, 0.25f, 3, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.movement == MovementType::Up ? "up from " : "down from ") + std::to_string(c.from));
    WrapperLevelData level;
    level.LevelData = {{1, 2, 3, 0}};
    DragFixture f(level);
    f.start();
    Piece* piece = f.stack(0);
    ASSERT_EQ(f.engine().tweens().activeCount(), 0u);
    for (Piece* p : StackOf(*piece)) p->_piecesParent->transform().setLocalPosition({0.0f, c.from, 0.0f});
    f.drag->startRoutine(f.drag->MoveRoutine(piece, c.movement, false));
    EXPECT_EQ(f.engine().tweens().activeCount(), c.tweens);
    for (Piece* p : StackOf(*piece)) EXPECT_FLOAT_EQ(HolderHeight(*p), c.atOnce);
  }
}

// Two stacks of nine: one standing on its own cell, one dealt to a spawn slot.
WrapperLevelData NineLevel() {
  WrapperLevelData level;
  level.FullSlots = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 0}};
  level.LevelData = {{9, 8, 7, 6, 5, 4, 3, 2, 1, 1}};
  return level;
}

// Where holder j of a bouncing stack stands t seconds after the wave started: it rises 1.2 in 0.16 s
// from 0.08 s x (j + 1), linearly, and falls back as linearly from the moment it is up.
double WaveHeight(std::size_t j, double t) {
  const double rise = 0.08 * static_cast<double>(j + 1);
  if (t <= rise) return 0.0;
  if (t < rise + 0.16) return 1.2 * (t - rise) / 0.16;
  return 1.2 * (1.0 - std::min(1.0, (t - rise - 0.16) / 0.16));
}

TEST(MoveRoutineTest, TheBounceWaveTimesItsPiecesAndCompletesANineStackOnItsCellOnce) {
  struct Case {
    const char* what;
    bool onBoard;
    bool tenPieces;  // the board's stack has taken in a tenth piece
    int haptic;
    bool completes;
    int pulses;
    int planeFrame;  // the frame of the wave in which the neon plane appears: 0.08 s x the pieces
  };
  const Case cases[] = {
      {"on its own board slot", true, false, 1, true, 18, 44},
      {"on a spawn slot", false, false, 1, false, 18, 44},
      {"with haptics off", true, false, 0, true, 0, 44},
      {"with haptics stored as 2, which is not on", true, false, 2, true, 0, 44},
      {"of ten pieces on its own board slot", true, true, 1, false, 20, 48},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Options options;
    options.haptic = c.haptic;
    WrapperLevelData level = NineLevel();
    level.LevelData.push_back({5, 0});  // one more piece of the first cell, dealt to the second spawn slot
    DragFixture f(level, options);
    f.start();
    Piece* piece = c.onBoard ? f.cell(0)->piece.get() : f.spawn(0)->piece.get();
    ASSERT_NE(piece, nullptr);
    if (c.tenPieces) piece->AddPiece(f.stack(1));  // as a merge of the two would
    const std::vector<Piece*> stack = StackOf(*piece);
    ASSERT_EQ(stack.size(), c.tenPieces ? 10u : 9u);
    f.backend().haptics().clear();
    f.model->Sound(1);
    for (Piece* p : stack) p->isUp = true;
    const int completedBefore = f.board->_complatedPieceCount;

    const double t0 = f.time();
    f.drag->startRoutine(f.drag->MoveRoutine(piece, MovementType::Shake, false));
    for (Piece* p : stack) EXPECT_FALSE(p->isUp);
    EXPECT_EQ(piece->IsComplated, c.completes);
    ASSERT_EQ(f.spy->shakeTimes.size(), c.completes ? 1u : 0u);
    if (c.completes) {
      EXPECT_NEAR(f.spy->shakeTimes[0], 1.62f, 1e-5f);
    }
    EXPECT_EQ(f.board->_complatedPieceCount, completedBefore + (c.completes ? 1 : 0));

    HolderWatch wave(stack);
    int planeAt = -1;
    for (int k = 1; k <= 110; ++k) {  // the plane grows 0.1 s a piece once it shows
      f.frame();
      wave.sample(f.time());
      if (planeAt < 0 && f.engine().scene().find("NeonPlane")) planeAt = k;
      if (k == 12 || k == 18) {
        // 0.2 s and 0.3 s in: the first pieces rise, or fall back, the rest wait.
        for (std::size_t j = 0; j < 4; ++j)
          EXPECT_NEAR(HolderHeight(*stack[j]), WaveHeight(j, k / 60.0), 1e-4) << "piece " << j << ", frame " << k;
      }
      if (k == 60) {
        // A second in: the last piece falls back from the moment it is up, like the others.
        const std::size_t last = stack.size() - 1;
        EXPECT_NEAR(HolderHeight(*stack[last]), WaveHeight(last, 1.0), 1e-4) << "the last piece";
      }
    }
    // Piece j starts to rise 0.08 s x (j + 1) after the start, reaches 1.2 and comes back to rest.
    for (std::size_t j = 0; j < stack.size(); ++j) {
      EXPECT_NEAR(wave.started[j] - t0, 0.08 * static_cast<double>(j + 1), kSlack + kFrame) << j;
      EXPECT_GT(wave.top[j], 1.0f) << j;
      EXPECT_NEAR(HolderHeight(*stack[j]), 0.0f, 1e-4f) << j;
    }
    // The neon plane starts when the last piece begins to rise, and ends with the effect of a
    // completed cell or of a plain landing, and the second pop.
    EXPECT_EQ(planeAt, c.planeFrame);
    EXPECT_EQ(*f.effects, std::vector<std::string>{c.completes ? "ParticlesEnd" : "Particles"});
    const auto plays = f.backend().audio().oneShots();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, "Pop2");
    EXPECT_EQ(pulses(f), c.pulses);

    // A second bounce never reports the stack again.
    f.drag->startRoutine(f.drag->MoveRoutine(piece, MovementType::Shake, false));
    EXPECT_EQ(f.spy->shakeTimes.size(), c.completes ? 1u : 0u);
  }
}

// A pick-up in the middle of a bounce stops the whole wave and the neon plane still waiting to start:
// the stack is held up for as long as the finger stays, and no plane ever shows.
TEST(MoveRoutineTest, APickUpDuringTheBounceStopsItsHolderTweensAndItsPendingNeonPlane) {
  DragFixture f(NineLevel());
  f.start();
  Piece* piece = f.spawn(0)->piece.get();
  ASSERT_NE(piece, nullptr);
  f.drag->startRoutine(f.drag->MoveRoutine(piece, MovementType::Shake, false));
  f.frames(20);  // a third of a second: every piece but the first two is still to rise or fall
  ASSERT_EQ(f.engine().tweens().activeCount(), 17u) << "16 holder tweens and the plane's delayed call";
  f.backend().haptics().clear();

  f.backend().play(engine::FingerScript().down(f.grip(*piece)).hold(90));
  f.frame();
  EXPECT_EQ(pulses(f), 16) << "each stopped holder tween pulses once";
  for (int k = 0; k < 80; ++k) {
    f.frame();
    ASSERT_EQ(f.engine().scene().find("NeonPlane"), nullptr) << "frame " << k;
  }
  for (Piece* p : StackOf(*piece)) EXPECT_NEAR(HolderHeight(*p), 0.8f, 1e-4f) << "held up, not bounced down";
  EXPECT_TRUE(f.drag->isTouching());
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
  wave.run(f, 53);
  // The largest piece rises from 0.85 s, 1.2 in 0.16 s, linearly.
  EXPECT_NEAR(HolderHeight(*byType[5]), 1.2 * (53.0 / 60.0 - 0.85) / 0.16, 1e-4);
  wave.run(f, 7);
  // From 0.9 s, as the next one starts to rise, it falls back from where it had got to (0.375); the
  // fall, made later, has the last word.
  EXPECT_NEAR(HolderHeight(*byType[5]), 0.375 * (1.0 - 0.1 / 0.16), 1e-4);
  wave.run(f, 30);
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_NEAR(wave.started[i] - t0, 0.8 + 0.05 * static_cast<double>(i + 1), kSlack + kFrame) << i;
}

// A piece template without a model holder is met by every piece of every lift, lowering and bounce:
// the first is told, the rest only counted, and the stacks still go where they are dropped.
TEST(MoveRoutineTest, APieceTemplateWithoutAHolderIsToldOnceForEveryMoveOfEveryPiece) {
  DragFixture f(NineLevel());
  f.start();
  Piece* stack = f.stack(0);
  ASSERT_NE(stack, nullptr);
  for (const auto& piece : f.board->_pieces) piece->_piecesParent = nullptr;
  engine::CaptureSink log;
  // Lifted, lowered and bounced on its cell, nine pieces each time.
  f.dropOn(*stack, f.cell(1)->transform().position());
  EXPECT_EQ(f.cell(1)->piece.get(), stack);
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("no _piecesParent holder"), std::string::npos) << log.errors()[0];
}

}  // namespace
