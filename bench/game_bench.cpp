// The real game on the headless backend: building each board size of data/, one frame idle and one
// frame of a drag on the largest board, and how fast the scripted player gets through levels.
#include <chrono>
#include <cmath>
#include <optional>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/game_bench_support.h"
#include "engine/backend/backend.h"
#include "game/board/LevelLoading.h"
#include "game/board/Piece.h"
#include "game/drag/DragManager.h"
#include "game/flow/GameEvents.h"
#include "game/model/WrapperLevelData.h"
#include "scenes/play/autoplay.h"

namespace {

using Clock = std::chrono::steady_clock;
using game_bench::BoardLevel;
using game_bench::GameScene;
using game_bench::QuietLog;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// False, with the benchmark skipped, when the scene did not build the board of the expected size.
bool boardReady(benchmark::State& state, GameScene& game, const BoardLevel& expected) {
  const std::string problem = game.sizeProblem(expected);
  if (!problem.empty()) state.SkipWithError(problem.c_str());
  return problem.empty();
}

// CreateLevel alone, from a record already read and validated: every board slot, border and filler
// cube, spawn slot and piece of the level, the camera placement and the first deal. Between two
// builds the level is cleared and a frame runs, so its objects are gone before the next build.
void BM_BoardBuild(benchmark::State& state, BoardLevel size) {
  QuietLog log;
  GameScene game(size.level);
  if (!boardReady(state, game, size)) return;
  tq::vorn::game::DragLevelManager& board = *game.board();
  const std::optional<tq::vorn::game::WrapperLevelData> record = tq::vorn::game::LoadLevelData(board, size.level).record;
  if (!record) {
    state.SkipWithError("the level record does not load");
    return;
  }
  std::size_t objects = 0;
  for (auto _ : state) {
    board.ClearLevel();
    game.t().frame();
    const std::size_t before = game.engine().scene().objectCount();
    const Clock::time_point start = Clock::now();
    board.CreateLevel(*record);
    state.SetIterationTime(secondsSince(start));
    objects = game.engine().scene().objectCount() - before;
  }
  state.counters["objects"] = static_cast<double>(objects);
  state.counters["pieces"] = static_cast<double>(board._pieces.size());
  game_bench::reportProblems(state, log);
}

// The restart button's whole path on the largest board: the event to the board, which clears the
// level, reads and validates its file again and builds it. The frame that removes the old objects
// runs between restarts, unmeasured.
void BM_BoardRestartLargest(benchmark::State& state) {
  QuietLog log;
  GameScene game(game_bench::kLargestBoard.level);
  if (!boardReady(state, game, game_bench::kLargestBoard)) return;
  tq::vorn::game::DragLevelManager& board = *game.board();
  const tq::vorn::game::EventRestartLevel restart;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    board.Receive(restart);
    state.SetIterationTime(secondsSince(start));
    game.t().frame();
  }
  game_bench::reportProblems(state, log);
}

// One whole Engine::runFrame on the largest board with nothing touched: the stacks dealt and grown,
// every tween of the level's start done.
void BM_FrameIdleLargest(benchmark::State& state) {
  QuietLog log;
  GameScene game(game_bench::kLargestBoard.level);
  if (!boardReady(state, game, game_bench::kLargestBoard)) return;
  for (auto _ : state) game.engine().runFrame();
  state.counters["objects"] = static_cast<double>(game.engine().scene().objectCount());
  game_bench::reportProblems(state, log);
}

// One whole Engine::runFrame on the largest board while a finger holds the first dealt stack and
// moves every frame: it sweeps back and forth between the spawn slot and the stack's own cell over
// the board, so the lifted stack follows it and the board is searched for a drop every frame.
void BM_FrameDragLargest(benchmark::State& state) {
  QuietLog log;
  GameScene game(game_bench::kLargestBoard.level);
  if (!boardReady(state, game, game_bench::kLargestBoard)) return;
  tq::vorn::game::DragLevelManager& board = *game.board();
  tq::vorn::game::Slot* spawn = board._SpawnSlots.empty() ? nullptr : board._SpawnSlots.front().get();
  tq::vorn::game::Piece* piece = spawn ? spawn->piece.get() : nullptr;
  tq::vorn::game::Slot* own = nullptr;
  for (const auto& row : board._slots)
    for (const auto& slot : row)
      if (piece && slot && slot->SlotId == piece->SlotId) own = slot.get();
  auto* drag = game.engine().scene().findObjectOfType<tq::vorn::game::DragManager>();
  if (!piece || !own || !drag) {
    state.SkipWithError("no dealt stack to drag on the largest board");
    return;
  }
  constexpr int kFinger = 9;
  const glm::vec2 from = game.onScreen(*spawn);
  const glm::vec2 to = game.onScreen(*own);
  engine::Engine& engine = game.engine();
  engine.queuePointer(engine::PointerEvent{engine::PointerEvent::Type::Down, kFinger, from});
  engine.runFrame();
  // A full sweep there and back every two seconds of game time: a steady, unhurried drag.
  constexpr double kFramesPerSweep = 120.0;
  long long frame = 0;
  const auto fingerAt = [&](long long f) {
    const float t = static_cast<float>(0.5 - 0.5 * std::cos(2.0 * 3.14159265358979 * static_cast<double>(f) /
                                                               kFramesPerSweep));
    return from + (to - from) * t;
  };
  for (int i = 0; i < 10; ++i) {
    engine.queuePointer(engine::PointerEvent{engine::PointerEvent::Type::Move, kFinger, fingerAt(++frame)});
    engine.runFrame();
  }
  if (!drag->isTouching()) {
    state.SkipWithError("the finger did not pick the stack up");
    return;
  }
  for (auto _ : state) {
    engine.queuePointer(engine::PointerEvent{engine::PointerEvent::Type::Move, kFinger, fingerAt(++frame)});
    engine.runFrame();
  }
  if (!drag->isTouching()) state.SkipWithError("the stack was let go during the drag");
  game_bench::reportProblems(state, log);
}

// The scripted player through a few levels from a stored level on (the bot's and autoplay's own
// work included), one engine frame after another: frames per second of wall time. Building the
// scene before the first level is not measured.
void BM_AutoplayFps(benchmark::State& state) {
  const int firstLevel = static_cast<int>(state.range(0));
  const int levels = static_cast<int>(state.range(1));
  QuietLog log;
  long long frames = 0;
  double seconds = 0.0;
  int won = 0;
  for (auto _ : state) {
    GameScene game(firstLevel);
    const Clock::time_point start = Clock::now();
    const scenes::AutoplayResult result = scenes::runAutoplay(game.engine(), levels, 0, nullptr);
    const double elapsed = secondsSince(start);
    state.SetIterationTime(elapsed);
    frames += result.frames;
    seconds += elapsed;
    won += result.levelsWon;
    if (result.levelsWon < levels) {
      state.SkipWithError("the scripted player did not win every level");
      break;
    }
  }
  state.counters["fps"] = seconds > 0.0 ? static_cast<double>(frames) / seconds : 0.0;
  state.counters["frames_per_level"] = won > 0 ? static_cast<double>(frames) / won : 0.0;
  game_bench::reportProblems(state, log);
}

}  // namespace

BENCHMARK_CAPTURE(BM_BoardBuild, 3x4, game_bench::kBoardLevels[0])->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BoardBuild, 4x4, game_bench::kBoardLevels[1])->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BoardBuild, 4x5, game_bench::kBoardLevels[2])->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BoardBuild, 5x5, game_bench::kBoardLevels[3])->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BoardBuild, 5x6, game_bench::kBoardLevels[4])->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BoardBuild, 5x7, game_bench::kBoardLevels[5])->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BoardBuild, 6x7, game_bench::kBoardLevels[6])->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BoardBuild, 6x8, game_bench::kBoardLevels[7])->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BoardBuild, 7x8, game_bench::kBoardLevels[8])->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BoardBuild, 7x9, game_bench::kBoardLevels[9])->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoardRestartLargest)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameIdleLargest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameDragLargest)->Unit(benchmark::kMicrosecond);
// Levels 1 to 5 (the small boards) and 15 to 17 (the largest).
BENCHMARK(BM_AutoplayFps)->Args({1, 5})->Args({15, 3})->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
