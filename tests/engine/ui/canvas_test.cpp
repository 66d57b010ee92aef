/*
 * Lays out elements under a canvas on screens of many shapes and checks where they land and what a
 * tap there hits. The fixture sets the screen size, places elements by anchor and offset in
 * reference pixels of a 1080x1920 design, and a frame then applies the canvas scale. Results are
 * read back as screen pixels with y pointing up, through screen bounds, raycasts and clicks. After
 * a change of screen or safe area a frame must run before the bounds are read, while turning,
 * scaling or moving the pivot of an element shows at once.
 */
#include <gtest/gtest.h>

#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::Button;
using engine::Image;
using engine::RectTransform;
using ui_testing::UiFixture;

// One screen and the scale expected on it. The match is a blend weight, 0 for the width and 1 for
// the height, unless it is one of the two negative constants below.
struct ScreenCase {
  glm::ivec2 screen;
  float match;  // kExpand, kShorterSide: those modes
  float scale;
};
// Negative, so outside the 0 to 1 range of a blend weight. The values are passed through
// unchanged, so comparing them with == is exact.
constexpr float kExpand = -1.0f;
constexpr float kShorterSide = -2.0f;

class CanvasScaling : public ::testing::TestWithParam<ScreenCase> {};

// A 200x100 button 150 and 100 reference pixels in from the top-right corner: its centre is
// screen - scale × (150, 100) whatever the screen.
TEST_P(CanvasScaling, PlacesAndHitsAnAnchoredButtonOnEveryScreen) {
  const ScreenCase c = GetParam();
  UiFixture f(c.screen);
  if (c.match == kExpand)
    f.canvas->setScreenMatch(engine::Canvas::ScreenMatch::Expand);
  else if (c.match == kShorterSide)
    f.canvas->setScreenMatch(engine::Canvas::ScreenMatch::ShorterSide);
  else
    f.canvas->setMatchWidthOrHeight(c.match);
  engine::SceneObject& o = f.element("Button", {1, 1}, {-150, -100}, {200, 100});
  o.addComponent<Image>();
  int clicks = 0;
  o.addComponent<Button>().onClick().add([&] { ++clicks; });
  f.t.frame();

  EXPECT_NEAR(f.canvas->scaleFactor(), c.scale, 1e-3f);
  // On a 540x960 screen the scale is 0.5, so the centre is (540 - 75, 960 - 50) = (465, 910).
  const glm::vec2 centre = glm::vec2(c.screen) - c.scale * glm::vec2(150, 100);
  const engine::UiRect bounds = o.getComponent<RectTransform>()->screenBounds();
  EXPECT_NEAR(bounds.center().x, centre.x, 0.01f);
  EXPECT_NEAR(bounds.center().y, centre.y, 0.01f);
  EXPECT_NEAR(bounds.size().x, 200 * c.scale, 0.01f);
  EXPECT_NEAR(bounds.size().y, 100 * c.scale, 0.01f);

  f.tap(centre);
  EXPECT_EQ(clicks, 1);
  // Two taps just outside the left and top edges must miss, and one a pixel inside the top-right
  // corner must hit. With the tap on the centre that makes two clicks.
  f.tap({bounds.min.x - 2, centre.y});
  f.tap({centre.x, bounds.max.y + 2});
  f.tap(bounds.max - glm::vec2(1));
  EXPECT_EQ(clicks, 2);
}

// The scales come from width / 1080 and height / 1920. At weight 0.5 the two are multiplied and
// the square root taken, so 1920x1080 gives 1.778 × 0.5625 = 1. Expand takes the smaller ratio:
// 2400x800 gives 2.222 and 0.417, so 0.417. ShorterSide compares the shorter side with 1080 and
// the longer with 1920 and takes the smaller: 768x1024 gives 0.711 and 0.533, so 0.533.
INSTANTIATE_TEST_SUITE_P(Screens, CanvasScaling,
                         ::testing::Values(ScreenCase{{1080, 1920}, 0.5f, 1.0f}, ScreenCase{{540, 960}, 0.5f, 0.5f},
                                           ScreenCase{{1440, 2560}, 0.5f, 4.0f / 3.0f},
                                           ScreenCase{{1920, 1080}, 0.5f, 1.0f},  // landscape: the blend
                                           ScreenCase{{1920, 1080}, 0.0f, 1920.0f / 1080.0f},
                                           ScreenCase{{1920, 1080}, 1.0f, 1080.0f / 1920.0f},
                                           ScreenCase{{1080, 2340}, 0.0f, 1.0f},  // a tall phone, matching width
                                           // Expand: the reference fits whole, by the tighter side
                                           ScreenCase{{540, 960}, kExpand, 0.5f}, ScreenCase{{1080, 2340}, kExpand, 1.0f},
                                           ScreenCase{{1920, 1080}, kExpand, 1080.0f / 1920.0f},
                                           ScreenCase{{2400, 800}, kExpand, 800.0f / 1920.0f},
                                           ScreenCase{{1200, 1200}, kExpand, 1200.0f / 1920.0f},
                                           // ShorterSide: the same scale turned either way; a squarer
                                           // screen than the reference goes by its longer side
                                           ScreenCase{{390, 844}, kShorterSide, 390.0f / 1080.0f},
                                           ScreenCase{{844, 390}, kShorterSide, 390.0f / 1080.0f},
                                           ScreenCase{{1200, 400}, kShorterSide, 400.0f / 1080.0f},
                                           ScreenCase{{768, 1024}, kShorterSide, 1024.0f / 1920.0f},
                                           ScreenCase{{1024, 768}, kShorterSide, 1024.0f / 1920.0f}));

TEST(Canvas, KeepsElementsInsideTheSafeArea) {
  UiFixture f({1080, 1920});
  f.t.backend.setSafeArea({0, 60, 1080, 1740});  // a notch at the top, a bar at the bottom
  engine::SceneObject& top = f.element("Top", {1, 1}, {-150, -100}, {200, 100});
  engine::SceneObject& bottom = f.element("Bottom", {0.5f, 0}, {0, 50}, {200, 100});
  f.t.frame();
  // The scale still comes from the whole screen. The safe area moves the anchors without shrinking
  // the elements.
  EXPECT_FLOAT_EQ(f.canvas->scaleFactor(), 1.0f);
  // The safe area starts at y 60 and is 1740 high, so its top is at 1800 and the element sits 100
  // below it. The bottom one is 50 above y 60.
  EXPECT_EQ(top.getComponent<RectTransform>()->screenBounds().center(), glm::vec2(930, 1700));
  EXPECT_EQ(bottom.getComponent<RectTransform>()->screenBounds().center(), glm::vec2(540, 110));
}

TEST(Canvas, ElementsFollowTheirAnchorsWhenTheScreenChanges) {
  UiFixture f({1080, 1920});
  engine::SceneObject& panel = f.t.scene().createObject("Panel", &f.canvasObject->transform());
  // The stretched panel fills the canvas, so the corner element reaches the screen edge through
  // its parent and moves only if the panel is laid out again too.
  panel.addComponent<RectTransform>().stretch();
  engine::SceneObject& corner = f.element("Corner", {0, 1}, {100, -100}, {100, 100}, &panel.transform());
  f.t.frame();
  EXPECT_EQ(corner.getComponent<RectTransform>()->screenBounds().center(), glm::vec2(100, 1820));

  f.t.backend.setScreenSize({540, 1200});  // scale 0.5 on the width, 0.625 on the height: 0.559 blended
  f.t.frame();
  const float s = f.canvas->scaleFactor();
  EXPECT_NEAR(s, std::sqrt(0.5f * 0.625f), 1e-4f);
  const engine::UiRect panelRect = panel.getComponent<RectTransform>()->screenBounds();
  EXPECT_NEAR(panelRect.min.x, 0, 1e-3f);
  EXPECT_NEAR(panelRect.max.y, 1200, 1e-3f);
  const glm::vec2 c = corner.getComponent<RectTransform>()->screenBounds().center();
  // The offset scales with the canvas: at 0.559 the 100 units become about 56 pixels from the left
  // and from the top.
  EXPECT_NEAR(c.x, 100 * s, 1e-3f);
  EXPECT_NEAR(c.y, 1200 - 100 * s, 1e-3f);
}

TEST(Canvas, WorldSpaceUnderTheCanvasIsScreenPixels) {
  UiFixture f({540, 960});
  engine::SceneObject& o = f.element("Item", {0.5f, 0.5f}, {0, 0}, {100, 100});
  auto& rt = *o.getComponent<RectTransform>();
  f.t.frame();
  // Anchored to the middle with no offset, so the world position is half of 540x960, in pixels and
  // not in canvas units.
  EXPECT_EQ(glm::vec2(o.transform().position()), glm::vec2(270, 480));

  // A tween moving the world position moves the element, and the layout keeps it there.
  o.transform().setPosition({300, 500, 0});
  f.t.frame();
  EXPECT_EQ(rt.screenBounds().center(), glm::vec2(300, 500));
  // The move has to be written back into the anchored position, or the layout would return the
  // element to its anchor. The 20 pixels upwards become 40 units in the same way.
  EXPECT_NEAR(rt.anchoredPosition().x, 60, 1e-3f);  // 30 screen pixels at scale 0.5
  EXPECT_NEAR(rt.anchoredPosition().y, 40, 1e-3f);
}

TEST(Canvas, ScaleAndRotationTurnTheElementAroundItsPivot) {
  UiFixture f({1080, 1920});
  engine::SceneObject& o = f.element("Item", {0.5f, 0.5f}, {0, 0}, {200, 100});
  o.addComponent<Image>();
  auto& rt = *o.getComponent<RectTransform>();
  const glm::vec2 centre(540, 960);
  f.t.frame();

  o.transform().setLocalEulerAngles({0, 0, 90});
  // Turned by 90 degrees, the 200x100 element is 100 wide and 200 high. A point 90 above the
  // centre is now inside, and one 90 to the right is outside the half width of 50.
  EXPECT_TRUE(rt.containsScreenPoint(centre + glm::vec2(0, 90)));
  EXPECT_FALSE(rt.containsScreenPoint(centre + glm::vec2(90, 0)));
  EXPECT_EQ(f.t.engine.ui().raycast(centre + glm::vec2(0, 90)), o.getComponent<Image>());

  o.transform().setLocalEulerAngles({0, 0, 0});
  rt.setPivot({0, 0});  // the anchored position now places the bottom-left corner on the centre
  o.transform().setLocalScale({2, 2, 2});
  // Scaling grows the element away from its pivot, so from the bottom-left corner the doubled
  // 200x100 reaches 400 right and 200 up.
  const engine::UiRect b = rt.screenBounds();
  EXPECT_EQ(b.min, centre);
  EXPECT_EQ(b.max, centre + glm::vec2(400, 200));

  // Scaled in from zero, as the end screens do: nothing to hit, and no division by zero.
  o.transform().setLocalScale({0, 0, 0});
  EXPECT_FALSE(rt.containsScreenPoint(centre));
  EXPECT_EQ(f.t.engine.ui().raycast(centre), nullptr);
}

}  // namespace
