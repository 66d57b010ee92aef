/*
 * Sends made-up touches to a button and checks when it clicks, how it looks while held and which
 * element takes the finger. Each test builds a fresh fixture, queues pointer events and runs a
 * frame so that the UI handles them before the result is read. The click counter is an ordinary
 * listener on the button, so removing listeners or destroying the button also stops the counting.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/log.h"

#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::Button;
using engine::Image;
using ui_testing::UiFixture;

// A 200x100 button in the middle of a 1080x1920 screen, counting its clicks.
struct ButtonFixture : UiFixture {
  // The listener holds this, so a fixture must stay where it was built. It is added first and
  // therefore counts before the listeners a test adds later.
  ButtonFixture() {
    object = &element("Button", {0.5f, 0.5f}, {0, 0}, {200, 100});
    image = &object->addComponent<Image>();
    button = &object->addComponent<Button>();
    button->onClick().add([this] { ++clicks; });
    // Lays the button out, so that the first touch finds it in its place.
    t.frame();
  }
  // On this screen the button covers x 440 to 640 and y 910 to 1010. The outside point lies 90
  // pixels above its top edge.
  static constexpr glm::vec2 kInside{540, 960};
  static constexpr glm::vec2 kOutside{540, 1100};

  // These point at things the scene owns. After object->destroy() they must not be used.
  engine::SceneObject* object = nullptr;
  Image* image = nullptr;
  Button* button = nullptr;
  int clicks = 0;
};

TEST(Button, ClicksOnlyWhenTheFingerComesUpInsideAfterGoingDownInside) {
  struct Case {
    const char* name;
    std::vector<glm::vec2> path;  // down at the first point, moves through the middle, up at the last
    int clicks;
  };
  const Case cases[] = {
      {"tap", {ButtonFixture::kInside, ButtonFixture::kInside}, 1},
      {"up outside", {ButtonFixture::kInside, ButtonFixture::kOutside}, 0},
      {"down outside", {ButtonFixture::kOutside, ButtonFixture::kInside}, 0},
      {"out and back", {ButtonFixture::kInside, ButtonFixture::kOutside, ButtonFixture::kInside}, 1},
      {"slide within", {ButtonFixture::kInside, {620, 990}, {460, 920}}, 1},
  };
  for (const Case& c : cases) {
    // A new fixture for each case starts the count at zero and leaves no finger down from the case
    // before.
    ButtonFixture f;
    f.down(c.path.front());
    f.t.frame();
    EXPECT_EQ(f.clicks, 0) << c.name << ": a press alone never clicks";
    // Visits only the points between the first and the last. A path of two points skips the loop;
    // one of three runs it once, with i = 1.
    for (std::size_t i = 1; i + 1 < c.path.size(); ++i) {
      f.move(c.path[i]);
      f.t.frame();
    }
    f.up(c.path.back());
    f.t.frame();
    EXPECT_EQ(f.clicks, c.clicks) << c.name;
  }
}

TEST(Button, ShowsItsPressedLookOnlyWhileHeldAndInside) {
  ButtonFixture f;
  // Not white, so a pressed look written into the colour itself would show.
  f.image->setColor({1, 0.5f, 0.5f, 0.8f});
  f.down(ButtonFixture::kInside);
  f.t.frame();
  EXPECT_TRUE(f.button->isPressed());
  EXPECT_EQ(f.image->tint(), f.button->pressedColor);
  EXPECT_EQ(f.image->color(), (engine::Color{1, 0.5f, 0.5f, 0.8f})) << "the look never overwrites the colour";

  // Sliding out drops the look but not the press: after coming back in, the release still clicks.
  f.move(ButtonFixture::kOutside);
  f.t.frame();
  EXPECT_FALSE(f.button->isPressed());
  EXPECT_EQ(f.image->tint(), f.button->normalColor);

  f.move(ButtonFixture::kInside);
  f.t.frame();
  f.up(ButtonFixture::kInside);
  f.t.frame();
  EXPECT_EQ(f.image->tint(), f.button->normalColor);

  f.button->setTransition(engine::Selectable::Transition::Scale);
  f.down(ButtonFixture::kInside);
  f.t.frame();
  auto* rt = f.object->getComponent<engine::RectTransform>();
  // The pressed scale lives in the rect transform, apart from the transform's own local scale, so
  // the two can be changed independently.
  EXPECT_FLOAT_EQ(rt->visualScale(), f.button->pressedScale);
  EXPECT_EQ(f.object->transform().localScale(), glm::vec3(1)) << "a scale tween on the button stays untouched";
  f.up(ButtonFixture::kInside);
  f.t.frame();
  EXPECT_FLOAT_EQ(rt->visualScale(), 1.0f);
  // One click from the tint round and one from the scale round.
  EXPECT_EQ(f.clicks, 2);
}

TEST(Button, ListenersCanBeRemovedOneByOneOrAllEvenFromInsideAClick) {
  ButtonFixture f;
  std::vector<int> order;
  // Captured by reference because the first listener is added before this id is known. It reads
  // the value at click time, after the second add has filled it in.
  engine::Listeners<>::Id second = 0;
  f.button->onClick().add([&] {
    order.push_back(1);
    f.button->onClick().remove(second);  // removed during the call: not called in it
  });
  second = f.button->onClick().add([&] { order.push_back(2); });
  f.tap(ButtonFixture::kInside);
  EXPECT_EQ(order, std::vector<int>{1});
  EXPECT_EQ(f.clicks, 1);

  // This takes the fixture's counter away too, so the next tap leaves clicks at 1.
  f.button->onClick().removeAll();
  f.tap(ButtonFixture::kInside);
  EXPECT_EQ(f.clicks, 1);
  EXPECT_EQ(f.button->onClick().count(), 0u);
}

TEST(Button, AListenerThatThrowsIsLoggedAndTheOthersAndLaterClicksStillRun) {
  ButtonFixture f;
  engine::CaptureSink log;
  // An int is no std::exception and has no text to log, so it is reported as unknown.
  f.button->onClick().add([] { throw 42; });
  f.button->onClick().add([] { throw std::runtime_error("no such screen"); });
  int after = 0;
  f.button->onClick().add([&] { ++after; });
  f.tap(ButtonFixture::kInside);
  f.tap(ButtonFixture::kInside);
  EXPECT_EQ(f.clicks, 2);
  EXPECT_EQ(after, 2);
  // Two throwing listeners times two taps. An ASSERT, because the lines below index into the list.
  ASSERT_EQ(log.errors().size(), 4u);
  EXPECT_EQ(log.errors()[0], "a click listener of 'Button' threw: unknown exception");
  EXPECT_EQ(log.errors()[1], "a click listener of 'Button' threw: no such screen");
}

TEST(Button, TheTopmostRaycastTargetCatchesTheFinger) {
  ButtonFixture f;
  // A later sibling is drawn over the button.
  engine::SceneObject& cover = f.element("Cover", {0.5f, 0.5f}, {0, 0}, {400, 400});
  Image& coverImage = cover.addComponent<Image>();
  f.t.frame();
  // The cover spans the whole button and has no button of its own. The tap ends there and does not
  // fall through to what lies beneath.
  f.tap(ButtonFixture::kInside);
  EXPECT_EQ(f.clicks, 0);
  EXPECT_EQ(f.t.engine.ui().raycast(ButtonFixture::kInside), &coverImage);

  coverImage.setRaycastTarget(false);
  f.tap(ButtonFixture::kInside);
  EXPECT_EQ(f.clicks, 1);

  // A faded-out image still catches (an alpha is a look, not a switch); a hidden one does not.
  coverImage.setRaycastTarget(true);
  coverImage.setAlpha(0);
  f.tap(ButtonFixture::kInside);
  EXPECT_EQ(f.clicks, 1);
  cover.setActive(false);
  f.tap(ButtonFixture::kInside);
  EXPECT_EQ(f.clicks, 2);
}

TEST(Button, ALabelOnTheButtonClicksTheButton) {
  ButtonFixture f;
  // The tap point lies on the label, a child of the button, so the press has to be passed up to
  // the parent.
  engine::SceneObject& label = f.element("Label", {0.5f, 0.5f}, {0, 0}, {180, 80}, &f.object->transform());
  label.addComponent<engine::Text>().setText("Go");
  f.t.frame();
  f.tap(ButtonFixture::kInside);
  EXPECT_EQ(f.clicks, 1);
}

TEST(Button, DisabledOrInactiveButtonsNeverClick) {
  ButtonFixture f;
  f.button->setInteractable(false);
  // The disabled look applies at once, with no frame in between.
  EXPECT_EQ(f.image->tint(), f.button->disabledColor);
  f.tap(ButtonFixture::kInside);
  EXPECT_EQ(f.clicks, 0);
  EXPECT_TRUE(f.t.engine.ui().isOverUi(ButtonFixture::kInside)) << "still blocks the game";

  // Made interactable while held: the press it refused gives no click.
  f.down(ButtonFixture::kInside);
  f.t.frame();
  // Whether a press counts is settled when the finger goes down, not when it comes up.
  f.button->setInteractable(true);
  f.up(ButtonFixture::kInside);
  f.t.frame();
  EXPECT_EQ(f.clicks, 0);

  // Deactivated while held.
  f.down(ButtonFixture::kInside);
  f.t.frame();
  // Deactivating ends the press. The release comes while the button is inactive, and activating it
  // again brings nothing back.
  f.object->setActive(false);
  f.up(ButtonFixture::kInside);
  f.t.frame();
  f.object->setActive(true);
  EXPECT_EQ(f.clicks, 0);
  EXPECT_FALSE(f.button->isPressed());

  // Destroyed by its own click listener: the frame goes on.
  f.button->onClick().add([&] { f.object->destroy(); });
  // The counter runs before the destroying listener, so this tap still counts. The next one finds
  // no button and clicks stays at 1.
  f.tap(ButtonFixture::kInside);
  EXPECT_EQ(f.clicks, 1);
  f.tap(ButtonFixture::kInside);
  EXPECT_EQ(f.clicks, 1);
}

TEST(Button, EachFingerPressesOnItsOwn) {
  ButtonFixture f;
  f.down(ButtonFixture::kInside, 0);
  f.down(ButtonFixture::kOutside, 1);
  f.t.frame();
  // Finger 1 comes up inside but did not go down there, so it gives no click. It must not end the
  // press of finger 0 either.
  f.up(ButtonFixture::kInside, 1);  // the finger that went down outside
  f.t.frame();
  EXPECT_EQ(f.clicks, 0);
  f.up(ButtonFixture::kInside, 0);
  f.t.frame();
  EXPECT_EQ(f.clicks, 1);

  // A cancelled touch never clicks.
  f.down(ButtonFixture::kInside, 2);
  f.t.frame();
  // The position is inside the button, so only the event type can hold the click back.
  f.push(engine::PointerEvent::Type::Cancel, ButtonFixture::kInside, 2);
  f.t.frame();
  EXPECT_EQ(f.clicks, 1);
}

}  // namespace
