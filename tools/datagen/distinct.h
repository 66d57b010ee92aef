#pragma once
// Telling cells apart: a player matches each dealt stack to its own cell by the part of the picture
// its rings carry, so every two cells that take dealt stacks must look different. A cell's look is the
// mean colour, in CIE Lab, of each side of each of its nine rings (what a stack shows of the cell, to
// the rings' sides); two looks differ by the root mean square of the colour differences (CIE76 dE)
// of their 36 patches. The generator deals stacks to cells chosen to look apart (plain stretches of
// sky or wall start filled), and paints a level's picture anew when even those cells come too close.

#include <array>
#include <functional>
#include <limits>
#include <vector>

#include "tools/datagen/canvas.h"

namespace datagen {

// The closest two cells a player could confuse, by their look, at 20 to 25 CSS px a cell on a phone:
// a pair under this reads as the same colour at a glance (the night city's navy windows stood at
// 2 to 4), while pairs from about 8 up are told apart without looking twice.
constexpr float kDistinctCells = 8.0f;

struct CellLook {
  std::array<glm::vec3, 36> lab{};
};

// The look of interior cell `target` (row by row from the near row's left, as level files name
// cells) of a picture with that many interior columns and rows, each cell kPixelsPerCell square;
// `pixel` gives a picture's colour at a pixel counted from its top left.
CellLook lookOf(const std::function<Rgb(int x, int y)>& pixel, int interiorColumns, int interiorRows, int target);
CellLook lookOf(const Canvas& picture, int interiorColumns, int interiorRows, int target);
float lookDistance(const CellLook& a, const CellLook& b);

struct ClosestPair {
  int a = -1;
  int b = -1;
  float distance = std::numeric_limits<float>::infinity();
};
// The two closest of the cells named by target index; none (a = -1) when fewer than two are given.
ClosestPair closestPair(const Canvas& picture, int interiorColumns, int interiorRows, const std::vector<int>& targets);

// `count` cells of `candidates` (in their order of preference) that look as different from each
// other as a greedy choice finds: `first` in any case, then each time the candidate farthest from those
// chosen (the earlier one of a tie).
std::vector<int> distinctCells(const std::vector<CellLook>& looks, const std::vector<int>& candidates, int count,
                               std::vector<int> first);

}  // namespace datagen
