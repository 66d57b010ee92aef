// Reading and parsing the shipped data the way the board asks for it when it builds a level: the
// largest level file through GameModel::GetLevelData, and the camera file through GetCameraData for
// the largest board. Both read the file anew on every call.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/store/key_value_store.h"
#include "game/model/GameModel.h"

namespace {

namespace fs = std::filesystem;
using tq::vorn::game::GameModel;

const fs::path kDataPath = PICSTACK_DATA_DIR;

// GetLevelData logs a line per call; the benchmark drops them.
class DropSink final : public engine::LogSink {
 public:
  void write(const engine::LogEntry&) override {}
};

// The level whose file is the largest, by size on disk; -1 when there is none.
int largestLevel(std::uintmax_t& bytes) {
  int level = -1;
  bytes = 0;
  for (int n = 0; n <= 19; ++n) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(kDataPath / "LevelDatas" / GameModel::LevelFileName(n), ec);
    if (!ec && size > bytes) {
      bytes = size;
      level = n;
    }
  }
  return level;
}

void BM_GetLevelDataLargestFile(benchmark::State& state) {
  DropSink drop;
  engine::LogSink* previous = engine::log::setSink(&drop);
  auto store = engine::KeyValueStore::openInMemory();
  GameModel model(*store, kDataPath);
  std::uintmax_t bytes = 0;
  const int level = largestLevel(bytes);
  if (level < 0 || !model.GetLevelData(level)) {
    state.SkipWithError("no level file could be read from the data folder");
  } else {
    for (auto _ : state) {
      auto record = model.GetLevelData(level);
      benchmark::DoNotOptimize(record);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["level"] = level;
  }
  engine::log::setSink(previous);
}
BENCHMARK(BM_GetLevelDataLargestFile)->Unit(benchmark::kMicrosecond);

void BM_GetCameraDataLargestBoard(benchmark::State& state) {
  auto store = engine::KeyValueStore::openInMemory();
  GameModel model(*store, kDataPath);
  if (!model.GetCameraData(11, 9)) {
    state.SkipWithError("the camera file has no placement for the 9 x 11 board");
    return;
  }
  for (auto _ : state) {
    auto camera = model.GetCameraData(11, 9);
    benchmark::DoNotOptimize(camera);
  }
}
BENCHMARK(BM_GetCameraDataLargestBoard)->Unit(benchmark::kMicrosecond);

}  // namespace
