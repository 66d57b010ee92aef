#include "game/model/LevelDataValidation.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace tq::vorn::game {

namespace {

int cellsAlong(float pixels, float pixelsPerCell) {
  if (!(pixelsPerCell > 0.0f) || !(pixels > 0.0f)) return 0;
  const float cells = std::trunc(pixels / pixelsPerCell);
  if (!(cells < static_cast<float>(std::numeric_limits<int>::max()))) return std::numeric_limits<int>::max();
  return static_cast<int>(cells);
}

constexpr int MinimumBoardCells = 3;
constexpr std::size_t MaximumStackNumbers = 10;  // nine pieces and the target

std::optional<std::string> checkStacks(const std::vector<std::vector<int>>& stacks, std::string_view listName,
                                       std::string_view fileName, LevelBoardSize board, std::int64_t interiorCells) {
  for (std::size_t i = 0; i < stacks.size(); ++i) {
    const std::vector<int>& stack = stacks[i];
    if (stack.size() < 2)
      return fmt::format("{}: {}[{}]: a stack needs at least two numbers (the segment types, then the target "
                         "cell), this one has {}",
                         fileName, listName, i, stack.size());
    if (stack.size() > MaximumStackNumbers)
      return fmt::format("{}: {}[{}]: a stack holds at most nine pieces (ten numbers with the target cell), this "
                         "one has {} numbers",
                         fileName, listName, i, stack.size());
    for (std::size_t k = 0; k + 1 < stack.size(); ++k)
      if (stack[k] < 1 || stack[k] > 9)
        return fmt::format("{}: {}[{}][{}]: segment type {} is not 1 to 9", fileName, listName, i, k, stack[k]);
    const std::size_t last = stack.size() - 1;
    const std::int64_t target = std::llabs(static_cast<long long>(stack[last]));
    if (target >= interiorCells)
      return fmt::format("{}: {}[{}][{}]: target cell {} is outside the {} interior cells (0 to {}) of a board of "
                         "{} columns x {} rows",
                         fileName, listName, i, last, stack[last], interiorCells, interiorCells - 1, board.columns,
                         board.rows);
  }
  return std::nullopt;
}

}  // namespace

LevelBoardSize LevelDataValidation::BoardSizeOf(float pictureWidth, float pictureHeight, float pixelsPerCell) {
  return {cellsAlong(pictureWidth, pixelsPerCell), cellsAlong(pictureHeight, pixelsPerCell)};
}

std::optional<std::string> LevelDataValidation::Validate(const WrapperLevelData& level, std::string_view fileName,
                                                         LevelBoardSize board) {
  if (board.columns < MinimumBoardCells || board.rows < MinimumBoardCells)
    return fmt::format("{}: the picture gives a board of {} columns x {} rows, which has no interior cell inside "
                       "its border; it needs at least {} x {}",
                       fileName, board.columns, board.rows, MinimumBoardCells, MinimumBoardCells);
  const std::int64_t interiorCells =
      static_cast<std::int64_t>(board.columns - 2) * static_cast<std::int64_t>(board.rows - 2);

  if (auto problem = checkStacks(level.FullSlots, "FullSlots", fileName, board, interiorCells)) return problem;
  if (auto problem = checkStacks(level.LevelData, "LevelData", fileName, board, interiorCells)) return problem;

  std::int64_t completeAtStart = 0;
  for (const std::vector<int>& stack : level.FullSlots)
    if (stack.size() > 9) ++completeAtStart;
  if (interiorCells - completeAtStart < 1)
    return fmt::format("{}: no cell is left to complete: FullSlots holds {} full stacks for the {} interior cells",
                       fileName, completeAtStart, interiorCells);
  return std::nullopt;
}

std::optional<std::string> LevelDataValidation::Validate(const WrapperLevelData& level, std::string_view fileName,
                                                         float pictureWidth, float pictureHeight,
                                                         float pixelsPerCell) {
  return Validate(level, fileName, BoardSizeOf(pictureWidth, pictureHeight, pixelsPerCell));
}

std::optional<std::string> LevelDataValidation::ValidateType(const WrapperLevelData& level, std::string_view fileName,
                                                             int pictureCount) {
  if (level.Type >= 0 && level.Type < pictureCount) return std::nullopt;
  if (pictureCount <= 0) return fmt::format("{}: Type {} names no picture: there are no pictures", fileName, level.Type);
  return fmt::format("{}: Type {} names no picture: there are {} (0 to {})", fileName, level.Type, pictureCount,
                     pictureCount - 1);
}

std::optional<std::string> LevelDataValidation::ValidateCellLoads(const WrapperLevelData& level,
                                                                  std::string_view fileName) {
  // A cell takes one stack of nine: a level that sends it more pieces can never be finished (the
  // extra stacks have nowhere to go), and a huge list would only build pieces nobody can place.
  std::map<std::int64_t, std::int64_t> piecesOfCell;
  const std::pair<const std::vector<std::vector<int>>*, const char*> lists[] = {{&level.FullSlots, "FullSlots"},
                                                                                {&level.LevelData, "LevelData"}};
  for (const auto& [stacks, listName] : lists)
    for (std::size_t i = 0; i < stacks->size(); ++i) {
      const std::vector<int>& stack = (*stacks)[i];
      if (stack.empty()) continue;
      const std::int64_t target = std::llabs(static_cast<long long>(stack.back()));
      std::int64_t& pieces = piecesOfCell[target];
      pieces += static_cast<std::int64_t>(stack.size()) - 1;
      if (pieces > 9)
        return fmt::format("{}: {}[{}]: cell {} gets {} pieces with this stack; a cell takes nine", fileName,
                           listName, i, target, pieces);
    }
  return std::nullopt;
}

}  // namespace tq::vorn::game
