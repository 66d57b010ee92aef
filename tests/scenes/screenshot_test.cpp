// The real game scene drawn through SDL's offscreen driver (Mesa's software rasteriser in CI), started
// as the app starts it, for a first-time player in a fresh user folder. The frame is checked at known
// points: lighting, filtering and antialiasing move colours a little, a misplaced board, a missing
// stack or an undrawn cell moves them a lot. Skips where no GL context can be made.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/meshes.h"
#include "game/board/Piece.h"
#include "game/board/Slot.h"
#include "tests/scenes/render_fixture.h"

namespace {

using namespace render_testing;
using tq::vorn::game::Piece;
using tq::vorn::game::Slot;

constexpr glm::ivec2 kScreen{540, 960};
constexpr float kCell = 128.0f;  // picture pixels a cell

class GameScreenshot : public GameRender {
 protected:
  void SetUp() override { OPEN_WINDOW_OR_SKIP(kScreen); }

  // The level picture's colour at a board point (x, z), averaged over what a few screen pixels cover.
  Color pictureAt(const engine::Texture& picture, glm::vec2 boardPoint, int radius = 6) const {
    const glm::ivec2 at(static_cast<int>(boardPoint.x * kCell), picture.height() - 1 - static_cast<int>(boardPoint.y * kCell));
    return meanAround(picture, at, radius);
  }
};

TEST_F(GameScreenshot, LevelZeroShowsTheBoardItsStacksAndTheTopBar) {
  const engine::Texture* shot = play(0, 120);
  ASSERT_NE(shot, nullptr);
  ASSERT_EQ(glm::ivec2(shot->width(), shot->height()), kScreen);
  keep(*shot, "level0_screenshot.png");
  ASSERT_NE(board_, nullptr);
  ASSERT_NE(camera_, nullptr);
  ASSERT_EQ(board_->_columns, 5);
  ASSERT_EQ(board_->_rows, 6);
  ASSERT_FALSE(board_->_sprites.empty());
  ASSERT_TRUE(board_->_sprites[0] && board_->_sprites[0]->texture());
  const engine::Texture& picture = *board_->_sprites[0]->texture();
  constexpr float tolerance = 0.1f;
  const float ringTop = engine::meshes::kRingHeight;

  // The border shows the picture where the camera puts it: the side columns and the top row.
  int borderCells = 0;
  for (int r = 0; r < board_->_rows; ++r)
    for (int c = 0; c < board_->_columns; ++c) {
      if (c != 0 && c != board_->_columns - 1 && r != board_->_rows - 1) continue;
      const glm::vec2 centre(static_cast<float>(c) + 0.5f, static_cast<float>(r) + 0.5f);
      const Color seen = meanAround(*shot, pixelOf(*shot, {centre.x, 0.0f, centre.y}), 2);
      const Color expected = pictureAt(picture, centre);
      EXPECT_LT(distance(seen, expected), tolerance)
          << "border cell (" << c << ", " << r << ") shows " << text(seen) << ", the picture there is " << text(expected);
      ++borderCells;
    }
  EXPECT_EQ(borderCells, 2 * 6 + 3);

  // Interior cells: a complete stack shows its part in full colour; an empty cell shows it paler and
  // greyer, never the bare background.
  const Color background = camera_->backgroundColor;
  int complete = 0, empty = 0;
  for (int r = 1; r + 1 < board_->_rows; ++r)
    for (int c = 1; c + 1 < board_->_columns; ++c) {
      const Slot* slot = board_->_slots[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)].get();
      ASSERT_NE(slot, nullptr);
      const glm::vec2 centre(static_cast<float>(c) + 0.5f, static_cast<float>(r) + 0.5f);
      const Color expected = pictureAt(picture, centre, 3);
      const Piece* piece = slot->piece.get();
      if (!piece) {
        const Color seen = meanAround(*shot, pixelOf(*shot, {centre.x, 0.0f, centre.y}), 2);
        const std::string where = "empty cell (" + std::to_string(c) + ", " + std::to_string(r) + ") shows " + text(seen) +
                                  ", the picture there is " + text(expected);
        EXPECT_GT(distance(seen, background), 0.2f) << where;
        EXPECT_GT(luma(seen), luma(expected) - 0.05f) << where;
        if (saturation(expected) > 0.2f) {
          EXPECT_LT(saturation(seen), saturation(expected)) << where;
        }
        ++empty;
      } else if (piece->GetPieces(std::vector<engine::Ref<Piece>>{}).size() + 1 == engine::meshes::kRingCount) {
        const Color seen = meanAround(*shot, pixelOf(*shot, {centre.x, ringTop, centre.y}), 2);
        EXPECT_LT(distance(seen, expected), tolerance)
            << "complete cell (" << c << ", " << r << ") shows " << text(seen) << ", the picture there is " << text(expected);
        ++complete;
      }
    }
  EXPECT_GT(complete, 0) << "level 0 starts with finished cells";
  EXPECT_GT(empty, 0) << "level 0 starts with empty cells";

  // Every spawn slot holds a stack, and its outermost ring shows the part of the picture of the cell
  // the stack belongs to (sampled on the ring's left side, clear of the tutorial hand).
  ASSERT_EQ(board_->_SpawnSlots.size(), 3u);
  for (std::size_t k = 0; k < board_->_SpawnSlots.size(); ++k) {
    const Slot* spawn = board_->_SpawnSlots[k].get();
    ASSERT_NE(spawn, nullptr);
    Piece* stack = spawn->piece.get();
    ASSERT_NE(stack, nullptr) << "spawn slot " << k << " holds no stack";
    int outermost = static_cast<int>(stack->segmentType);
    for (const engine::Ref<Piece>& p : stack->GetPieces(std::vector<engine::Ref<Piece>>{}))
      if (p) outermost = std::max(outermost, static_cast<int>(p->segmentType));
    const float mid = (engine::meshes::ringInner(outermost) + engine::meshes::ringOuter(outermost)) * 0.5f;
    ASSERT_TRUE(stack->_piecesParent);
    const glm::vec3 corner = stack->_piecesParent->transform().position();
    const glm::vec2 cell(static_cast<float>(stack->SlotId % board_->_columns), static_cast<float>(stack->SlotId / board_->_columns));
    const Color seen = meanAround(*shot, pixelOf(*shot, corner + glm::vec3(0.5f - mid, ringTop, 0.5f)), 1);
    const Color expected = pictureAt(picture, cell + glm::vec2(0.5f - mid, 0.5f), 3);
    EXPECT_LT(distance(seen, expected), 0.12f) << "the stack on spawn slot " << k << " (ring " << outermost << ") shows "
                                               << text(seen) << ", its cell's picture there is " << text(expected);
  }

  // The top bar's blue runs along the top of the screen.
  const auto bar = engine::Texture::load(std::filesystem::path(PICSTACK_DATA_DIR) / "Sprites/Top_Bar.png");
  ASSERT_NE(bar, nullptr);
  const Color barColor = meanAround(*bar, {bar->width() * 3 / 10, 20}, 2);
  for (const int x : {kScreen.x * 3 / 10, kScreen.x * 7 / 10}) {
    const Color seen = meanAround(*shot, {x, 10}, 1);
    EXPECT_LT(distance(seen, barColor), 0.08f) << "at (" << x << ", 10) the screen shows " << text(seen)
                                               << ", the top bar is " << text(barColor);
  }
}

TEST_F(GameScreenshot, TheLargestBoardDrawsInAtMostSixteenCalls) {
  // What a frame costs drawn whole (a frame over the still layer draws only what moves).
  close();
  OPEN_WINDOW_OR_SKIP(kScreen, [](engine::SdlBackendOptions& o) { o.stillLayer = false; });
  const engine::Texture* shot = play(15, 40);
  ASSERT_NE(shot, nullptr);
  keep(*shot, "level15_screenshot.png");
  ASSERT_NE(board_, nullptr);
  EXPECT_EQ(board_->_columns - 2, 7);
  EXPECT_EQ(board_->_rows - 2, 9);
  const engine::RenderStats& stats = backend_->renderStats();
  std::printf("level 15 (7 x 9 cells): %d draw calls, %lld instances\n", stats.drawCalls,
              static_cast<long long>(stats.instances));
  EXPECT_GT(stats.instances, 500);
  EXPECT_LE(stats.drawCalls, 16);
}

}  // namespace
