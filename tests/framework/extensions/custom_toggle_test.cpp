// The custom toggle's look: its sprites and its background's alpha follow the value at enabling and
// after clicks only.

#include <gtest/gtest.h>

#include <memory>

#include "framework/extensions/CustomToggle.h"
#include "tests/game/screens/screens_fixture.h"

namespace {

using screens_testing::ScreensFixture;
using tq::vorn::framework::extends::CustomToggle;

// Puts one toggle over a background image and a child check image, then reads both images back
// after the value changes by tap, by code or by a directly handed click. The sprites and Color are
// set inside the Construction scope, before the first frame, because the first test expects the
// look from enabling to use them already. The sprites are default member initializers, so they
// exist before the constructor body runs.
struct ToggleFixture : ScreensFixture {
  ToggleFixture() {
    {
      engine::Scene::Construction construction(scene());
      engine::SceneObject& o = element("Toggle", {0, 0}, {200, 200});
      background = &o.addComponent<engine::Image>();
      check = &element("Check", {0, 0}, {200, 200}, &o.transform()).addComponent<engine::Image>();
      check->setRaycastTarget(false);
      // A marker: the check can show onSprite later only if the toggle replaced this one.
      check->setSprite(oldSprite);
      toggle = &o.addComponent<CustomToggle>();
      toggle->setGraphic(check);
      // Alpha 0.5 is neither of the two expected results, 0 and 1, so a toggle that left it alone
      // would fail either way.
      toggle->Color = {0.2f, 0.4f, 0.6f, 0.5f};
      toggle->OnSprite = onSprite;
      toggle->OffSprite = offSprite;
    }
    t.frame();
  }

  std::shared_ptr<engine::Sprite> onSprite = std::make_shared<engine::Sprite>(nullptr, engine::PixelRect{}, "on");
  std::shared_ptr<engine::Sprite> offSprite = std::make_shared<engine::Sprite>(nullptr, engine::PixelRect{}, "off");
  std::shared_ptr<engine::Sprite> oldSprite = std::make_shared<engine::Sprite>(nullptr, engine::PixelRect{}, "old");
  engine::Image* background = nullptr;
  engine::Image* check = nullptr;
  CustomToggle* toggle = nullptr;
};

TEST(CustomToggle, OnShowsItsSpriteOverAClearBackgroundAndOffShowsTheOpaqueBackgroundSprite) {
  ToggleFixture f;
  ASSERT_TRUE(f.toggle->isOn());
  EXPECT_EQ(f.check->sprite(), f.onSprite);
  EXPECT_EQ(f.background->sprite(), nullptr);
  EXPECT_EQ(f.background->color(), (engine::Color{0.2f, 0.4f, 0.6f, 0.0f}));

  f.tap(*f.toggle);
  EXPECT_FALSE(f.toggle->isOn());
  EXPECT_EQ(f.background->sprite(), f.offSprite);
  EXPECT_EQ(f.check->sprite(), f.onSprite) << "the check keeps its sprite and fades out";
  EXPECT_EQ(f.check->tint().a, 0.0f);
  EXPECT_EQ(f.background->color(), (engine::Color{0.2f, 0.4f, 0.6f, 1.0f}));
  // The toggle's own Color is rewritten along with the image's.
  EXPECT_EQ(f.toggle->Color.a, 1.0f);

  f.tap(*f.toggle);
  EXPECT_TRUE(f.toggle->isOn());
  EXPECT_EQ(f.background->sprite(), nullptr);
  EXPECT_EQ(f.toggle->Color.a, 0.0f);
}

TEST(CustomToggle, AValueSetByCodeShowsOnlyAtTheNextEnabling) {
  ToggleFixture f;
  f.toggle->setIsOn(false);
  EXPECT_EQ(f.background->sprite(), nullptr) << "the look is still the on look";
  EXPECT_EQ(f.background->color().a, 0.0f);
  // Enabling again reads the value, now false, so the off look appears without a click.
  f.toggle->setEnabled(false);
  f.toggle->setEnabled(true);
  EXPECT_EQ(f.background->sprite(), f.offSprite);
  EXPECT_EQ(f.background->color().a, 1.0f);
}

// The UI never clicks a control that is not interactable; the override itself reapplies the look on
// every click it is handed.
TEST(CustomToggle, AClickThatDoesNotFlipTheValueStillReappliesTheLook) {
  ToggleFixture f;
  // The background still has the null sprite of the on look here, so only the click below can
  // bring offSprite.
  f.toggle->setIsOnWithoutNotify(false);
  f.toggle->setInteractable(false);
  f.toggle->onPointerClick(engine::UiPointer{});
  EXPECT_FALSE(f.toggle->isOn());
  EXPECT_EQ(f.background->sprite(), f.offSprite);
}

}  // namespace
