// The tween runner's per-frame cost with many position tweens running at once.
#include <benchmark/benchmark.h>

#include "engine/backend/headless/headless_backend.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween_runner.h"
#include "engine/tween/tweens.h"

namespace {

void BM_TweenUpdatePositions(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  engine::HeadlessBackend backend;
  engine::Engine engine(backend, engine::EngineOptions{{}, {}, true});
  for (int i = 0; i < count; ++i) {
    engine::Transform& t = engine.scene().createObject("piece").transform();
    // Long enough never to finish while measured, so every update does the full work.
    engine::tween::moveTo(t, {static_cast<float>(i), 1.0f, 2.0f}, 1.0e9f);
  }
  engine.runFrame();  // the tweens take their start values
  engine::TweenRunner& runner = engine.tweens();
  for (auto _ : state) runner.update();
  const auto tweens = static_cast<double>(state.iterations()) * count;
  state.SetItemsProcessed(static_cast<std::int64_t>(tweens));
  state.counters["per_tween"] = benchmark::Counter(tweens, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweenUpdatePositions)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
