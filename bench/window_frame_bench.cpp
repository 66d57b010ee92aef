// Whole frames of the real game drawn in a window: SDL's offscreen driver, which on a machine without
// a GPU draws with Mesa's software rasteriser (as the browser tests do). The game starts as the app
// starts it, on level 0 (a first game) or level 15 (the largest board, a returning player); frames 1
// to 10 settle it (pictures uploaded, stacks dealt and grown), frames 11 to 61 are timed, and the GPU
// is waited for at both ends so that every frame's drawing counts. Reported per frame: wall time,
// and CPU time of every thread of the process (the software rasteriser draws on threads of its own).
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/game_bench_support.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/key_value_store.h"
#include "scenes/scenes.h"
#include "tests/support/test_window.h"

namespace {

constexpr int kSettleFrames = 10;
constexpr int kTimedFrames = 51;  // frames 11 to 61

double processCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Arguments: level, window width (the height is 16/9 of it), samples per pixel (-1: the device's choice).
void BM_WindowFrames(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const int width = static_cast<int>(state.range(1));
  const int samples = static_cast<int>(state.range(2));
  game_bench::QuietLog log;
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  engine::SdlBackendOptions options = testing_support::testWindow({width, width * 16 / 9});
  options.msaaSamples = samples;
  std::string why;
  std::unique_ptr<engine::SdlBackend> window = engine::SdlBackend::create(options, &why);
  if (!window) {
    state.SkipWithError(("no window can be opened: " + why).c_str());
    return;
  }
  engine::Engine engine(*window, engine::EngineOptions{game_bench::kDataDir, {}, true, true});
  engine.store().setInt("Level", level);
  engine.store().setInt("Tutorial", level > 0 ? 1 : 0);
  scenes::registerScenes(engine.scenes());
  engine.scenes().load(scenes::kLaunchScene);
  engine.scenes().applyPendingLoad();

  double wall = 0.0, cpu = 0.0;
  for (auto _ : state) {
    engine.run(kSettleFrames);
    window->finishDrawing();
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = processCpuSeconds();
    engine.run(kTimedFrames);
    window->finishDrawing();
    cpu = processCpuSeconds() - cpuStart;
    wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(wall / kTimedFrames);
  }
  state.counters["wall_ms"] = wall * 1000.0 / kTimedFrames;
  state.counters["cpu_ms"] = cpu * 1000.0 / kTimedFrames;
  state.counters["samples"] = window->renderStats().samples;
  state.counters["draw_calls"] = window->renderStats().drawCalls;
  state.counters["triangles"] = static_cast<double>(window->renderStats().triangles);
  state.counters["instances"] = static_cast<double>(window->renderStats().instances);
  game_bench::reportProblems(state, log);
}

}  // namespace

// Each run is a fresh window and game; one pass of 51 frames is the measurement.
BENCHMARK(BM_WindowFrames)
    ->ArgNames({"level", "width", "samples"})
    ->ArgsProduct({{0, 15}, {540, 1080}, {0, 4}})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
