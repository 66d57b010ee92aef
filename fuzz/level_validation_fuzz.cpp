// Fuzzes the level validation on its own, over many board sizes and picture counts per input. An
// input that parses as a level record (the readers' own parse) is validated as it is; any other
// input is read as raw numbers, so the fuzzer also reaches values no JSON seed spells out.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>
#include <nlohmann/json.hpp>

#include "framework/io/FileSystem.h"
#include "fuzz/fuzz_support.h"
#include "game/model/LevelDataValidation.h"

namespace {

using tq::vorn::game::LevelBoardSize;
using tq::vorn::game::LevelDataValidation;
using tq::vorn::game::WrapperLevelData;

constexpr int kSides[] = {INT_MIN, -1, 0, 1, 2, 3, 4, 5, 6, 9, 11, 46342, INT_MAX};
constexpr int kPictureCounts[] = {INT_MIN, -1, 0, 1, 19, 20, INT_MAX};
constexpr float kPixels[] = {-1.0f, 0.0f, 383.0f, 640.0f, 1152.0f, 1.0e30f, __builtin_inff(), __builtin_nanf("")};

bool parseRecord(const std::uint8_t* data, std::size_t size, WrapperLevelData& level) {
  try {
    const nlohmann::json json = nlohmann::json::parse(data, data + size);
    level = tq::vorn::framework::io::FileSystem::FromJson<WrapperLevelData>(json);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::vector<std::vector<int>> stacksFrom(FuzzedDataProvider& in) {
  std::vector<std::vector<int>> stacks(in.ConsumeIntegralInRange<std::size_t>(0, 12));
  for (std::vector<int>& stack : stacks) {
    stack.resize(in.ConsumeIntegralInRange<std::size_t>(0, 12));
    for (int& n : stack) n = in.ConsumeIntegral<int>();
  }
  return stacks;
}

WrapperLevelData recordFrom(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  WrapperLevelData level;
  level.Type = in.ConsumeIntegral<int>();
  level.FullSlots = stacksFrom(in);
  level.LevelData = stacksFrom(in);
  return level;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  WrapperLevelData level;
  if (!parseRecord(data, size, level)) level = recordFrom(data, size);

  for (int columns : kSides)
    for (int rows : kSides) fuzz::checkValidation(level, LevelBoardSize{columns, rows});
  for (float width : kPixels)
    for (float height : kPixels) {
      const LevelBoardSize board = LevelDataValidation::BoardSizeOf(width, height);
      if (board.columns < 0 || board.rows < 0) fuzz::fail("BoardSizeOf gave a negative size");
      fuzz::checkValidation(level, board);
    }
  for (int count : kPictureCounts) fuzz::checkTypeValidation(level, count);
  return 0;
}
