/*
 * Checks a level record against the board its picture gives, and words the first fault found as a
 * message that starts with the file name. Validate covers the form: board size, totals, each
 * stack's numbers, and whether a cell is left to complete. CheckCellLoads covers whether the
 * pieces add up, using CanMakeNine for cells that get more than nine, and ValidateType checks the
 * picture index. An empty result means that check found nothing. A stack is a list of segment
 * types followed by its target cell, so it holds one piece fewer than it has numbers.
 */
#include "game/model/LevelDataValidation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace tq::vorn::game {

namespace {

// Counts whole cells and drops the remainder: 1000 pixels at 96 per cell give 10. The tests are
// negated so that NaN is caught too and gives 0.
int cellsAlong(float pixels, float pixelsPerCell) {
  if (!(pixelsPerCell > 0.0f) || !(pixels > 0.0f)) return 0;
  const float cells = std::trunc(pixels / pixelsPerCell);
  // The int limit rounds up to 2147483648 as a float, so whatever is below it fits the cast;
  // larger values are capped.
  if (!(cells < static_cast<float>(std::numeric_limits<int>::max()))) return std::numeric_limits<int>::max();
  return static_cast<int>(cells);
}

// Two border cells with one interior cell between them.
constexpr int MinimumBoardCells = 3;
constexpr std::size_t MaximumStackNumbers = 10;  // nine pieces and the target
constexpr std::int64_t PiecesPerCell = 9;
constexpr int MaxCellsNamed = 8;  // in the warning about cells that get too many pieces

// Stops at the first bad stack and names its list and index. The length tests must come before the
// last number is read, since an empty stack has none.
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
    // The bound k + 1 leaves out the last number, which is a cell and not a segment type.
    for (std::size_t k = 0; k + 1 < stack.size(); ++k)
      if (stack[k] < 1 || stack[k] > 9)
        return fmt::format("{}: {}[{}][{}]: segment type {} is not 1 to 9", fileName, listName, i, k, stack[k]);
    const std::size_t last = stack.size() - 1;
    // The sign of the target is ignored: {3, 3, 1, -5} is three pieces for cell 5. It is widened
    // first so that the smallest int has a magnitude.
    const std::int64_t target = std::llabs(static_cast<long long>(stack[last]));
    // Cells are numbered from 0 inside the border: a board of 5 columns x 4 rows has 3 x 2 = 6 of
    // them, so 5 is the last valid target.
    if (target >= interiorCells)
      return fmt::format("{}: {}[{}][{}]: target cell {} is outside the {} interior cells (0 to {}) of a board of "
                         "{} columns x {} rows",
                         fileName, listName, i, last, stack[last], interiorCells, interiorCells - 1, board.columns,
                         board.rows);
  }
  return std::nullopt;
}

std::string Pieces(std::int64_t count) { return fmt::format("{} piece{}", count, count == 1 ? "" : "s"); }

}  // namespace

// Width gives the columns and height the rows, both counted with the border.
LevelBoardSize LevelDataValidation::BoardSizeOf(float pictureWidth, float pictureHeight, float pixelsPerCell) {
  return {cellsAlong(pictureWidth, pixelsPerCell), cellsAlong(pictureHeight, pixelsPerCell)};
}

// The order matters: the board size makes the interior count meaningful, the totals bound the
// work, and only then are single stacks examined. Nothing is returned when the level passes.
std::optional<std::string> LevelDataValidation::Validate(const WrapperLevelData& level, std::string_view fileName,
                                                         LevelBoardSize board) {
  if (board.columns < MinimumBoardCells || board.rows < MinimumBoardCells)
    return fmt::format("{}: the picture gives a board of {} columns x {} rows, which has no interior cell inside "
                       "its border; it needs at least {} x {}",
                       fileName, board.columns, board.rows, MinimumBoardCells, MinimumBoardCells);
  // Multiplied in 64 bits, because columns and rows may each be as large as the int limit.
  const std::int64_t interiorCells =
      static_cast<std::int64_t>(board.columns - 2) * static_cast<std::int64_t>(board.rows - 2);

  // Counted before anything else is looked at: a file of a megabyte can name over a hundred thousand
  // stacks, which would take seconds and a gigabyte to build.
  const std::size_t stacks = level.FullSlots.size() + level.LevelData.size();
  if (stacks > MaxStacks)
    return fmt::format("{}: the level has {} stacks in FullSlots and LevelData; a level may have at most {}", fileName,
                       stacks, MaxStacks);
  // Empty stacks count as 0 here, since size() - 1 would wrap around to a huge number; checkStacks
  // refuses them afterwards.
  std::size_t pieces = 0;
  for (const auto* list : {&level.FullSlots, &level.LevelData})
    for (const std::vector<int>& stack : *list) pieces += stack.empty() ? 0 : stack.size() - 1;
  if (pieces > MaxPieces)
    return fmt::format("{}: the level has {} pieces in FullSlots and LevelData; a level may have at most {}", fileName,
                       pieces, MaxPieces);

  if (auto problem = checkStacks(level.FullSlots, "FullSlots", fileName, board, interiorCells)) return problem;
  if (auto problem = checkStacks(level.LevelData, "LevelData", fileName, board, interiorCells)) return problem;

  // After checkStacks, more than nine numbers means exactly ten: nine pieces and the target. On a
  // 3 x 3 board, one such stack leaves 1 - 1 = 0 cells to play, and the level is refused.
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

// Decides whether some of the stacks, each used at most once, bring the cell to exactly nine. With
// 2 on the cell and stacks of 3, 4 and 5, seven are needed: after 3 the totals 0 and 3 are
// reachable, after 4 also 4 and 7, so the answer is yes.
bool LevelDataValidation::CanMakeNine(int onCell, const std::vector<int>& stacks) {
  // Nothing can be taken off a cell, so nine is already done and more than nine cannot be mended.
  if (onCell >= PiecesPerCell) return onCell == PiecesPerCell;
  const int needed = static_cast<int>(PiecesPerCell) - std::max(onCell, 0);
  // Which totals from 0 to `needed` some of the stacks make: one bit per total.
  unsigned reachable = 1u;
  for (const int size : stacks)
    if (size >= 1 && size <= needed) reachable |= reachable << size;
  // Bits above `needed` may be set as well, but only the bit for the exact total counts.
  return (reachable >> needed) & 1u;
}

std::optional<std::string> LevelDataValidation::ValidateType(const WrapperLevelData& level, std::string_view fileName,
                                                             int pictureCount) {
  if (level.Type >= 0 && level.Type < pictureCount) return std::nullopt;
  // Handled apart so that the message below never prints a range of "0 to -1".
  if (pictureCount <= 0) return fmt::format("{}: Type {} names no picture: there are no pictures", fileName, level.Type);
  return fmt::format("{}: Type {} names no picture: there are {} (0 to {})", fileName, level.Type, pictureCount,
                     pictureCount - 1);
}

// A problem means the level cannot be won and ends the check; a warning means it can be, with
// pieces to spare. The steps run from too few pieces, through unusable surpluses, to the list of
// surpluses.
LevelDataValidation::CellLoads LevelDataValidation::CheckCellLoads(const WrapperLevelData& level,
                                                                   std::string_view fileName, LevelBoardSize board) {
  CellLoads loads;
  if (level.FullSlots.empty() && level.LevelData.empty()) {
    loads.problem = fmt::format("{}: the level has no stacks (FullSlots and LevelData are both empty), so no cell "
                                "can be completed",
                                fileName);
    return loads;
  }
  // Pieces per target cell, from a sorted list of (cell, pieces): the board's cell count can be far
  // larger than the stacks that name cells, and every cell not named gets none.
  std::vector<std::pair<std::int64_t, std::int64_t>> sent;
  sent.reserve(level.FullSlots.size() + level.LevelData.size());
  for (const auto* stacks : {&level.FullSlots, &level.LevelData})
    for (const std::vector<int>& stack : *stacks)
      if (!stack.empty())
        sent.emplace_back(std::llabs(static_cast<long long>(stack.back())),
                          static_cast<std::int64_t>(stack.size()) - 1);
  // Sorting puts equal cells side by side, so one pass can add them up: (0, 4), (0, 5), (1, 9)
  // become (0, 9), (1, 9). The walk below also relies on the ascending order.
  std::sort(sent.begin(), sent.end());
  std::vector<std::pair<std::int64_t, std::int64_t>> perCell;
  for (const auto& [cell, pieces] : sent) {
    if (perCell.empty() || perCell.back().first != cell) perCell.emplace_back(cell, 0);
    perCell.back().second += pieces;
  }

  // Clamped at 0 because two negative factors would give a positive count: a 1 x 1 board would
  // otherwise seem to have one interior cell.
  const std::int64_t interiorCells =
      static_cast<std::int64_t>(std::max(board.columns - 2, 0)) * static_cast<std::int64_t>(std::max(board.rows - 2, 0));
  std::int64_t expected = 0;  // the next cell the walk should meet
  for (const auto& [cell, pieces] : perCell) {
    if (cell >= interiorCells) break;
    // With pieces for cells 0, 1 and 3, the walk reaches 3 while expecting 2 and stops, and cell 2
    // is reported below.
    if (cell > expected) break;  // `expected` gets no piece at all
    if (pieces < PiecesPerCell) {
      loads.problem = fmt::format("{}: target cell {} gets {} from FullSlots and LevelData; it needs {} to be "
                                  "completed, so the level cannot be won",
                                  fileName, cell, Pieces(pieces), PiecesPerCell);
      return loads;
    }
    expected = cell + 1;
  }
  // Catches a gap in the middle as well as cells missing at the end, since `expected` then stays
  // below the interior count.
  if (expected < interiorCells) {
    loads.problem = fmt::format("{}: target cell {} gets no pieces from FullSlots or LevelData; it needs {} to be "
                                "completed, so the level cannot be won",
                                fileName, expected, PiecesPerCell);
    return loads;
  }

  // A cell that gets more than nine completes only if some of its stacks make nine with what stands
  // on it from the start (FullSlots' stacks never move).
  for (const auto& [cell, pieces] : perCell) {
    // With exactly nine, all the stacks together make the total, so no choice has to be tested.
    if (pieces <= PiecesPerCell) continue;
    std::int64_t onCell = 0;
    std::vector<int> toDeal;
    for (const std::vector<int>& stack : level.FullSlots)
      if (std::llabs(static_cast<long long>(stack.back())) == cell) onCell += static_cast<std::int64_t>(stack.size()) - 1;
    for (const std::vector<int>& stack : level.LevelData)
      if (std::llabs(static_cast<long long>(stack.back())) == cell) toDeal.push_back(static_cast<int>(stack.size()) - 1);
    // Capped at ten before the cast: any surplus gives the same answer, and the value is sure to
    // fit an int.
    if (CanMakeNine(static_cast<int>(std::min<std::int64_t>(onCell, PiecesPerCell + 1)), toDeal)) continue;
    std::string sizes;
    for (const int size : toDeal) sizes += fmt::format("{}{}", sizes.empty() ? "" : ", ", size);
    loads.problem = fmt::format("{}: target cell {} gets {}, but no choice of its stacks makes exactly {} ({} from the "
                                "start, stacks of {} to deal), so the level cannot be won",
                                fileName, cell, Pieces(pieces), PiecesPerCell, onCell, sizes.empty() ? "none" : sizes);
    return loads;
  }

  std::string over;
  int listed = 0;
  int more = 0;
  for (const auto& [cell, pieces] : perCell) {
    if (pieces <= PiecesPerCell) continue;
    // Names the first eight cells and counts the others: ten overloaded cells give eight names and
    // "and 2 more cells".
    if (listed == MaxCellsNamed) {
      ++more;
      continue;
    }
    over += fmt::format("{}cell {} gets {}", listed ? ", " : "", cell, pieces);
    ++listed;
  }
  if (listed > 0)
    loads.warning = fmt::format("{}: more than {} pieces go to a cell ({}{}); a cell completes with {}, so the rest are "
                                "left over on the spawn slots",
                                fileName, PiecesPerCell, over, more ? fmt::format(" and {} more cells", more) : "",
                                PiecesPerCell);
  return loads;
}

}  // namespace tq::vorn::game
