// Telling cells apart: the measure of two cells' looks, the choice of cells that look apart, and the
// levels in data/, every two of whose cells that take dealt stacks look apart.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/render/texture.h"
#include "tools/datagen/distinct.h"
#include "tools/datagen/levels.h"

namespace {

using datagen::Canvas;
using datagen::Rgb;

// A picture of 3 x 2 interior cells (5 x 4 with the border), each cell filled with its own colour;
// cells are named row by row from the near (bottom) row.
Canvas cellsOf(const std::vector<Rgb>& colours) {
  const int cell = datagen::kPixelsPerCell;
  Canvas c(5 * cell, 4 * cell, Rgb(0.5f));
  c.shade([&](glm::vec2 p) {
    const int column = static_cast<int>(p.x) / cell - 1, fromTop = static_cast<int>(p.y) / cell - 1;
    if (column < 0 || column > 2 || fromTop < 0 || fromTop > 1) return Rgb(0.5f);
    return colours[static_cast<std::size_t>((1 - fromTop) * 3 + column)];
  });
  return c;
}

TEST(DistinctCells, NavyNextToNavyIsOneLookAndTheChoiceTakesTheCellsThatStandOut) {
  const Rgb navy = datagen::hex(0x1A2340), navyToo = datagen::hex(0x1C2644), amber = datagen::hex(0xFFD76E),
            teal = datagen::hex(0x2EC4B6);
  const Canvas picture = cellsOf({navy, navyToo, navy, amber, navy, teal});
  std::vector<datagen::CellLook> looks;
  for (int t = 0; t < 6; ++t) looks.push_back(datagen::lookOf(picture, 3, 2, t));
  EXPECT_EQ(datagen::lookDistance(looks[0], looks[2]), 0.0f);
  EXPECT_LT(datagen::lookDistance(looks[0], looks[1]), datagen::kDistinctCells) << "two navies read as one";
  EXPECT_GT(datagen::lookDistance(looks[0], looks[3]), 5.0f * datagen::kDistinctCells);
  EXPECT_EQ(datagen::closestPair(picture, 3, 2, {0, 1, 3}).b, 1);
  // Three cells, the first given: the amber and the teal join it, never a second navy.
  const std::vector<int> chosen = datagen::distinctCells(looks, {1, 2, 4, 3, 5}, 3, {0});
  EXPECT_EQ(std::set<int>(chosen.begin(), chosen.end()), (std::set<int>{0, 3, 5}));
}

TEST(DistinctCells, EveryTwoCellsThatTakeDealtStacksInTheDataLookApart) {
  for (const datagen::LevelPlan& plan : datagen::levelPlans()) {
    const std::filesystem::path data(PICSTACK_DATA_DIR);
    const std::string file = fmt::format("LevelDatas/LevelData_{:04}.json", plan.index);
    std::FILE* in = std::fopen((data / file).c_str(), "rb");
    ASSERT_NE(in, nullptr) << file;
    const nlohmann::json level = nlohmann::json::parse(in);
    std::fclose(in);
    std::set<int> dealt;
    for (const auto& stack : level.at("LevelData")) dealt.insert(stack.back().get<int>());
    const auto picture = engine::Texture::load(data / fmt::format("Pictures/Level_{:02}.jpg", plan.index));
    ASSERT_TRUE(picture) << plan.index;
    const auto pixel = [&](int x, int y) {
      const engine::Color c = picture->pixel(x, y);
      return Rgb(c.r, c.g, c.b);
    };
    std::vector<datagen::CellLook> looks;
    for (const int t : dealt) looks.push_back(datagen::lookOf(pixel, plan.interiorColumns, plan.interiorRows, t));
    float closest = 1e9f;
    for (std::size_t i = 0; i < looks.size(); ++i)
      for (std::size_t j = i + 1; j < looks.size(); ++j) closest = std::min(closest, datagen::lookDistance(looks[i], looks[j]));
    EXPECT_GE(closest, datagen::kDistinctCells) << file << ": two cells that take stacks look alike";
    std::printf("level %2d: the closest two cells that take stacks are %.1f apart\n", plan.index, closest);
  }
}

}  // namespace
