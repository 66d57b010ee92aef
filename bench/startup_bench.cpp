// Startup on the headless backend, as the executable starts: from constructing the engine (in-memory
// store and analytics, so no disk but data/ is touched) through the launch scene handing over to
// the game scene, to the end of the first frame in which the game scene's board is built.
#include <chrono>
#include <memory>

#include <benchmark/benchmark.h>

#include "bench/game_bench_support.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/engine.h"
#include "engine/scene/scene_manager.h"
#include "scenes/scenes.h"

namespace {

using Clock = std::chrono::steady_clock;

// The frames startup may take before it counts as stuck.
constexpr int kMaxStartupFrames = 600;

void BM_StartupToFirstBoardFrame(benchmark::State& state) {
  game_bench::QuietLog log;
  int frames = 0;
  for (auto _ : state) {
    // Created before the clock starts and torn down after it stops: only startup is measured.
    auto backend = std::make_unique<engine::HeadlessBackend>();
    std::unique_ptr<engine::Engine> engine;
    frames = 0;
    bool built = false;
    const Clock::time_point start = Clock::now();
    engine = std::make_unique<engine::Engine>(*backend, engine::EngineOptions{game_bench::kDataDir, {}, true, true});
    scenes::registerScenes(engine->scenes());
    engine->scenes().load(scenes::kLaunchScene);
    engine->scenes().applyPendingLoad();
    while (!built && frames < kMaxStartupFrames) {
      engine->runFrame();
      ++frames;
      auto* board = engine->scene().findObjectOfType<tq::vorn::game::DragLevelManager>();
      built = board && !board->_pieces.empty();
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    if (!built) {
      state.SkipWithError("the game scene's board was never built");
      break;
    }
    engine.reset();
    backend.reset();
  }
  state.counters["frames"] = frames;
  game_bench::reportProblems(state, log);
}

}  // namespace

BENCHMARK(BM_StartupToFirstBoardFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
