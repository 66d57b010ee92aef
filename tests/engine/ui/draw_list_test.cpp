/*
 * Checks the list of draw commands and quads that the UI builds from its elements. A test lays out
 * a canvas with a frame, calls buildDrawList, and follows each command to its texture and, through
 * firstQuad, to its quads. Transforms are read when the list is built, so a turned element shows
 * up without another frame.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::Image;
using engine::Text;
using engine::UiDrawList;
using ui_testing::UiFixture;

// Opaque white, four bytes a pixel.
std::shared_ptr<engine::Texture> texture(int w, int h) {
  return std::make_shared<engine::Texture>("t", w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4), 255));
}

TEST(UiDrawList, ListsVisibleElementsBackToFrontWithTheirScreenQuads) {
  UiFixture f({540, 960});
  engine::SceneObject& back = f.element("Back", {0.5f, 0.5f}, {0, 0}, {400, 200});
  Image& backImage = back.addComponent<Image>();
  // The top half of a 64x64 texture (sprite rectangles count rows from the bottom).
  backImage.setSprite(std::make_shared<engine::Sprite>(texture(64, 64), engine::PixelRect{0, 32, 64, 32}));
  backImage.setColor({1, 0, 0, 0.5f});
  engine::SceneObject& hidden = f.element("Hidden", {0.5f, 0.5f}, {0, 0}, {10, 10});
  // Alpha 0 keeps an element out of the list, as being inactive does below.
  hidden.addComponent<Image>().setAlpha(0);
  engine::SceneObject& inactive = f.element("Inactive", {0.5f, 0.5f}, {0, 0}, {10, 10});
  inactive.addComponent<Image>();
  inactive.setActive(false);
  engine::SceneObject& front = f.element("Front", {0.5f, 0.5f}, {0, 0}, {100, 100});
  Image& frontImage = front.addComponent<Image>();
  f.t.frame();

  UiDrawList list;
  f.t.engine.ui().buildDrawList(list);
  // Two of the four elements are left. An ASSERT, since the lines below index into the commands.
  ASSERT_EQ(list.commands.size(), 2u);
  EXPECT_EQ(list.commands[0].graphic, &backImage);
  EXPECT_EQ(list.commands[1].graphic, &frontImage);
  // An image without a sprite has no texture.
  EXPECT_EQ(list.commands[1].texture, nullptr);

  const engine::UiQuad& q = list.quads[list.commands[0].firstQuad];
  EXPECT_EQ(q.color, (engine::Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(q.corners[0].position, glm::vec2(170, 430));  // 400x200 at scale 0.5, centred
  EXPECT_EQ(q.corners[2].position, glm::vec2(370, 530));
  // Corner 0 is bottom-left and corner 2 top-right, while v counts down from the top of the
  // texture. The upper half therefore runs from v = 0.5 at the bottom to 0 at the top.
  EXPECT_EQ(q.corners[0].uv, glm::vec2(0, 0.5f));
  EXPECT_EQ(q.corners[2].uv, glm::vec2(1, 0));

  // A half turn about the pivot swaps the corners on screen.
  back.transform().setLocalEulerAngles({0, 0, 180});
  // Building into a used list replaces its contents. If it appended, quad 0 would still hold the
  // old corner (170, 430).
  f.t.engine.ui().buildDrawList(list);
  EXPECT_NEAR(list.quads[0].corners[0].position.x, 370, 1e-3f);
  EXPECT_NEAR(list.quads[0].corners[0].position.y, 530, 1e-3f);
}

TEST(UiDrawList, TextDrawsGlyphQuadsFromItsFontsAtlases) {
  UiFixture f;
  engine::SceneObject& o = f.element("Version", {0.5f, 0.5f}, {0, 0}, {600, 100});
  auto& label = o.addComponent<engine::RichText>();
  label.setText("<b>V</b> <color=#00ff00>1.4</color>");
  label.setAlignment(engine::HorizontalAlign::Center, engine::VerticalAlign::Middle);
  label.setColor({1, 1, 1, 0.5f});
  f.t.frame();

  UiDrawList list;
  f.t.engine.ui().buildDrawList(list);
  ASSERT_EQ(list.quads.size(), 4u);  // V, 1, ., 4
  // Neighbouring quads with the same texture share a command. The bold V comes from one atlas and
  // the other three glyphs from another.
  ASSERT_EQ(list.commands.size(), 2u);
  EXPECT_EQ(list.commands[0].texture, f.t.engine.ui().defaultBoldFont()->atlasTexture());
  EXPECT_EQ(list.commands[1].texture, f.t.engine.ui().defaultFont()->atlasTexture());
  EXPECT_EQ(list.quads[0].color, (engine::Color{1, 1, 1, 0.5f}));
  // The tag sets the colour, and the label's alpha of 0.5 still applies.
  EXPECT_EQ(list.quads[1].color, (engine::Color{0, 1, 0, 0.5f}));
  // Centred on the screen's centre.
  const float left = list.quads.front().corners[0].position.x;
  const float right = list.quads.back().corners[1].position.x;
  // The quads enclose the ink, while centring goes by the advances, so the middle may be off by a
  // few pixels.
  EXPECT_NEAR((left + right) / 2, 540, 4);
  EXPECT_FALSE(f.t.engine.ui().isOverUi({0, 0}));
}

TEST(UiDrawList, TextWithoutItsFontIsSkippedWithOneError) {
  // Made before the engine, so that errors logged during its start are caught as well.
  engine::CaptureSink log;
  testing_support::TestEngine t;  // no data folder: no default font
  engine::SceneObject& canvas = t.scene().createObject("Canvas");
  canvas.addComponent<engine::Canvas>();
  engine::SceneObject& o = t.scene().createObject("Label", &canvas.transform());
  o.addComponent<engine::RectTransform>();
  o.addComponent<Text>().setText("Level 1 ");
  t.frames(2);
  UiDrawList list;
  t.engine.ui().buildDrawList(list);
  // Counted after two frames and one build; the second build must add nothing.
  const std::size_t errors = log.errors().size();
  t.engine.ui().buildDrawList(list);
  EXPECT_TRUE(list.quads.empty());
  EXPECT_TRUE(log.contains(engine::LogLevel::Error, "fonts/DejaVuSans.ttf"));
  EXPECT_EQ(log.errors().size(), errors) << "reported once, not every frame";
}

}  // namespace
