// The real game scene drawn through SDL's offscreen driver (Mesa's software rasteriser in CI), started
// as the app starts it, for a first-time player in a fresh user folder. The frame is checked at known
// points: lighting, filtering and antialiasing move colours a little, a misplaced board, a missing
// stack or an undrawn cell moves them a lot. Skips where no GL context can be made.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>
#include <unistd.h>

#include "app/screenshot.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/camera/camera.h"
#include "engine/camera/cameras.h"
#include "engine/engine.h"
#include "engine/render/meshes.h"
#include "engine/render/texture.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/store/key_value_store.h"
#include "game/board/DragLevelManager.h"
#include "game/board/Piece.h"
#include "game/board/Slot.h"
#include "scenes/scenes.h"

namespace {

using engine::Color;
using tq::vorn::game::DragLevelManager;
using tq::vorn::game::Piece;
using tq::vorn::game::Slot;

constexpr glm::ivec2 kScreen{540, 960};
constexpr float kCell = 128.0f;  // picture pixels a cell

float luma(const Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }
float saturation(const Color& c) {
  const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
  return hi <= 0.0f ? 0.0f : (hi - lo) / hi;
}
float distance(const Color& a, const Color& b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}
std::string text(const Color& c) {
  char s[64];
  std::snprintf(s, sizeof s, "(%.2f, %.2f, %.2f)", c.r, c.g, c.b);
  return s;
}

// The mean colour of a square block of an image around a pixel counted from the top left.
Color meanAround(const engine::Texture& image, glm::ivec2 at, int radius) {
  Color sum{0, 0, 0, 1};
  int n = 0;
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx) {
      const Color c = image.pixel(at.x + dx, at.y + dy);
      sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, 1};
      ++n;
    }
  return {sum.r / static_cast<float>(n), sum.g / static_cast<float>(n), sum.b / static_cast<float>(n), 1};
}

class GameScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    userDir_ = std::filesystem::temp_directory_path() / ("picstack-shot-" + name + "-" + std::to_string(::getpid()));
    std::error_code ec;
    std::filesystem::remove_all(userDir_, ec);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::SdlBackendOptions options;
    options.windowSize = kScreen;
    options.hidden = true;
    options.fixedStep = true;
    options.audio = false;
    options.haptics = false;
    std::string why;
    backend_ = engine::SdlBackend::create(options, &why);
    if (!backend_) GTEST_SKIP() << "no GL context can be made on this machine, so the game is not drawn: " << why;
    engine::EngineOptions engineOptions;
    engineOptions.dataPath = PICSTACK_DATA_DIR;
    engineOptions.userPath = userDir_;
    engine_ = std::make_unique<engine::Engine>(*backend_, engineOptions);
  }

  void TearDown() override {
    engine_.reset();
    backend_.reset();
    std::error_code ec;
    std::filesystem::remove_all(userDir_, ec);
  }

  // Starts the app's way (the launch scene hands over to the game) on the stored level, runs `frames`
  // frames and captures the last one.
  const engine::Texture* play(int level, int frames) {
    if (level > 0) engine_->store().setInt("Level", level);
    scenes::registerScenes(engine_->scenes());
    engine_->scenes().load(scenes::kLaunchScene);
    engine_->scenes().applyPendingLoad();
    engine_->run(frames - 1);
    backend_->requestCapture();
    engine_->run(1);
    board_ = engine_->scene().findObjectOfType<DragLevelManager>(true);
    camera_ = engine_->cameras().main();
    return backend_->capture().get();
  }

  // The pixel a world point shows at, counted from the top left of the image.
  glm::ivec2 pixelOf(const engine::Texture& image, glm::vec3 world) const {
    const glm::vec3 s = camera_->worldToScreenPoint(world);
    return {static_cast<int>(std::floor(s.x)), image.height() - 1 - static_cast<int>(std::floor(s.y))};
  }

  // The level picture's colour at a board point (x, z), averaged over what a few screen pixels cover.
  Color pictureAt(const engine::Texture& picture, glm::vec2 boardPoint, int radius = 6) const {
    const glm::ivec2 at(static_cast<int>(boardPoint.x * kCell), picture.height() - 1 - static_cast<int>(boardPoint.y * kCell));
    return meanAround(picture, at, radius);
  }

  std::filesystem::path userDir_;
  std::unique_ptr<engine::SdlBackend> backend_;
  std::unique_ptr<engine::Engine> engine_;
  DragLevelManager* board_ = nullptr;
  engine::Camera* camera_ = nullptr;
};

TEST_F(GameScreenshot, LevelZeroShowsTheBoardItsStacksAndTheTopBar) {
  const engine::Texture* shot = play(0, 120);
  ASSERT_NE(shot, nullptr);
  ASSERT_EQ(glm::ivec2(shot->width(), shot->height()), kScreen);
  const std::filesystem::path file = std::filesystem::absolute("level0_screenshot.png");
  if (app::writePng(*shot, file)) std::printf("level 0 screenshot: %s\n", file.c_str());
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
  const engine::Texture* shot = play(15, 40);
  ASSERT_NE(shot, nullptr);
  const std::filesystem::path file = std::filesystem::absolute("level15_screenshot.png");
  if (app::writePng(*shot, file)) std::printf("level 15 screenshot: %s\n", file.c_str());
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
