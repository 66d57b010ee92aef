// Fuzzes the level reader the way the board gets its level: the bytes become a level file in a data
// folder and GameModel::GetLevelData reads, parses and checks them. A record that comes back must
// hold what the model promises, and the validation must judge it soundly on every shipped board size.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/store/key_value_store.h"
#include "fuzz/fuzz_support.h"
#include "game/model/GameModel.h"

namespace {

using tq::vorn::game::GameModel;
using tq::vorn::game::LevelBoardSize;

// Board sizes the shipped pictures make (columns x rows, border included), plus the degenerate ones.
constexpr LevelBoardSize kBoards[] = {{5, 6}, {6, 6}, {7, 8}, {9, 11}, {3, 3}, {2, 9}, {9, 2}, {0, 0}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::unique_ptr<engine::KeyValueStore> store = engine::KeyValueStore::openInMemory();
  static GameModel model(*store, fuzz::dataFolder());

  fuzz::writeDataFile(GameModel::LevelFileName(1), data, size);
  const auto level = model.GetLevelData(1);
  if (!level) return 0;
  if (level->Type < 0) fuzz::fail("GetLevelData gave a record with a negative Type");
  for (const LevelBoardSize& board : kBoards) fuzz::checkValidation(*level, board);
  fuzz::checkTypeValidation(*level, 20);
  return 0;
}
