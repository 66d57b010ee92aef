#pragma once
// LevelLayout: how a level deals its stacks, for the shipped levels (tools/datagen writes them into
// the level files) and for a level made from a player's picture alike. Every interior cell gets its
// nine segment types once: a cell the player fills gets them split between a stack already standing
// on it (sometimes) and one to three stacks to place; every other cell starts complete. The stacks
// to place are dealt in a shuffled order, so cells fill in no fixed pattern and most cells are
// reached through a merge. The same plan always gives the same layout.

#include <cstdint>
#include <vector>

namespace tq::vorn::game {

struct LevelLayoutPlan {
  int interiorColumns = 3;
  int interiorRows = 4;
  int drops = 8;            // stacks the player places
  std::uint64_t seed = 0;   // the same seed gives the same layout
  // The first level's layout: its first two stacks teach (cell 0's right above the first spawn slot,
  // then one of cell 1's that merges without finishing it).
  bool teaches = false;
  // The cells to deal stacks to, when the caller chose them (the level generator picks cells whose
  // pictures look apart); those left out, or all when none are given, come from the shuffled order.
  std::vector<int> openCells;
};

struct LevelLayout {
  std::vector<std::vector<int>> LevelData;  // the stacks to place, in dealing order
  std::vector<std::vector<int>> FullSlots;  // stacks already standing on their cells, by cell
};

LevelLayout LayLevel(const LevelLayoutPlan& plan);
// How many cells of the plan's board take stacks to place.
int OpenCellsFor(const LevelLayoutPlan& plan);

// How many stacks a board of that size deals: the shipped levels' progression, from 8 on the
// smallest board (3 x 4 cells) to 30 on the largest (7 x 9), by the number of cells in between.
int DropsForBoard(int interiorColumns, int interiorRows);

}  // namespace tq::vorn::game
