// The real game's draw list on every level of the data folder, built headless by the engine the way a
// window would be handed it: what is drawn with which picture and which mapping, and what it costs.
// The expected values come from the level file and the picture files alone.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/meshes.h"
#include "engine/render/render_frame.h"
#include "engine/render/texture.h"
#include "game/board/DragLevelManager.h"
#include "game/model/GameModel.h"
#include "scenes/play/player_bot.h"
#include "tests/support/game_scene_fixture.h"

namespace {

using engine::DrawBatch;
using engine::InstanceData;
using engine::PictureMapping;
using engine::RenderFrame;
using tq::vorn::game::DragLevelManager;
using tq::vorn::game::GameModel;

constexpr int kDrawCallBudget = 16;
constexpr float kCell = 128.0f;  // picture pixels per cell

std::shared_ptr<engine::Texture> picture(const char* kind, int type) {
  char name[40];
  std::snprintf(name, sizeof name, "Pictures/%s_%02d.jpg", kind, type);
  return engine::Texture::load(std::filesystem::path(PICSTACK_DATA_DIR) / name);
}

PictureMapping mappingOf(const InstanceData& i) { return static_cast<PictureMapping>(static_cast<int>(i.params.w)); }

const engine::Texture* textureOf(const DrawBatch& b, const InstanceData& i) {
  return b.textures.at(static_cast<std::size_t>(i.params.z)).get();
}

// A piece's picture offset, as whole board cells: (column, row) of the cell it belongs to.
using Cell = std::pair<int, int>;

class EveryLevelsDrawList : public ::testing::TestWithParam<int> {};

TEST_P(EveryLevelsDrawList, DrawsEachPartWithItsPictureAndStaysInBudget) {
  const int level = GetParam();
  engine::CaptureSink log(true);
  testing_support::GameSceneFixture f(PICSTACK_DATA_DIR, level, 1);
  const auto record = GameModel(f.t.engine).GetLevelData(level);
  ASSERT_TRUE(record.has_value());
  const auto levelPicture = picture("Level", record->Type);
  ASSERT_NE(levelPicture, nullptr);
  const int columns = levelPicture->width() / static_cast<int>(kCell);  // the border ring included
  const int rows = levelPicture->height() / static_cast<int>(kCell);
  const auto* board = f.t.scene().findObjectOfType<DragLevelManager>(true);
  ASSERT_NE(board, nullptr);
  // The game's own picture objects, by identity: the draw list must name these textures.
  const engine::Texture* boardPicture = board->_sprites.at(static_cast<std::size_t>(record->Type))->texture().get();
  const engine::Texture* fillerPicture = board->_dummysprites.at(static_cast<std::size_t>(record->Type))->texture().get();
  f.t.frames(60);  // the stacks have popped in

  const RenderFrame& frame = f.t.engine.lastFrame();
  EXPECT_EQ(f.t.backend.framesRendered(), f.t.engine.time().frameCount()) << "every frame reached the backend";
  EXPECT_LE(frame.drawCallCount(), kDrawCallBudget);
  ASSERT_TRUE(frame.hasCamera);
  EXPECT_FALSE(frame.uiGroups.empty()) << "the top bar is drawn";

  const glm::vec2 pictureScale(kCell / static_cast<float>(levelPicture->width()),
                               kCell / static_cast<float>(levelPicture->height()));
  std::map<Cell, int> pieces;
  int boardParts = 0, fillers = 0, backdrops = 0;
  // Where the parts that show the picture in place stand: the ring's cubes centred on their cells
  // half a cell down, the slots' tiles on the corners of the interior cells.
  std::set<std::pair<float, float>> cubes, tiles;
  for (const DrawBatch& b : frame.batches)
    for (const InstanceData& i : b.instances) {
      const engine::Texture* texture = textureOf(b, i);
      if (mappingOf(i) == PictureMapping::Object) {
        // "_TextureOffset" is the cell's corner over the board's size; "_ImageRatio" the picture's size.
        EXPECT_EQ(texture, boardPicture);
        EXPECT_FLOAT_EQ(i.map.z, pictureScale.x);
        EXPECT_FLOAT_EQ(i.map.w, pictureScale.y);
        const Cell cell{static_cast<int>(std::lround(i.map.x * static_cast<float>(columns))),
                        static_cast<int>(std::lround(i.map.y * static_cast<float>(rows)))};
        EXPECT_FLOAT_EQ(i.map.x, static_cast<float>(cell.first) / static_cast<float>(columns));
        EXPECT_FLOAT_EQ(i.map.y, static_cast<float>(cell.second) / static_cast<float>(rows));
        ++pieces[cell];
      } else if (mappingOf(i) == PictureMapping::World && texture == fillerPicture) {
        EXPECT_FLOAT_EQ(i.map.z, 1.0f) << "a filler cube repeats its picture once per cell";
        EXPECT_FLOAT_EQ(i.map.w, 1.0f);
        ++(b.mesh == engine::meshes::tile() ? backdrops : fillers);
      } else if (mappingOf(i) == PictureMapping::World) {
        EXPECT_EQ(texture, boardPicture);
        EXPECT_FLOAT_EQ(i.map.z, pictureScale.x);
        EXPECT_FLOAT_EQ(i.map.w, pictureScale.y);
        ++boardParts;
        const glm::vec3 at(i.model[3]);
        if (b.mesh == engine::meshes::cube()) {
          EXPECT_FLOAT_EQ(at.y, -0.5f);
          cubes.insert({at.x, at.z});
        } else {
          EXPECT_EQ(b.mesh, engine::meshes::tile());
          EXPECT_FLOAT_EQ(at.y, 0.0f);
          tiles.insert({at.x, at.z});
        }
      }
    }
  // Board slots on the interior cells and border cubes around them show the picture in place; the
  // filler cubes fill the margin, less the spawn row's cells.
  std::set<std::pair<float, float>> ring, interior;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      if (r == 0 || c == 0 || r == rows - 1 || c == columns - 1)
        ring.insert({static_cast<float>(c) + 0.5f, static_cast<float>(r) + 0.5f});
      else
        interior.insert({static_cast<float>(c), static_cast<float>(r)});
    }
  EXPECT_EQ(boardParts, rows * columns);
  EXPECT_EQ(cubes, ring);
  EXPECT_EQ(tiles, interior);
  EXPECT_EQ(fillers, (columns + 15) * (rows + 15) - rows * columns - (columns - 2));
  EXPECT_EQ(backdrops, 1) << "one tile carries the filler's picture out to the window's edges";

  // Pieces: those of the stacks that start on the board, then of the stacks dealt so far, in order.
  const auto cellOf = [&](const std::vector<int>& stack) {
    const int index = std::abs(stack.back());
    return Cell{index % (columns - 2) + 1, index / (columns - 2) + 1};
  };
  std::map<Cell, int> expected;
  for (const auto& stack : record->FullSlots) expected[cellOf(stack)] += static_cast<int>(stack.size()) - 1;
  bool matched = pieces == expected;
  for (std::size_t dealt = 0; !matched && dealt < record->LevelData.size(); ++dealt) {
    expected[cellOf(record->LevelData[dealt])] += static_cast<int>(record->LevelData[dealt].size()) - 1;
    matched = pieces == expected;
  }
  EXPECT_TRUE(matched) << "the pieces drawn are not those of the stacks on the board and the first ones dealt";
  int onTheBoard = 0;
  for (const auto& stack : record->FullSlots) onTheBoard += static_cast<int>(stack.size()) - 1;
  int drawn = 0;
  for (const auto& [cell, count] : pieces) drawn += count;
  EXPECT_GT(drawn, onTheBoard) << "some stacks were dealt";

  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

// The richest frames: the largest board as its last cells complete (neon planes, particles) and the
// win screen comes up. The play itself is drawn only from its last drop on.
TEST(LargestBoardsDrawList, StaysInBudgetFromTheLastDropToTheWinScreen) {
  engine::CaptureSink log(true);
  testing_support::GameSceneFixture f(PICSTACK_DATA_DIR, 15, 1);
  const auto record = GameModel(f.t.engine).GetLevelData(15);
  ASSERT_TRUE(record.has_value());
  f.t.backend.setDrawsFrames(false);
  scenes::PlayerBotSettings settings;
  settings.tapNextLevel = false;  // stay on the win screen
  scenes::PlayerBot bot(f.engine(), settings);
  const auto step = [&] {
    bot.tick();
    f.t.frame();
  };
  // All drops but the last undrawn; from then on every frame is drawn, until the win screen shows.
  const int drops = static_cast<int>(record->LevelData.size());
  for (int i = 0; i < 40000 && (bot.reports().empty() || bot.reports().back().drops < drops - 1); ++i) step();
  ASSERT_EQ(bot.reports().back().drops, drops - 1) << bot.problem();
  f.t.backend.setDrawsFrames(true);
  const long long renderedBefore = f.t.backend.framesRendered();
  int worst = 0, drawn = 0;
  for (int i = 0; i < 40000 && bot.levelsWon() == 0; ++i, ++drawn) {
    step();
    worst = std::max(worst, f.t.engine.lastFrame().drawCallCount());
  }
  ASSERT_EQ(bot.levelsWon(), 1) << bot.problem();
  for (int i = 0; i < 240; ++i, ++drawn) {  // the win screen waits 3 s, then comes up
    step();
    worst = std::max(worst, f.t.engine.lastFrame().drawCallCount());
  }
  EXPECT_EQ(f.t.backend.framesRendered() - renderedBefore, drawn) << "frames are built again once asked for";
  EXPECT_LE(worst, kDrawCallBudget);
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(DataFolder, EveryLevelsDrawList, ::testing::Range(0, 20),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

}  // namespace
