#include "game/model/LevelLayout.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>

#include "engine/core/random.h"

namespace tq::vorn::game {
namespace {

template <class T>
void Shuffle(std::vector<T>& items, engine::SeededRandom& rng) {
  for (int n = static_cast<int>(items.size()); n > 1; --n)
    std::swap(items[static_cast<std::size_t>(n - 1)], items[static_cast<std::size_t>(rng.range(0, n))]);
}

std::vector<int> ShuffledTypes(engine::SeededRandom& rng) {
  std::vector<int> types(9);
  std::iota(types.begin(), types.end(), 1);
  Shuffle(types, rng);
  return types;
}

// The smallest and largest boards the shipped levels have, and the stacks they deal.
constexpr int kFewestCells = 3 * 4;
constexpr int kMostCells = 7 * 9;
constexpr int kFewestDrops = 8;
constexpr int kMostDrops = 30;

}  // namespace

int DropsForBoard(int interiorColumns, int interiorRows) {
  const int cells = std::max(1, interiorColumns) * std::max(1, interiorRows);
  const double t = std::clamp(static_cast<double>(cells - kFewestCells) / (kMostCells - kFewestCells), 0.0, 1.0);
  return std::min(cells * 3, kFewestDrops + static_cast<int>(std::lround(t * (kMostDrops - kFewestDrops))));
}

int OpenCellsFor(const LevelLayoutPlan& plan) {
  const int cells = std::max(1, plan.interiorColumns) * std::max(1, plan.interiorRows);
  const int drops = std::max(1, plan.drops);
  return std::clamp(static_cast<int>(std::lround(drops * 0.7)), 1, std::min(cells, drops));
}

LevelLayout LayLevel(const LevelLayoutPlan& plan) {
  engine::SeededRandom rng(plan.seed);
  const int cells = std::max(1, plan.interiorColumns) * std::max(1, plan.interiorRows);
  const int drops = std::max(1, plan.drops);
  const int open = OpenCellsFor(plan);

  std::vector<int> order(static_cast<std::size_t>(cells));
  std::iota(order.begin(), order.end(), 0);
  Shuffle(order, rng);
  // The cells the caller chose go first, in the order given (the first level's teaching cells first).
  std::vector<int> front;
  if (plan.teaches) front = {0, 1};
  for (const int c : plan.openCells)
    if (c >= 0 && c < cells && std::find(front.begin(), front.end(), c) == front.end()) front.push_back(c);
  order.erase(std::remove_if(order.begin(), order.end(),
                             [&](int c) { return std::find(front.begin(), front.end(), c) != front.end(); }),
              order.end());
  order.insert(order.begin(), front.begin(), front.end());
  std::vector<int> openCells(order.begin(), order.begin() + open);
  std::vector<int> stacksPerCell(static_cast<std::size_t>(open), 1);
  // A cell takes at most three stacks, so more stacks than that need more open cells.
  int extras = std::min(drops - open, open * 2);
  if (plan.teaches && open > 1 && extras > 0) {
    // The second taught stack merges onto its cell without finishing it, so the merge hint shows
    // while exactly one cell (the demonstrated one) is complete.
    stacksPerCell[1] = 2;
    --extras;
  }
  const int firstFree = plan.teaches ? std::min(2, open) : 0;
  int room = 0;
  for (int k = firstFree; k < open; ++k) room += 3 - stacksPerCell[static_cast<std::size_t>(k)];
  for (int extra = std::min(extras, room); extra > 0;) {
    const int k = rng.range(firstFree, open);
    if (stacksPerCell[static_cast<std::size_t>(k)] < 3) {
      ++stacksPerCell[static_cast<std::size_t>(k)];
      --extra;
    }
  }

  LevelLayout layout;
  std::vector<std::vector<int>> stacks;
  std::vector<std::vector<int>> taughtStacks;
  for (int k = 0; k < open; ++k) {
    const int cell = openCells[static_cast<std::size_t>(k)];
    const int count = stacksPerCell[static_cast<std::size_t>(k)];
    std::vector<int> types = ShuffledTypes(rng);
    int prefilled = 0;
    if (plan.teaches && k < 2) {
      prefilled = k == 0 ? 5 : 4;
    } else if (rng.value01() < 0.6f) {
      prefilled = rng.range(1, 9 - count + 1);
    }
    if (prefilled > 0) {
      std::vector<int> standing(types.begin(), types.begin() + prefilled);
      standing.push_back(cell);
      layout.FullSlots.push_back(standing);
    }
    // The remaining types, cut into `count` stacks of at least one piece each.
    std::vector<int> rest(types.begin() + prefilled, types.end());
    std::set<int> cuts;
    while (static_cast<int>(cuts.size()) < count - 1) cuts.insert(rng.range(1, static_cast<int>(rest.size())));
    cuts.insert(static_cast<int>(rest.size()));
    int begin = 0;
    for (int end : cuts) {
      std::vector<int> stack(rest.begin() + begin, rest.begin() + end);
      stack.push_back(cell);
      // The taught stacks are dealt first: cell 0's, then the first of cell 1's.
      const bool taught = plan.teaches && k < 2 && begin == 0;
      (taught ? taughtStacks : stacks).push_back(stack);
      begin = end;
    }
  }
  for (std::size_t k = static_cast<std::size_t>(open); k < order.size(); ++k) {
    std::vector<int> complete = ShuffledTypes(rng);
    complete.push_back(order[k]);
    layout.FullSlots.push_back(complete);
  }
  Shuffle(stacks, rng);
  layout.LevelData = taughtStacks;
  layout.LevelData.insert(layout.LevelData.end(), stacks.begin(), stacks.end());
  std::sort(layout.FullSlots.begin(), layout.FullSlots.end(),
            [](const auto& a, const auto& b) { return a.back() < b.back(); });
  return layout;
}

}  // namespace tq::vorn::game
