/*
 * Measures how different picture cells look and picks cells that are easy to tell apart. A cell is
 * reduced to 36 average Lab colours, one for each side of nine nested square rings, and two cells
 * are compared zone by zone. The closest-pair search and the greedy choice both rest on that one
 * distance, so their results are in the same units.
 */
#include "tools/datagen/distinct.h"

#include <algorithm>
#include <cmath>

#include "tools/datagen/levels.h"

namespace datagen {
namespace {

float linear(float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); }

// sRGB (0..1) to CIE Lab under D65.
glm::vec3 labOf(const Rgb& c) {
  const glm::vec3 l(linear(c.r), linear(c.g), linear(c.b));
  const glm::vec3 xyz(0.4124f * l.r + 0.3576f * l.g + 0.1805f * l.b, 0.2126f * l.r + 0.7152f * l.g + 0.0722f * l.b,
                      0.0193f * l.r + 0.1192f * l.g + 0.9505f * l.b);
  // The straight piece replaces the cube root near black, where the root is too steep; both give
  // about 0.207 at the joint.
  const auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
  // Dividing by the D65 white point makes white come out as L = 100 with a and b at 0.
  const float fx = f(xyz.x / 0.95047f), fy = f(xyz.y), fz = f(xyz.z / 1.08883f);
  return {116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
}

}  // namespace

CellLook lookOf(const Canvas& picture, int interiorColumns, int interiorRows, int target) {
  return lookOf([&picture](int x, int y) { return picture.at(x, y); }, interiorColumns, interiorRows, target);
}

CellLook lookOf(const std::function<Rgb(int x, int y)>& pixel, int interiorColumns, int interiorRows, int target) {
  const int cell = kPixelsPerCell;
  // The picture's top row of pixels is the board's far edge: interior row k lies k + 1 cells above the near border.
  const int column = target % interiorColumns + 1;
  const int row = target / interiorColumns + 1;
  const int left = column * cell;
  // Rows count up from the near edge but pixels count down from the top, hence the flip: with 3 x
  // 2 interior cells, target 3 is in row 2 and starts one cell down, target 0 two cells down.
  const int top = (interiorRows + 1 - row) * cell;
  std::array<glm::vec3, 36> sum{};
  std::array<int, 36> count{};
  const float half = static_cast<float>(cell) * 0.5f;
  for (int y = 0; y < cell; ++y)
    for (int x = 0; x < cell; ++x) {
      const glm::vec2 p(static_cast<float>(x) + 0.5f - half, static_cast<float>(y) + 0.5f - half);
      const float e = std::max(std::abs(p.x), std::abs(p.y));
      const int ring = std::min(8, static_cast<int>(e / half * 9.0f));
      // The side of the ring: left, right, top or bottom, by where the point lies from the centre.
      const int side = std::abs(p.x) >= std::abs(p.y) ? (p.x < 0 ? 0 : 1) : (p.y < 0 ? 2 : 3);
      const int k = ring * 4 + side;
      sum[static_cast<std::size_t>(k)] += labOf(pixel(left + x, top + y));
      ++count[static_cast<std::size_t>(k)];
    }
  CellLook look;
  // A zone that got no pixels stays zero, which avoids dividing by zero.
  for (std::size_t k = 0; k < look.lab.size(); ++k) look.lab[k] = count[k] ? sum[k] / static_cast<float>(count[k]) : glm::vec3(0.0f);
  return look;
}

// Root mean square over the zones, each weighing the same however few pixels it holds: one zone 6
// apart and 35 equal gives 1.
float lookDistance(const CellLook& a, const CellLook& b) {
  float sum = 0.0f;
  for (std::size_t k = 0; k < a.lab.size(); ++k) {
    const glm::vec3 d = a.lab[k] - b.lab[k];
    sum += glm::dot(d, d);
  }
  return std::sqrt(sum / static_cast<float>(a.lab.size()));
}

ClosestPair closestPair(const Canvas& picture, int interiorColumns, int interiorRows, const std::vector<int>& targets) {
  std::vector<CellLook> looks;
  looks.reserve(targets.size());
  for (const int t : targets) looks.push_back(lookOf(picture, interiorColumns, interiorRows, t));
  ClosestPair closest;
  for (std::size_t i = 0; i < targets.size(); ++i)
    for (std::size_t j = i + 1; j < targets.size(); ++j) {
      const float d = lookDistance(looks[i], looks[j]);
      // Stores target numbers, not positions in the list; on a tie the earlier pair stays.
      if (d < closest.distance) closest = {targets[i], targets[j], d};
    }
  return closest;
}

// Greedy: each round adds the candidate whose nearest chosen cell is farthest away. Candidates and
// `first` are indices into `looks`.
std::vector<int> distinctCells(const std::vector<CellLook>& looks, const std::vector<int>& candidates, int count,
                               std::vector<int> first) {
  std::vector<int> chosen = std::move(first);
  while (static_cast<int>(chosen.size()) < count) {
    int pick = -1;
    float farthest = -1.0f;
    for (const int c : candidates) {
      if (std::find(chosen.begin(), chosen.end(), c) != chosen.end()) continue;
      // With nothing chosen yet this stays infinite, so the first candidate wins the opening
      // round.
      float nearest = std::numeric_limits<float>::infinity();
      for (const int k : chosen)
        nearest = std::min(nearest, lookDistance(looks[static_cast<std::size_t>(c)], looks[static_cast<std::size_t>(k)]));
      if (nearest > farthest) {
        farthest = nearest;
        pick = c;
      }
    }
    // Candidates ran out, so the result is shorter than `count`.
    if (pick < 0) break;
    chosen.push_back(pick);
  }
  return chosen;
}

}  // namespace datagen
