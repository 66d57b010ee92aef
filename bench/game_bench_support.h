#pragma once
// What the game benchmarks share: the real game scene on the headless backend, built from the
// repository's data/ through the scene manager as the launch scene hands over to it, and a log sink
// that keeps the game's info lines off the terminal while it is measured.

#include <iterator>
#include <string>

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>

#include "engine/camera/camera.h"
#include "engine/camera/cameras.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/sdk/analytics.h"
#include "game/board/DragLevelManager.h"
#include "game/board/Slot.h"
#include "tests/support/game_scene_fixture.h"

namespace game_bench {

inline constexpr const char* kDataDir = PICSTACK_DATA_DIR;

// The level files by board size: the first level of each distinct interior size in data/, columns by
// rows. The benchmarks check the built board against these, so a change of the data shows up as an
// error rather than as a figure for the wrong board.
struct BoardLevel {
  int level;
  int columns;
  int rows;
};
inline constexpr BoardLevel kBoardLevels[] = {
    {1, 3, 4},  {2, 4, 4},  {3, 4, 5},  {5, 5, 5},  {6, 5, 6},
    {8, 5, 7},  {9, 6, 7},  {11, 6, 8}, {13, 7, 8}, {15, 7, 9},
};
inline constexpr BoardLevel kLargestBoard = kBoardLevels[std::size(kBoardLevels) - 1];

// Drops the info lines (the game writes several per level built), which would otherwise measure the
// terminal; the messages are still formatted, as in the game. The first warning or error is kept,
// so a benchmark can tell that the game it measured went wrong.
class QuietLog final : public engine::LogSink {
 public:
  QuietLog() : previous_(engine::log::setSink(this)) {}
  ~QuietLog() override { engine::log::setSink(previous_); }
  QuietLog(const QuietLog&) = delete;
  QuietLog& operator=(const QuietLog&) = delete;

  void write(const engine::LogEntry& entry) override {
    if (entry.level == engine::LogLevel::Info || !firstProblem_.empty()) return;
    firstProblem_ = std::string(engine::toString(entry.level)) + ": " + entry.message;
  }
  const std::string& firstProblem() const { return firstProblem_; }

 private:
  engine::LogSink* previous_;
  std::string firstProblem_;
};

// The game scene at a stored level, run until that level's board is built and its first stacks are
// dealt and grown. Analytics is started as the launch scene starts it, so a level's start event is
// written as in the game.
struct GameScene {
  GameScene(int level, int tutorial = 1) : fixture(kDataDir, level, tutorial) {
    engine().analytics().initialize();
    for (int i = 0; i < kMaxFramesToBuild && !board(); ++i) fixture.t.frame();
    // The pop-in that deals the stacks lasts 0.3 s; a second leaves every tween of the start done.
    fixture.t.frames(60);
  }

  engine::Engine& engine() { return fixture.engine(); }
  testing_support::TestEngine& t() { return fixture.t; }

  // The board manager once its level is built, else null.
  tq::vorn::game::DragLevelManager* board() {
    auto* manager = engine().scene().findObjectOfType<tq::vorn::game::DragLevelManager>();
    return manager && !manager->_pieces.empty() ? manager : nullptr;
  }

  // Empty when the built board has the size the level table gives it.
  std::string sizeProblem(const BoardLevel& expected) {
    tq::vorn::game::DragLevelManager* b = board();
    if (!b) return "level " + std::to_string(expected.level) + " built no board";
    if (b->_columns - 2 == expected.columns && b->_rows - 2 == expected.rows) return {};
    return "level " + std::to_string(expected.level) + " has " + std::to_string(b->_columns - 2) + "x" +
           std::to_string(b->_rows - 2) + " interior cells, not " + std::to_string(expected.columns) + "x" +
           std::to_string(expected.rows);
  }

  // Where a slot's cell centre shows on screen, as a finger aims at it.
  glm::vec2 onScreen(const tq::vorn::game::Slot& slot) {
    const engine::Camera* camera = engine().cameras().main();
    if (!camera) return {};
    const glm::vec3 p = camera->worldToScreenPoint(slot.CellCentre());
    return {p.x, p.y};
  }

  static constexpr int kMaxFramesToBuild = 10;
  testing_support::GameSceneFixture fixture;
};

// Ends a benchmark with the game's first warning or error, when it logged one.
inline void reportProblems(benchmark::State& state, const QuietLog& log) {
  if (!log.firstProblem().empty()) state.SkipWithError(log.firstProblem().c_str());
}

}  // namespace game_bench
