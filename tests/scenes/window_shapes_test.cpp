// The game in windows of every shape, changed while it runs: portrait, a tall phone, square, landscape
// and very wide. The board stays whole on screen, under the top bar, and as large as on the portrait
// screen its camera placements are made for, relative to the room the window gives it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/camera/camera.h"
#include "engine/camera/cameras.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "game/board/DragLevelManager.h"
#include "tests/support/game_scene_fixture.h"

namespace {

using tq::vorn::game::DragLevelManager;

struct Shown {
  engine::UiRect board;  // the board and its spawn row on screen
  engine::UiRect room;   // the window's height between the bottom margin and the top bar, full width
};

// Plays level `level` in a window resized to `screen` and reads where the board shows.
Shown showIn(int level, glm::ivec2 screen) {
  testing_support::GameSceneFixture f(PICSTACK_DATA_DIR, level, 1);
  f.t.frames(5);
  f.t.backend.setScreenSize(screen);
  f.t.frames(2);
  const auto* board = f.t.scene().findObjectOfType<DragLevelManager>();
  const engine::Camera* camera = f.t.engine.cameras().main();
  const engine::SceneObject* bar = f.t.scene().find("TopBar");
  EXPECT_TRUE(board && camera && bar);
  if (!board || !camera || !bar) return {};
  const float columns = static_cast<float>(board->_columns), rows = static_cast<float>(board->_rows);
  engine::UiRect shown{glm::vec2(1e9f), glm::vec2(-1e9f)};
  // The ground corners from the spawn row's front edge to the far border, and the far edge's stacks' tops.
  for (const glm::vec3 corner : {glm::vec3(0, 0, -1), glm::vec3(columns, 0, -1), glm::vec3(0, 0.2f, rows),
                                 glm::vec3(columns, 0.2f, rows)}) {
    const glm::vec2 at(camera->worldToScreenPoint(corner));
    shown.min = glm::min(shown.min, at);
    shown.max = glm::max(shown.max, at);
  }
  const float barBottom = bar->getComponent<engine::RectTransform>()->screenBounds().min.y;
  return {shown, {{0.0f, 0.0f}, {static_cast<float>(screen.x), barBottom}}};
}

TEST(WindowShapes, TheBoardStaysWholeUnderTheTopBarAndAsLargeAsTheWindowAllows) {
  engine::CaptureSink log;
  for (const int level : {0, 15}) {
    const Shown reference = showIn(level, {1080, 1920});
    const glm::vec2 referenceShare = reference.board.size() / reference.room.size();
    for (const glm::ivec2 screen : {glm::ivec2(540, 960), glm::ivec2(720, 1600), glm::ivec2(1200, 1200),
                                    glm::ivec2(1600, 900), glm::ivec2(2400, 800), glm::ivec2(3200, 600)}) {
      SCOPED_TRACE("level " + std::to_string(level) + " in " + std::to_string(screen.x) + " x " +
                   std::to_string(screen.y));
      const Shown shown = showIn(level, screen);
      constexpr float px = 1.0f;
      EXPECT_GE(shown.board.min.x, shown.room.min.x - px);
      EXPECT_LE(shown.board.max.x, shown.room.max.x + px);
      EXPECT_GE(shown.board.min.y, shown.room.min.y - px);
      EXPECT_LE(shown.board.max.y, shown.room.max.y + px) << "the top bar covers the board";
      // As large as on the portrait screen in the dimension the window limits.
      const glm::vec2 share = shown.board.size() / shown.room.size();
      EXPECT_GE(std::max(share.x / referenceShare.x, share.y / referenceShare.y), 0.98f)
          << "the board shows at " << share.x << " of the width and " << share.y << " of the height; on the "
          << "portrait screen at " << referenceShare.x << " and " << referenceShare.y;
    }
  }
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

}  // namespace
