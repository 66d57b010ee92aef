// The finish of a level in the real game scene: the clean picture fades in over the won board (its
// ring lines go) after the last cell's glow and is whole before the win screen shows, whose shade
// fades in light over the picture; a level picked up on its win shows it at once; a restart in the
// wait and the next level take it away.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "game/board/DragLevelManager.h"
#include "game/board/FinishedPicture.h"
#include "game/board/Slot.h"
#include "game/flow/GameEvents.h"
#include "game/screens/WinView.h"
#include "scenes/play/player_bot.h"
#include "tests/support/ease_curves.h"
#include "tests/support/game_scene_fixture.h"

namespace {

using tq::vorn::game::DragLevelManager;
using tq::vorn::game::FinishedPicture;

constexpr int kLevel = 2;  // 4 x 4 cells

struct Finish {
  Finish() : f(PICSTACK_DATA_DIR, kLevel, 1) {
    f.t.frame();
    board = f.t.scene().findObjectOfType<DragLevelManager>();
    picture = f.t.scene().findObjectOfType<FinishedPicture>();
  }
  // The bot plays until the last cell completes; false when it never does.
  bool playToTheWin() {
    settings.tapNextLevel = false;
    scenes::PlayerBot bot(f.t.engine, settings);
    for (int i = 0; i < 20000 && !board->IsWon(); ++i) {
      bot.tick();
      f.t.frame();
    }
    return board->IsWon();
  }
  void seconds(float s) { f.t.frames(static_cast<int>(s * 60.0f + 0.5f)); }
  engine::SceneObject& sheet() { return picture->_sheet->sceneObject(); }

  scenes::PlayerBotSettings settings;
  testing_support::GameSceneFixture f;
  DragLevelManager* board = nullptr;
  FinishedPicture* picture = nullptr;
};

TEST(Finish, TheCleanPictureFadesInOverTheWonBoardBeforeTheWinScreenShows) {
  engine::CaptureSink log;
  Finish s;
  ASSERT_NE(s.picture, nullptr);
  EXPECT_FALSE(s.sheet().activeSelf());
  ASSERT_TRUE(s.playToTheWin());
  // The win came in this frame; the last cell's glow grows for 1.6 s and nothing covers it.
  s.seconds(1.6f);
  EXPECT_FALSE(s.sheet().activeSelf()) << "the sheet shows before the last cell's glow has grown";
  EXPECT_EQ(s.picture->Shown(), 0.0f);
  // From 1.7 s it fades in over 1 s, easing in and out.
  s.seconds(0.1f + 0.25f);
  ASSERT_TRUE(s.sheet().activeSelf());
  EXPECT_NEAR(s.picture->Shown(), testing_support::curves::inOutSine(0.25f), 0.03f);
  s.seconds(0.5f);
  EXPECT_NEAR(s.picture->Shown(), testing_support::curves::inOutSine(0.75f), 0.03f);
  s.seconds(0.3f);
  EXPECT_FLOAT_EQ(s.picture->Shown(), 1.0f) << "whole at 2.7 s";

  // It lies on the rings' tops over every cell, and shows the board's own picture, mapped alike.
  const engine::Transform& t = s.sheet().transform();
  EXPECT_EQ(t.position(), glm::vec3(1.0f, 0.202f, 1.0f));
  EXPECT_EQ(t.localScale(), glm::vec3(static_cast<float>(s.board->_columns - 2), 1.0f,
                                      static_cast<float>(s.board->_rows - 2)));
  const engine::Material* sheet = s.picture->_sheet->drawnMaterial();
  const engine::Material* cell = s.board->_slots[0][0]->_meshRenderer->drawnMaterial();
  ASSERT_TRUE(sheet && cell);
  EXPECT_EQ(sheet->mainTexture(), cell->mainTexture());
  EXPECT_EQ(sheet->imageRatio(), cell->imageRatio());

  // The win screen at 3 s: its shade comes in from nothing over half a second, light, and leaves the
  // picture to be seen.
  const auto* view = s.f.t.scene().findObjectOfType<tq::vorn::game::WinView>(true);
  ASSERT_NE(view, nullptr);
  for (int i = 0; i < 60 && !view->sceneObject().activeSelf(); ++i) s.f.t.frame();
  const engine::SceneObject* dim = s.f.t.scene().find("Dim");
  ASSERT_NE(dim, nullptr);
  ASSERT_TRUE(dim->transform().parent() == &view->transform());
  const auto* shade = dim->getComponent<engine::Image>();
  EXPECT_LT(shade->alpha(), 0.02f) << "the shade snaps on";
  s.seconds(0.25f);
  EXPECT_NEAR(shade->alpha(), 0.28f * testing_support::curves::outQuad(0.5), 0.01f);
  s.seconds(0.3f);
  EXPECT_FLOAT_EQ(shade->alpha(), 0.28f);
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

TEST(Finish, ARestartInTheWaitNeverShowsItAndTheNextLevelTakesItAway) {
  engine::CaptureSink log;
  {
    Finish s;
    ASSERT_TRUE(s.playToTheWin());
    s.seconds(1.0f);
    s.board->RestartLevel();
    s.seconds(2.5f);
    EXPECT_FALSE(s.sheet().activeSelf());
  }
  {
    Finish s;
    ASSERT_TRUE(s.playToTheWin());
    s.seconds(3.0f);
    ASSERT_TRUE(s.sheet().activeSelf());
    s.board->NextLevel();
    s.f.t.frame();
    EXPECT_FALSE(s.sheet().activeSelf());
    EXPECT_EQ(s.picture->Shown(), 0.0f);
  }
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

}  // namespace
