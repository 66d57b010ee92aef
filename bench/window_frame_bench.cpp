// Whole frames of the real game drawn in a window: SDL's offscreen driver, which on a machine without
// a GPU draws with Mesa's software rasteriser (as the browser tests do), or an X server's window when
// SDL_VIDEODRIVER=x11 says so. The game starts as the app starts it, on level 0 (a first game) or
// level 15 (the largest board, a returning player). Reported per frame: wall time, and CPU time of
// every thread of the process (the software rasteriser draws on threads of its own), the GPU waited
// for at both ends so that every frame's drawing counts.
//
// BM_WindowFrames: frames 11 to 61 from the start, each drawn whole (what the board costs to draw).
// BM_FrameRatios: in one run, the three frames a player's time is spent in, level 15 settled: a frame
// with a stack held and moved by a finger, a frame with nothing moving, and a frame drawn whole; and,
// when PICSTACK_PEER gives a program that draws the same board (its command line, with {frames} for
// the number of frames it draws and exits), that program's frame, timed the same way from outside.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/game_bench_support.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/key_value_store.h"
#include "scenes/scenes.h"
#include "tests/support/test_window.h"
#include "tests/support/test_window.h"

extern char** environ;

namespace {

constexpr int kSettleFrames = 10;
constexpr int kTimedFrames = 51;  // frames 11 to 61
// Level 15's stacks are dealt and grown, and its board at rest, after this many frames.
constexpr int kRestFrames = 60;

double processCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The game in a window of its own, started the app's way on a stored level.
struct WindowGame {
  std::unique_ptr<engine::SdlBackend> window;
  std::unique_ptr<engine::Engine> engine;
  std::string why;

  // `adjust` changes the window's options before it is made.
  template <class Adjust>
  WindowGame(int level, int width, Adjust&& adjust) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::SdlBackendOptions options = testing_support::testWindow({width, width * 16 / 9});
    // A window on an X server is shown, as a player's is: presenting it is part of the frame.
    options.hidden = std::string(std::getenv("SDL_VIDEODRIVER")) != "x11";
    adjust(options);
    window = engine::SdlBackend::create(options, &why);
    if (!window) return;
    engine = std::make_unique<engine::Engine>(*window, engine::EngineOptions{game_bench::kDataDir, {}, true, true});
    engine->store().setInt("Level", level);
    engine->store().setInt("Tutorial", level > 0 ? 1 : 0);
    scenes::registerScenes(engine->scenes());
    engine->scenes().load(scenes::kLaunchScene);
    engine->scenes().applyPendingLoad();
  }

  // CPU seconds (of every thread) and wall seconds that `frames` frames take, `before` running first
  // before each of them.
  template <class Before>
  std::pair<double, double> time(int frames, Before&& before) {
    window->finishDrawing();
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = processCpuSeconds();
    for (int i = 0; i < frames; ++i) {
      before(i);
      engine->runFrame();
    }
    window->finishDrawing();
    return {processCpuSeconds() - cpuStart, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()};
  }
  std::pair<double, double> time(int frames) {
    return time(frames, [](int) {});
  }
};

// Every frame drawn whole, at rest or not.
void drawnWhole(engine::SdlBackendOptions& options) {
  options.stillLayer = false;
  options.drawAtRest = true;
}
void asThePlayerHasIt(engine::SdlBackendOptions&) {}

// Arguments: level, window width (the height is 16/9 of it), samples per pixel (-1: the device's choice).
void BM_WindowFrames(benchmark::State& state) {
  game_bench::QuietLog log;
  const int samples = static_cast<int>(state.range(2));
  WindowGame game(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), [samples](engine::SdlBackendOptions& o) {
    drawnWhole(o);
    o.msaaSamples = samples;
  });
  if (!game.window) {
    state.SkipWithError(("no window can be opened: " + game.why).c_str());
    return;
  }
  double wall = 0.0, cpu = 0.0;
  for (auto _ : state) {
    game.engine->run(kSettleFrames);
    std::tie(cpu, wall) = game.time(kTimedFrames);
    state.SetIterationTime(wall / kTimedFrames);
  }
  state.counters["wall_ms"] = wall * 1000.0 / kTimedFrames;
  state.counters["cpu_ms"] = cpu * 1000.0 / kTimedFrames;
  const engine::RenderStats& stats = game.window->renderStats();
  state.counters["samples"] = stats.samples;
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["triangles"] = static_cast<double>(stats.triangles);
  state.counters["instances"] = static_cast<double>(stats.instances);
  game_bench::reportProblems(state, log);
}

// The point on screen over a world point, for a finger.
glm::vec2 screenOf(engine::Engine& engine, glm::vec3 world) {
  const engine::Camera* camera = engine.cameras().main();
  return camera ? glm::vec2(camera->worldToScreenPoint(world)) : glm::vec2(0.0f);
}

// CPU milliseconds a frame of the board with a stack held by a finger and moved every frame, from
// the stack on the first spawn slot over the board and back.
double movingFrameMs(WindowGame& game) {
  engine::Engine& engine = *game.engine;
  engine.run(kRestFrames);
  const auto* board = engine.scene().findObjectOfType<tq::vorn::game::DragLevelManager>();
  const tq::vorn::game::Slot* spawn = board && !board->_SpawnSlots.empty() ? board->_SpawnSlots.front().get() : nullptr;
  if (!spawn) return -1.0;
  const glm::vec2 from = screenOf(engine, spawn->CellCentre());
  const glm::vec2 middle(static_cast<float>(engine.screenSize().x) * 0.5f, static_cast<float>(engine.screenSize().y) * 0.5f);
  const auto at = [&](int frame) {
    // There and back along the line to the middle of the screen, a circle's wobble on the way.
    const float t = 0.5f - 0.5f * std::cos(static_cast<float>(frame) * 0.06f);
    const float a = static_cast<float>(frame) * 0.3f;
    return from + (middle - from) * t + glm::vec2(std::cos(a), std::sin(a)) * 40.0f;
  };
  engine.queuePointer({engine::PointerEvent::Type::Down, 0, at(0)});
  int frame = 1;
  // The stack has lifted by then.
  for (; frame < kSettleFrames + 20; ++frame) {
    engine.queuePointer({engine::PointerEvent::Type::Move, 0, at(frame)});
    engine.runFrame();
  }
  const double cpu = game.time(kTimedFrames, [&](int i) {
    engine.queuePointer({engine::PointerEvent::Type::Move, 0, at(frame + i)});
  }).first;
  return cpu * 1000.0 / kTimedFrames;
}

// CPU milliseconds a frame of the settled board takes, nothing moving.
double restingFrameMs(WindowGame& game) {
  game.engine->run(kRestFrames);
  return game.time(kTimedFrames).first * 1000.0 / kTimedFrames;
}

// CPU seconds of every thread of a child process running `command` with {frames} replaced; -1 when
// it does not run to a clean end. The command is split at spaces and run without a shell.
double childCpuSeconds(const std::string& command, int frames) {
  std::vector<std::string> words;
  std::istringstream in(command);
  for (std::string word; in >> word;) {
    const std::size_t at = word.find("{frames}");
    if (at != std::string::npos) word.replace(at, 8, std::to_string(frames));
    words.push_back(word);
  }
  if (words.empty()) return -1.0;
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  rusage before{}, after{};
  getrusage(RUSAGE_CHILDREN, &before);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1.0;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1.0;
  getrusage(RUSAGE_CHILDREN, &after);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  return seconds(after.ru_utime) + seconds(after.ru_stime) - seconds(before.ru_utime) - seconds(before.ru_stime);
}

// Argument: window width (the height is 16/9 of it).
void BM_FrameRatios(benchmark::State& state) {
  game_bench::QuietLog log;
  const int width = static_cast<int>(state.range(0));
  const char* peer = std::getenv("PICSTACK_PEER");
  double moving = 0.0, resting = 0.0, whole = 0.0, peerMs = -1.0;
  for (auto _ : state) {
    {
      WindowGame game(15, width, drawnWhole);
      if (!game.window) {
        state.SkipWithError(("no window can be opened: " + game.why).c_str());
        return;
      }
      whole = restingFrameMs(game);
    }
    {
      WindowGame game(15, width, asThePlayerHasIt);
      resting = restingFrameMs(game);
    }
    {
      WindowGame game(15, width, asThePlayerHasIt);
      moving = movingFrameMs(game);
    }
    if (peer && *peer) {
      // Its start costs the same in both runs; the frames between them are what is timed.
      const double few = childCpuSeconds(peer, kSettleFrames + 1), many = childCpuSeconds(peer, kSettleFrames + 1 + kTimedFrames);
      peerMs = few >= 0.0 && many >= 0.0 ? (many - few) * 1000.0 / kTimedFrames : -1.0;
    }
    state.SetIterationTime(moving / 1000.0);
  }
  state.counters["moving_ms"] = moving;
  state.counters["resting_ms"] = resting;
  state.counters["whole_ms"] = whole;
  state.counters["resting_per_whole"] = whole > 0.0 ? resting / whole : 0.0;
  state.counters["moving_per_whole"] = whole > 0.0 ? moving / whole : 0.0;
  if (peer && *peer) {
    if (peerMs <= 0.0) state.SkipWithError("the program PICSTACK_PEER names did not run to its end");
    state.counters["peer_ms"] = peerMs;
    state.counters["moving_per_peer"] = peerMs > 0.0 ? moving / peerMs : 0.0;
  }
  if (moving < 0.0) state.SkipWithError("level 15 has no stack on its first spawn slot to hold");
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
BENCHMARK(BM_FrameRatios)->ArgName("width")->Arg(540)->Arg(1080)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
