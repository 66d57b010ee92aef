// What keeping the level in progress costs on the largest board (level 15, 7 x 9 cells, 567 pieces):
// the board described and written out as text (done after every landing), that text set in a store
// file, and the board rebuilt from it at launch. The board is measured as dealt, half played, and
// with one stack left to place, where the text is longest.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "bench/game_bench_support.h"
#include "engine/store/key_value_store.h"
#include "game/board/LevelCapture.h"
#include "game/board/LevelRestore.h"
#include "game/board/SavedLevel.h"
#include "game/model/GameModel.h"
#include "scenes/play/player_bot.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using game_bench::GameScene;
using game_bench::QuietLog;
using tq::vorn::game::CaptureLevel;
using tq::vorn::game::DragLevelManager;
using tq::vorn::game::LevelRestore;
using tq::vorn::game::SavedLevel;

// The stacks on the spawn row and those still to be dealt.
int stacksToPlace(const DragLevelManager& board) {
  int count = static_cast<int>(board._parentPieces.size());
  for (const auto& spawn : board._SpawnSlots) count += spawn && spawn->piece ? 1 : 0;
  return count;
}

// The largest level, played through fingers until `share` (0..1) of its stacks are placed, short of
// its win; false when the bot could not get there.
bool playShare(GameScene& game, double share) {
  DragLevelManager* board = game.board();
  if (!board) return false;
  const int stacks = stacksToPlace(*board);
  const int left = std::max(1, static_cast<int>(stacks - share * stacks + 0.5));
  scenes::PlayerBot bot(game.engine());
  for (int i = 0; i < 60000 && stacksToPlace(*board) > left; ++i) {
    bot.tick();
    game.t().frame();
  }
  game.t().frames(120);  // the last landing's bounce and neon plane end
  return stacksToPlace(*board) == left;
}

constexpr const char* kShares[] = {"as dealt", "half placed", "one stack left"};
constexpr double kShareOf[] = {0.0, 0.5, 1.0};

// CaptureLevel and its text: what the saver does on the main thread at a landing, before the store.
void BM_LevelSaveDescribe(benchmark::State& state) {
  QuietLog log;
  GameScene game(game_bench::kLargestBoard.level);
  if (!playShare(game, kShareOf[state.range(0)])) {
    state.SkipWithError("the bot did not get the level that far");
    return;
  }
  const DragLevelManager& board = *game.board();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::optional<SavedLevel> saved = CaptureLevel(board);
    const std::string text = saved ? saved->ToText() : std::string();
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetLabel(kShares[state.range(0)]);
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["stacks_to_place"] = stacksToPlace(board);
  game_bench::reportProblems(state, log);
}
BENCHMARK(BM_LevelSaveDescribe)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// One set of that text in a store file, as the game makes it: one transaction, no wait for the disk.
// For comparison, the setInt of the same store, which waits for it.
void BM_LevelSaveWrite(benchmark::State& state) {
  QuietLog log;
  std::string text;
  {
    GameScene game(game_bench::kLargestBoard.level);
    if (!playShare(game, 1.0)) {
      state.SkipWithError("the bot did not get the level that far");
      return;
    }
    text = CaptureLevel(*game.board()).value_or(SavedLevel{}).ToText();
  }
  const fs::path dir = fs::temp_directory_path() / ("picstack_bench_save_" + std::to_string(::getpid()));
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  {
    auto store = engine::KeyValueStore::openFile(dir / "store.sqlite");
    int n = 0;
    for (auto _ : state) {
      // One byte differs each time, as one landing's text differs from the last.
      text[text.size() / 2] = static_cast<char>('0' + n++ % 10);
      if (state.range(0) == 0)
        store->setText("LevelInProgress", text);
      else
        store->setInt("Level", n);
    }
  }
  fs::remove_all(dir, ec);
  state.SetLabel(state.range(0) == 0 ? "setText, the saved level" : "setInt, for comparison");
  state.counters["bytes"] = static_cast<double>(text.size());
  game_bench::reportProblems(state, log);
}
BENCHMARK(BM_LevelSaveWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The board rebuilt at launch from the text the last landing saved, against the same level dealt
// afresh (clear, read the file, build, deal). The frame that removes the old objects is not timed.
void BM_LevelResumeLargest(benchmark::State& state) {
  QuietLog log;
  GameScene game(game_bench::kLargestBoard.level);
  if (!playShare(game, 0.5)) {
    state.SkipWithError("the bot did not get the level that far");
    return;
  }
  DragLevelManager& board = *game.board();
  LevelRestore* restore = game.t().scene().findObjectOfType<LevelRestore>();
  if (!restore) {
    state.SkipWithError("the game scene has no LevelRestore");
    return;
  }
  const std::string text = CaptureLevel(board).value_or(SavedLevel{}).ToText();
  const bool resume = state.range(0) == 0;
  for (auto _ : state) {
    board.ClearLevel();
    game.t().frame();
    board._gameModel->LevelInProgress(text);
    const Clock::time_point start = Clock::now();
    const bool built = resume ? restore->ResumeSavedLevel() : board.CreateLevelFor(board._gameModel->Level()).has_value();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    if (!built || board.IsResumedLevel() != resume) {
      state.SkipWithError("the level was not built the way measured");
      break;
    }
  }
  state.SetLabel(resume ? "resumed as saved" : "dealt afresh");
  game_bench::reportProblems(state, log);
}
BENCHMARK(BM_LevelResumeLargest)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
