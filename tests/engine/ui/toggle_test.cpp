/*
 * Drives a toggle with taps and direct calls, then compares its value, the tint of its check mark
 * and the values its listener recorded. The fixture wires the two graphics and the listener in its
 * constructor and runs one frame before a test acts. Taps go through the input path over two
 * frames, while the setters take effect at once. The last test replaces the fixture's toggle with
 * a subclass to observe the order of the overridden steps.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/toggle.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::Image;
using engine::Toggle;

// A toggle with a background (its target graphic) and a check mark child (its graphic).
struct ToggleFixture : ui_testing::UiFixture {
  ToggleFixture() {
    engine::SceneObject& o = element("Toggle", {0.5f, 0.5f}, {0, 0}, {120, 120});
    background = &o.addComponent<Image>();
    engine::SceneObject& c = element("Check", {0.5f, 0.5f}, {0, 0}, {80, 80}, &o.transform());
    check = &c.addComponent<Image>();
    toggle = &o.addComponent<Toggle>();
    toggle->setTargetGraphic(background);
    toggle->setGraphic(check);
    // Captures this, so the fixture must stay at the address where it was built.
    toggle->onValueChanged().add([this](bool on) { heard.push_back(on); });
    t.frame();
  }
  // The middle of the default 1080 by 1920 screen, where both centred elements lie: 1080 / 2 = 540
  // and 1920 / 2 = 960.
  static constexpr glm::vec2 kAt{540, 960};

  Image* background = nullptr;
  Image* check = nullptr;
  Toggle* toggle = nullptr;
  std::vector<bool> heard;
};

TEST(Toggle, AClickFlipsItAndTellsTheListenersTheNewValue) {
  ToggleFixture f;
  ASSERT_TRUE(f.toggle->isOn());
  EXPECT_FLOAT_EQ(f.check->tint().a, 1.0f);

  f.tap(ToggleFixture::kAt);  // a click on the check mark belongs to the toggle
  EXPECT_FALSE(f.toggle->isOn());
  EXPECT_FLOAT_EQ(f.check->tint().a, 0.0f);
  EXPECT_FLOAT_EQ(f.check->alpha(), 1.0f) << "the check's own colour stays for the game to set";
  f.tap(ToggleFixture::kAt);
  EXPECT_TRUE(f.toggle->isOn());
  EXPECT_EQ(f.heard, (std::vector<bool>{false, true}));
}

TEST(Toggle, CodeChangesNotifyOnlyWhenTheValueChangesAndAskedTo) {
  ToggleFixture f;
  // The toggle starts on, so setting it on again is no change.
  f.toggle->setIsOn(true);
  EXPECT_TRUE(f.heard.empty());
  f.toggle->setIsOnWithoutNotify(false);
  EXPECT_TRUE(f.heard.empty());
  EXPECT_FLOAT_EQ(f.check->tint().a, 0.0f);
  // The silent change left the value false, so this is a real change and the only one heard.
  f.toggle->setIsOn(true);
  EXPECT_EQ(f.heard, std::vector<bool>{true});
}

TEST(Toggle, ANonInteractableToggleKeepsItsValue) {
  ToggleFixture f;
  f.toggle->setInteractable(false);
  f.tap(ToggleFixture::kAt);
  EXPECT_TRUE(f.toggle->isOn());
  EXPECT_TRUE(f.heard.empty());
}

// What a game's own toggle builds on: its click handler runs after the toolkit's, and enabling again
// re-applies its look.
class CountingToggle : public Toggle {
 public:
  void onPointerClick(const engine::UiPointer& p) override {
    // The base call comes first, so isOn() below reads the flipped value; seenOn starts true, so
    // false can only come from a click.
    Toggle::onPointerClick(p);
    ++clicks;
    seenOn = isOn();
  }
  int clicks = 0;
  bool seenOn = true;
  int enables = 0;

 protected:
  void onEnable() override {
    Toggle::onEnable();
    ++enables;
  }
};

TEST(Toggle, SubclassesExtendTheClickAndEnableSteps) {
  ui_testing::UiFixture f;
  engine::SceneObject& o = f.element("Toggle", {0.5f, 0.5f}, {0, 0}, {120, 120});
  o.addComponent<Image>();
  auto& toggle = o.addComponent<CountingToggle>();
  f.t.frame();
  EXPECT_EQ(toggle.enables, 1);
  f.tap({540, 960});
  EXPECT_EQ(toggle.clicks, 1);
  EXPECT_FALSE(toggle.seenOn);
  toggle.setEnabled(false);
  toggle.setEnabled(true);
  EXPECT_EQ(toggle.enables, 2);
}

}  // namespace
