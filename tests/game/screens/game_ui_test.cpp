// The game scene's screens as the scene builds them: every asset found, the screens' start state, and
// a player's path through the gear menu, a setting, the level label and the win screen.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/flow/GameEvents.h"
#include "game/flow/UIManager.h"
#include "game/model/GameModel.h"
#include "game/screens/GamePlayView.h"
#include "scenes/ui/game_ui.h"
#include "tests/support/test_engine.h"

namespace {

using namespace tq::vorn::game;

// Runs the real scene builder in a headless engine and drives the result as a player would, with
// pointer events and frames. The constructor builds the screens, hands the model to the UI manager
// and runs one frame, and the tests then tap controls or send the manager events. They read the
// outcome from the active objects, labels, model, audio backend and screen rectangles.
struct GameUiFixture {
  GameUiFixture() : t(PICSTACK_DATA_DIR) {
    ui = scenes::buildGameUi(t.scene());
    // Null if the built manager is of another type. The injection below is skipped then, so that a
    // test can report it instead of crashing here.
    manager = dynamic_cast<UIManager*>(ui.uiManager.get());
    model = std::make_shared<GameModel>(t.engine);
    if (manager) manager->InjectModel(model);
    t.frame();
  }
  void tap(const engine::Component& control) {
    // The point is taken once, before the press, so the release lands on the same spot even if the
    // control moves in between.
    const glm::vec2 at = control.sceneObject().getComponent<engine::RectTransform>()->screenBounds().center();
    t.backend.push({engine::PointerEvent::Type::Down, 0, at});
    t.frame();
    t.backend.push({engine::PointerEvent::Type::Up, 0, at});
    t.frame();
  }

  // Declared before the engine, so it exists while the engine and the scene are built and is
  // destroyed after them.
  engine::CaptureSink log;
  testing_support::TestEngine t;
  scenes::GameUi ui;
  UIManager* manager = nullptr;
  std::shared_ptr<GameModel> model;
};

TEST(GameUi, BuildsEveryScreenWithItsAssetsAndStartsOnTheGameplayScreenWithTheMusicOn) {
  GameUiFixture f;
  ASSERT_NE(f.manager, nullptr);
  // The message after << is evaluated on failure alone, when the list has at least one entry, so
  // front() is valid.
  EXPECT_TRUE(f.log.errors().empty()) << f.log.errors().front();
  // Goes over pointers to the references, so a missing button is reported and not dereferenced.
  for (const auto* ref : {&f.ui.restartButton, &f.ui.gearButton, &f.ui.soundButton, &f.ui.musicButton,
                          &f.ui.hapticButton, &f.ui.nextLevelButton, &f.ui.retryButton})
    EXPECT_TRUE(ref->exists());
  EXPECT_TRUE(f.ui.gamePlayView->activeSelf());
  EXPECT_FALSE(f.ui.winView->activeSelf());
  EXPECT_FALSE(f.ui.failView->activeSelf());
  EXPECT_FALSE(f.ui.tutorialImage->activeSelf());
  EXPECT_FALSE(f.ui.tutorialImage2->activeSelf());
  EXPECT_TRUE(f.ui.music->activeSelf());
  EXPECT_EQ(f.t.backend.audio().playingLoops(), std::vector<std::string>{"Music"});
}

TEST(GameUi, APlayerOpensTheGearMenuTurnsTheMusicOffAndGoesOnFromTheWinScreen) {
  GameUiFixture f;
  f.tap(*f.ui.gearButton);
  // 40 frames, about two thirds of a second at 60 a second, give the menu time to open; tap()
  // reads the button's position when it is called.
  f.t.frames(40);
  f.tap(*f.ui.musicButton);
  // The music started on, so one press stores 0. The music object and the audio backend must
  // follow.
  EXPECT_EQ(f.model->SoundTrac(), 0);
  EXPECT_FALSE(f.ui.music->activeSelf());
  EXPECT_TRUE(f.t.backend.audio().playingLoops().empty());
  auto* view = f.ui.gamePlayView->getComponent<GamePlayView>();
  EXPECT_EQ(f.ui.musicButton->sceneObject().getComponent<engine::Image>()->sprite(), view->SoundTracOff);

  // Changing the model is followed by the event, which is what makes the label take the new
  // number.
  f.model->Level(3);
  f.manager->Receive(EventCreateLevel{});
  EXPECT_EQ(f.ui.levelText->text(), "Level 3 ");

  f.manager->Receive(EventLevelComplete{});
  // Five seconds at 60 frames each, as the win screen is not expected at once.
  f.t.frames(5 * 60);
  ASSERT_TRUE(f.ui.winView->activeSelf());
  // The audio record is not cleared in this test, so the count also covers the gear and music
  // taps.
  EXPECT_EQ(f.t.backend.audio().oneShots().size(), 1u);
  f.tap(*f.ui.nextLevelButton);
  EXPECT_FALSE(f.ui.winView->activeSelf());
  EXPECT_TRUE(f.ui.gamePlayView->activeSelf());
}

// Whatever size the window takes after the start (a shrink, a turn to landscape, a very wide one), the
// gear opens its three buttons right under it, on screen, and they answer taps.
TEST(GameUi, TheGearMenuOpensUnderTheGearAfterAnyResize) {
  for (const glm::ivec2 screen : {glm::ivec2(540, 960), glm::ivec2(1600, 900), glm::ivec2(1200, 1200),
                                  glm::ivec2(2400, 800), glm::ivec2(720, 1600)}) {
    SCOPED_TRACE(std::to_string(screen.x) + " x " + std::to_string(screen.y));
    GameUiFixture f;
    // Lets the screen settle at the starting size first, so the size below is a real change and
    // not the first layout.
    f.t.frames(30);
    f.t.backend.setScreenSize(screen);
    // One frame at the new size before tap() reads where the gear is.
    f.t.frame();
    f.tap(*f.ui.gearButton);
    f.t.frames(40);
    const engine::UiRect gear = f.ui.gearButton->sceneObject().getComponent<engine::RectTransform>()->screenBounds();
    const engine::UiRect whole{{0.0f, 0.0f}, glm::vec2(screen)};
    // Screen y grows upward. Each button is compared with the one before it, starting from the
    // gear: with a gear 100 high centred at 900, the first button must be centred below 810, and
    // if it is at 800 the next must be below 710.
    float above = gear.center().y;
    for (const engine::Button* button : {f.ui.soundButton.get(), f.ui.musicButton.get(), f.ui.hapticButton.get()}) {
      const engine::UiRect at = button->sceneObject().getComponent<engine::RectTransform>()->screenBounds();
      EXPECT_NEAR(at.center().x, gear.center().x, 1.0f) << button->sceneObject().name();
      EXPECT_LT(at.center().y, above - gear.size().y * 0.9f) << button->sceneObject().name() << " is not under the one before";
      // With both corners inside the window, the whole rectangle is inside.
      EXPECT_TRUE(whole.contains(at.min) && whole.contains(at.max)) << button->sceneObject().name() << " is off screen";
      above = at.center().y;
    }
    f.tap(*f.ui.musicButton);
    EXPECT_EQ(f.model->SoundTrac(), 0);
  }
}

// Every screen stays whole inside windows of any shape: the top bar's controls, the version label,
// both hints and the win and fail screens' panels and buttons.
TEST(GameUi, EveryScreenFitsWholeInWindowsOfAnyShape) {
  for (const glm::ivec2 screen : {glm::ivec2(1080, 1920), glm::ivec2(720, 1600), glm::ivec2(1200, 1200),
                                  glm::ivec2(1600, 900), glm::ivec2(2400, 800)}) {
    SCOPED_TRACE(std::to_string(screen.x) + " x " + std::to_string(screen.y));
    GameUiFixture f;
    f.t.backend.setScreenSize(screen);
    // Hints, fail screen and win screen are all shown together. They may overlap, since this test
    // measures rectangles and taps nothing.
    f.ui.tutorialImage->setActive(true);
    f.ui.tutorialImage2->setActive(true);
    f.ui.failView->setActive(true);
    f.manager->Receive(EventLevelComplete{});
    f.t.frames(5 * 60);
    ASSERT_TRUE(f.ui.winView->activeSelf());
    const engine::UiRect whole{{0.0f, 0.0f}, glm::vec2(screen)};
    std::vector<const engine::SceneObject*> parts{&f.ui.restartButton->sceneObject(), &f.ui.gearButton->sceneObject(),
                                                  f.ui.tutorialImage.get(), f.ui.tutorialImage2.get(),
                                                  &f.ui.nextLevelButton->sceneObject(), &f.ui.retryButton->sceneObject()};
    // These parts have no handle in GameUi and are looked up by name. One that is not found is
    // skipped here and caught by the count below.
    for (const char* name : {"VersionText", "BgImage", "WinImage", "Panel"})
      if (const engine::SceneObject* o = f.t.scene().find(name)) parts.push_back(o);
    // Six parts from GameUi plus four by name. Without this check a renamed object would silently
    // drop out of the test.
    EXPECT_EQ(parts.size(), 10u);
    for (const engine::SceneObject* part : parts) {
      const engine::UiRect at = part->getComponent<engine::RectTransform>()->screenBounds();
      EXPECT_TRUE(whole.contains(at.min) && whole.contains(at.max)) << part->name() << " runs off the window";
    }
  }
}

}  // namespace
