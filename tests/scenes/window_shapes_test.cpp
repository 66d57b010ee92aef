// The game in windows of every shape, changed while it runs: portrait phones, a tall phone, tablets
// both ways, square, landscape phones and very wide windows. The board stays whole on screen and
// clear of the controls, as large as on the portrait screen its camera placements are made for (in
// landscape, over most of the window's height); every control a finger taps is at least 44 pixels
// square at 1x and answers a tap anywhere within that; and the win card leaves the finished picture
// in sight.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/camera/cameras.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"
#include "game/board/DragLevelManager.h"
#include "game/flow/GameEvents.h"
#include "game/flow/UIManager.h"
#include "tests/support/game_scene_fixture.h"

namespace {

using tq::vorn::game::DragLevelManager;

std::string nameOf(glm::ivec2 screen) { return std::to_string(screen.x) + " x " + std::to_string(screen.y); }

engine::UiRect boundsOf(const engine::SceneObject& object) {
  return object.getComponent<engine::RectTransform>()->screenBounds();
}

bool overlap(const engine::UiRect& a, const engine::UiRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// The board and its spawn row on screen: the ground corners from the spawn row's front edge to the
// far border, and the far edge's stack tops.
engine::UiRect boardOnScreen(testing_support::GameSceneFixture& f) {
  const auto* board = f.t.scene().findObjectOfType<DragLevelManager>();
  const engine::Camera* camera = f.t.engine.cameras().main();
  EXPECT_TRUE(board && camera);
  if (!board || !camera) return {};
  const float columns = static_cast<float>(board->_columns), rows = static_cast<float>(board->_rows);
  engine::UiRect shown{glm::vec2(1e9f), glm::vec2(-1e9f)};
  for (const glm::vec3 corner : {glm::vec3(0, 0, -1), glm::vec3(columns, 0, -1), glm::vec3(0, 0.2f, rows),
                                 glm::vec3(columns, 0.2f, rows)}) {
    const glm::vec2 at(camera->worldToScreenPoint(corner));
    shown.min = glm::min(shown.min, at);
    shown.max = glm::max(shown.max, at);
  }
  return shown;
}

// Plays `level` in a window turned to `screen` a few frames in.
struct Shaped {
  Shaped(int level, glm::ivec2 size) : f(PICSTACK_DATA_DIR, level, 1), screen(size) {
    f.t.frames(5);
    f.t.backend.setScreenSize(screen);
    f.t.frames(2);
  }
  engine::SceneObject& find(const char* name) {
    engine::SceneObject* object = f.t.scene().find(name);
    EXPECT_NE(object, nullptr) << name;
    return *object;
  }
  testing_support::GameSceneFixture f;
  glm::ivec2 screen;
};

TEST(WindowShapes, TheBoardStaysWholeClearOfTheControlsAndAsLargeAsTheWindowAllows) {
  engine::CaptureSink log;
  for (const int level : {0, 15}) {
    Shaped reference(level, {1080, 1920});
    // The board's share of the room under the top bar.
    const auto shareOf = [](Shaped& s) {
      return boardOnScreen(s.f).size() / glm::vec2(static_cast<float>(s.screen.x), boundsOf(s.find("TopBar")).min.y);
    };
    const glm::vec2 referenceShare = shareOf(reference);
    for (const glm::ivec2 screen : {glm::ivec2(540, 960), glm::ivec2(720, 1600), glm::ivec2(1200, 1200),
                                    glm::ivec2(768, 1024), glm::ivec2(1024, 768), glm::ivec2(1600, 900),
                                    glm::ivec2(844, 390), glm::ivec2(2400, 800), glm::ivec2(3200, 600)}) {
      SCOPED_TRACE("level " + std::to_string(level) + " in " + nameOf(screen));
      Shaped s(level, screen);
      const engine::UiRect board = boardOnScreen(s.f);
      const engine::UiRect window{{0.0f, 0.0f}, glm::vec2(screen)};
      constexpr float px = 1.0f;
      EXPECT_TRUE(window.contains(board.min + px) && window.contains(board.max - px)) << "the board runs off the window";
      for (const char* control : {"TopBar", "GearButton"})
        EXPECT_FALSE(overlap(boundsOf(s.find(control)), {board.min + px, board.max - px})) << control << " covers the board";

      const bool landscape = screen.x > screen.y;
      if (landscape) {
        // The board's depth is what a wide window is short of: it takes the height.
        EXPECT_GE(board.size().y / static_cast<float>(screen.y), 0.78f) << "the board leaves the height unused";
      } else {
        // As large as on the portrait screen, in the dimension the window limits.
        const glm::vec2 share = shareOf(s);
        EXPECT_GE(std::max(share.x / referenceShare.x, share.y / referenceShare.y), 0.98f)
            << "the board shows at " << share.x << " of the width and " << share.y << " of the height; on the "
            << "portrait screen at " << referenceShare.x << " and " << referenceShare.y;
      }
    }
  }
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

// The controls a finger taps, on the screen they show on.
struct Target {
  const char* name;
  const char* screen;  // "play", "menu" (the gear opened), "win", "fail"
};

TEST(WindowShapes, EveryTapTargetIsAtLeast44PixelsAndAnswersAllOverThem) {
  engine::CaptureSink log;
  const Target targets[] = {{"RestartButton", "play"}, {"GearButton", "play"},  {"SoundButton", "menu"},
                            {"MusicButton", "menu"},   {"HapticButton", "menu"}, {"NextLevelButton", "win"},
                            {"RetryButton", "fail"}};
  constexpr float kTarget = 44.0f;
  for (const glm::ivec2 screen : {glm::ivec2(390, 844), glm::ivec2(844, 390), glm::ivec2(320, 568), glm::ivec2(568, 320),
                                  glm::ivec2(768, 1024), glm::ivec2(1024, 768), glm::ivec2(1200, 400),
                                  glm::ivec2(1920, 1080)}) {
    SCOPED_TRACE(nameOf(screen));
    Shaped s(3, screen);
    auto* ui = dynamic_cast<tq::vorn::game::UIManager*>(s.f.t.scene().findObjectOfType<tq::vorn::game::UIManager>());
    ASSERT_NE(ui, nullptr);
    float smallest = 1e9f;
    std::string showing = "play";
    const auto show = [&](const std::string& screenName) {
      if (screenName == showing) return;
      if (screenName == "menu") s.f.t.backend.tap(boundsOf(s.find("GearButton")).center());
      if (screenName == "win") ui->Receive(tq::vorn::game::EventLevelComplete(true));
      if (screenName == "fail") {
        s.find("WinView").setActive(false);
        ui->Receive(tq::vorn::game::EventLevelFailed{});
      }
      // The menu's slide and the win screen's pop are over after 2 s.
      s.f.t.frames(120);
      showing = screenName;
    };
    for (const Target& target : targets) {
      SCOPED_TRACE(target.name);
      show(target.screen);
      const engine::SceneObject& object = s.find(target.name);
      const engine::UiRect at = boundsOf(object);
      smallest = std::min({smallest, at.size().x, at.size().y});
      EXPECT_GE(at.size().x, kTarget);
      EXPECT_GE(at.size().y, kTarget);
      // A fingertip 20 px off the centre in any direction still lands on the control.
      for (const glm::vec2 off : {glm::vec2(0, 20), glm::vec2(0, -20), glm::vec2(20, 0), glm::vec2(-20, 0)}) {
        const engine::Graphic* hit = s.f.t.engine.ui().raycast(at.center() + off);
        EXPECT_TRUE(hit && (&hit->sceneObject() == &object || hit->sceneObject().transform().parent() == &object.transform()))
            << "a tap " << off.x << ", " << off.y << " px from the centre finds "
            << (hit ? hit->sceneObject().name() : std::string("nothing"));
      }
    }
    RecordProperty("smallest_target_" + std::to_string(screen.x) + "x" + std::to_string(screen.y),
                   std::to_string(smallest));
    std::printf("smallest tap target in %s: %.1f px\n", nameOf(screen).c_str(), smallest);
  }
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

TEST(WindowShapes, TheWinCardLeavesTheFinishedPictureInSight) {
  engine::CaptureSink log;
  for (const int level : {0, 15}) {
    for (const glm::ivec2 screen : {glm::ivec2(390, 844), glm::ivec2(1080, 1920), glm::ivec2(768, 1024),
                                    glm::ivec2(844, 390), glm::ivec2(1024, 768), glm::ivec2(1200, 400)}) {
      SCOPED_TRACE("level " + std::to_string(level) + " in " + nameOf(screen));
      Shaped s(level, screen);
      auto* ui = s.f.t.scene().findObjectOfType<tq::vorn::game::UIManager>();
      ASSERT_NE(ui, nullptr);
      ui->Receive(tq::vorn::game::EventLevelComplete(true));
      s.f.t.frames(120);
      // The spawn row, empty once the level is won, may go under the card; the picture may not.
      engine::UiRect picture = boardOnScreen(s.f);
      const auto* board = s.f.t.scene().findObjectOfType<DragLevelManager>();
      const engine::Camera* camera = s.f.t.engine.cameras().main();
      picture.min.y = std::max(picture.min.y, camera->worldToScreenPoint(glm::vec3(0, 0, 0)).y);
      ASSERT_NE(board, nullptr);
      for (const char* part : {"BgImage", "WinImage", "NextLevelButton"})
        EXPECT_FALSE(overlap(boundsOf(s.find(part)), picture)) << part << " covers the finished picture";
    }
  }
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

}  // namespace
