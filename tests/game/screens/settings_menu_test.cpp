// The expanding settings menu: where its items go (in the menu's own space, so they follow it when the
// screen changes size), their fades, and the main button's half turn.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "game/screens/SettingsMenu.h"
#include "game/screens/SettingsMenuItem.h"
#include "tests/game/screens/screens_fixture.h"
#include "tests/support/ease_curves.h"

namespace {

using screens_testing::ScreensFixture;
namespace curves = testing_support::curves;

struct MenuFixture : ScreensFixture {
  // `inactiveItem`: the index of an item whose object is inactive as the scene loads, or -1.
  explicit MenuFixture(int itemCount, int inactiveItem = -1) {
    {
      engine::Scene::Construction construction(scene());
      engine::SceneObject& menuObject = element("Menu", {300, 700}, {160, 160});
      gear = &button("Gear", {0, 0}, &menuObject.transform());
      for (int i = 0; i < itemCount; ++i) {
        // Scattered where the scene put them; the menu gathers them under the gear at start.
        engine::SceneObject& o = element("Item", {-200.0f * static_cast<float>(i + 1), -300}, {160, 160},
                                         &menuObject.transform());
        o.addComponent<engine::Image>();
        items.push_back(&o.addComponent<SettingsMenuItem>());
        if (i == inactiveItem) o.setActive(false);
      }
      menu = &menuObject.addComponent<SettingsMenu>();
      menu->spacing = {0.0f, 80.0f};
      menu->rotationDuration = 0.25f;
      menu->expandDuration = 0.3f;
      menu->collapseDuration = 0.2f;
      menu->expandFadeDuration = 0.15f;  // each duration its own, so none can stand in for another
      menu->collapseFadeDuration = 0.1f;
    }
    seconds(0.5f);
  }

  // In the menu's own space.
  glm::vec2 itemPosition(int i) const {
    return glm::vec2(items[static_cast<std::size_t>(i)]->transform().localPosition());
  }
  float itemAlpha(int i) const { return items[static_cast<std::size_t>(i)]->img->alpha(); }
  // Whether the gear stands turned by that many degrees about the screen's normal.
  bool gearTurnedBy(float degrees) const {
    const glm::quat expected = engine::quatFromEulerDegrees({0.0f, 0.0f, degrees});
    return std::abs(glm::dot(gear->transform().rotation(), expected)) > 0.99999f;
  }

  engine::Button* gear = nullptr;
  std::vector<SettingsMenuItem*> items;
  SettingsMenu* menu = nullptr;
};

TEST(SettingsMenu, ExpandsItemsOneSpacingApartFromTheRecordedButtonAndCollapsesThemBackOntoIt) {
  MenuFixture f(3);
  const glm::vec2 anchor = f.menu->mainButtonPosition();
  EXPECT_EQ(anchor, glm::vec2(f.gear->transform().localPosition()));
  EXPECT_EQ(f.gear->transform().siblingIndex(), 3) << "the main button is drawn above the items";
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(glm::distance(f.itemPosition(i), anchor), 0.0f, 1e-3f) << "collapsed at start";
    EXPECT_EQ(f.itemAlpha(i), 0.0f);
  }

  f.tap(*f.gear);
  EXPECT_TRUE(f.menu->isExpanded());
  f.seconds(0.5f);
  for (int i = 0; i < 3; ++i) {
    const glm::vec2 expected = anchor + glm::vec2(0.0f, 80.0f * static_cast<float>(i + 1));
    EXPECT_NEAR(f.itemPosition(i).x, expected.x, 1e-3f);
    EXPECT_NEAR(f.itemPosition(i).y, expected.y, 1e-3f) << "item " << i;
    EXPECT_EQ(f.itemAlpha(i), 1.0f);
  }
  EXPECT_TRUE(f.gearTurnedBy(180.0f));

  f.tap(*f.gear);
  EXPECT_FALSE(f.menu->isExpanded());
  EXPECT_TRUE(f.gearTurnedBy(0.0f)) << "each turn starts again from 0";
  f.seconds(0.5f);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(f.itemPosition(i).x, anchor.x, 1e-3f);
    EXPECT_NEAR(f.itemPosition(i).y, anchor.y, 1e-3f);
    EXPECT_EQ(f.itemAlpha(i), 0.0f);
  }
  EXPECT_TRUE(f.gearTurnedBy(180.0f)) << "collapsing turns the same way as expanding";
}

// Sampled 6 frames (0.1 s) into each: items move out easing back past their places (OutBack, 0.3 s)
// and fade in from nothing (0.15 s); they come back dipping outward first (InBack, 0.2 s) and fade
// out (0.1 s); the gear turns half a turn from 0 each time (0.25 s). The fades and the turn ease out
// (the library's default, out-quad).
TEST(SettingsMenu, EveryMoveFadeAndTurnTakesItsOwnDurationAndEase) {
  MenuFixture f(3);
  const glm::vec2 anchor = f.menu->mainButtonPosition();
  const auto gearAt = [&f](double degrees) {
    return f.gearTurnedBy(static_cast<float>(degrees)) || f.gearTurnedBy(static_cast<float>(-degrees));
  };
  f.tap(*f.gear);
  f.t.frames(6);
  for (int i = 0; i < 3; ++i) {
    const double out = 80.0 * (i + 1);
    EXPECT_NEAR(f.itemPosition(i).y, anchor.y + out * curves::outBack(6.0 / 18.0), 1e-3) << "item " << i;
    EXPECT_NEAR(f.itemAlpha(i), curves::outQuad(6.0 / 9.0), 1e-4) << "item " << i;
  }
  EXPECT_TRUE(gearAt(180.0 * curves::outQuad(6.0 / 15.0)));

  f.seconds(0.5f);
  f.tap(*f.gear);
  f.t.frames(3);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(f.itemAlpha(i), 1.0 - curves::outQuad(3.0 / 6.0), 1e-4) << "item " << i;
  f.t.frames(3);
  for (int i = 0; i < 3; ++i) {
    const double out = 80.0 * (i + 1);
    EXPECT_NEAR(f.itemPosition(i).y, anchor.y + out - out * curves::inBack(6.0 / 12.0), 1e-3) << "item " << i;
    EXPECT_EQ(f.itemAlpha(i), 0.0f);
  }
  EXPECT_TRUE(gearAt(180.0 * curves::outQuad(6.0 / 15.0)));
}

// An expand clicked while the items still fade out starts their fade-in from nothing, not from where
// the fade-out has got to.
TEST(SettingsMenu, AnExpandWhileTheItemsFadeOutFadesThemInFromNothing) {
  MenuFixture f(3);
  f.menu->collapseFadeDuration = 1.0f;
  f.tap(*f.gear);
  f.seconds(0.5f);
  f.tap(*f.gear);
  f.t.frames(3);
  ASSERT_GT(f.itemAlpha(0), 0.5f) << "still mostly shown";
  f.tap(*f.gear);
  f.t.frames(3);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(f.itemAlpha(i), curves::outQuad(3.0 / 9.0), 1e-4) << "item " << i;
}

TEST(SettingsMenu, WithoutItemsAClickOnlyTurnsTheButton) {
  MenuFixture f(0);
  for (int click = 0; click < 2; ++click) {
    f.tap(*f.gear);
    f.seconds(0.5f);
    EXPECT_TRUE(f.gearTurnedBy(180.0f));
  }
}

// Running tweens are not stopped: the collapse wins only because it ends after the expand.
TEST(SettingsMenu, ASecondQuickClickCollapsesWhileTheExpandIsStillRunning) {
  MenuFixture f(3);
  f.menu->collapseDuration = f.menu->expandDuration;
  f.menu->collapseFadeDuration = f.menu->expandFadeDuration;
  const glm::vec2 anchor = f.menu->mainButtonPosition();
  f.tap(*f.gear);
  f.t.frames(3);
  EXPECT_GT(f.itemPosition(2).y, anchor.y) << "on its way out";
  f.tap(*f.gear);
  EXPECT_FALSE(f.menu->isExpanded());
  f.seconds(1.0f);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(f.itemPosition(i).y, anchor.y, 1e-3f);
    EXPECT_EQ(f.itemAlpha(i), 0.0f);
  }
}

// The menu sits at a fixed place of its canvas; after the screen changes size (a shrink, a turn to
// landscape) its items still open beside the gear, one scaled spacing apart, and gather under it.
TEST(SettingsMenu, OpensBesideTheGearAfterTheScreenChangesSize) {
  for (const glm::ivec2 screen : {glm::ivec2(540, 960), glm::ivec2(1920, 1080), glm::ivec2(3000, 900)}) {
    SCOPED_TRACE(std::to_string(screen.x) + " x " + std::to_string(screen.y));
    MenuFixture f(3);
    f.t.backend.setScreenSize(screen);
    f.t.frame();
    const float scale = f.canvasObject->getComponent<engine::Canvas>()->scaleFactor();
    const glm::vec2 gear(f.gear->transform().position());
    f.tap(*f.gear);
    f.seconds(0.5f);
    for (int i = 0; i < 3; ++i) {
      const glm::vec2 item(f.items[static_cast<std::size_t>(i)]->transform().position());
      EXPECT_NEAR(item.x, gear.x, 1e-2f) << "item " << i;
      EXPECT_NEAR(item.y, gear.y + 80.0f * scale * static_cast<float>(i + 1), 1e-2f) << "item " << i;
    }
    f.tap(*f.gear);
    f.seconds(0.5f);
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(glm::distance(glm::vec2(f.items[static_cast<std::size_t>(i)]->transform().position()), gear), 0.0f,
                  1e-2f);
  }
}

// An item whose object is inactive as the scene loads has not taken its transform yet: the menu says
// so and runs with the others; once the item is active it opens and closes with them.
TEST(SettingsMenu, AnItemInactiveAtLoadIsReportedAndJoinsOnceActive) {
  engine::CaptureSink log;
  MenuFixture f(3, 1);
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("inactive"), std::string::npos) << log.errors()[0];
  const glm::vec2 anchor = f.menu->mainButtonPosition();
  f.tap(*f.gear);
  f.seconds(0.5f);
  EXPECT_NEAR(f.itemPosition(2).y, anchor.y + 240.0f, 1e-3f);

  f.items[1]->sceneObject().setActive(true);
  f.tap(*f.gear);
  f.seconds(0.5f);
  f.tap(*f.gear);
  f.seconds(0.5f);
  EXPECT_NEAR(f.itemPosition(1).y, anchor.y + 160.0f, 1e-3f);
  EXPECT_EQ(f.itemAlpha(1), 1.0f);
  EXPECT_EQ(log.errors().size(), 1u);
}

}  // namespace
