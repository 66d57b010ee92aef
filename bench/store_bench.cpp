// One set of the file-backed key-value store: committed to disk before it returns, as every
// change of the player's progress or settings is.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include "engine/store/key_value_store.h"

namespace {

namespace fs = std::filesystem;

void BM_KeyValueStoreSetOnFile(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / ("picstack_bench_store_" + std::to_string(::getpid()));
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  {
    auto store = engine::KeyValueStore::openFile(dir / "store.db");
    if (store->path().empty()) {
      state.SkipWithError("the store did not open its file");
    } else {
      int value = 0;
      for (auto _ : state) store->setInt("Level", ++value);
      if (store->getInt("Level") != value) state.SkipWithError("the last set did not stick");
    }
  }
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_KeyValueStoreSetOnFile)->Unit(benchmark::kMicrosecond);

}  // namespace
