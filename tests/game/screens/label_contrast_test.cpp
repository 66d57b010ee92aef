// Every label a player reads on the game's screens lies on an image of its own and stands out from it
// by at least 4.5:1 (WCAG contrast), at every pixel of that image that its glyphs cover, whatever shows
// through where the image is not opaque. The version badge over each level's background is also
// measured as drawn, in a render test.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/flow/GameEvents.h"
#include "game/flow/UIManager.h"
#include "game/screens/Notice.h"
#include "game/model/GameModel.h"
#include "scenes/ui/game_ui.h"
#include "tests/support/contrast.h"
#include "tests/support/test_engine.h"

namespace {

using engine::Color;
using testing_support::contrastRatio;
using testing_support::over;

TEST(Contrast, TheRatioFollowsTheWcagDefinition) {
  EXPECT_NEAR(contrastRatio({0, 0, 0, 1}, {1, 1, 1, 1}), 21.0f, 1e-3f);
  // #777777 on white: the usual example just below the body-text minimum.
  const float grey = 0x77 / 255.0f;
  EXPECT_NEAR(contrastRatio({grey, grey, grey, 1}, {1, 1, 1, 1}), 4.48f, 0.01f);
}

// The image a label is drawn on: its own object's or its nearest ancestor's.
const engine::Image* backingOf(const engine::Text& label) {
  for (const engine::Transform* t = &label.transform(); t; t = t->parent())
    if (const auto* image = t->sceneObject().getComponent<engine::Image>()) return image;
  return nullptr;
}

// The lowest contrast of the label's colour against the backing image's pixels under its glyphs. A
// pixel the image leaves partly transparent counts against both black and white below it.
float lowestContrast(const engine::Text& label, const engine::Image& backing) {
  const engine::TextLayout& layout = label.layout();
  engine::UiRect glyphs{glm::vec2(1e9f), glm::vec2(-1e9f)};
  for (const engine::LaidOutGlyph& g : layout.glyphs) {
    if (g.rect.size().x <= 0.0f) continue;
    glyphs.min = glm::min(glyphs.min, g.rect.min);
    glyphs.max = glm::max(glyphs.max, g.rect.max);
  }
  const glm::mat4 toBacking = glm::inverse(backing.rectTransform()->localToScreen()) * label.rectTransform()->localToScreen();
  const engine::UiRect rect = backing.rectTransform()->localRect();
  const engine::Texture& sprite = *backing.sprite()->texture();
  const Color tint = backing.drawColor();
  const Color ink = label.drawColor();
  float lowest = 1e9f;
  for (float y = glyphs.min.y; y <= glyphs.max.y; y += 2.0f)
    for (float x = glyphs.min.x; x <= glyphs.max.x; x += 2.0f) {
      const glm::vec2 p(toBacking * glm::vec4(x, y, 0.0f, 1.0f));
      const glm::vec2 uv = (p - rect.min) / rect.size();
      const Color c = sprite.pixel(static_cast<int>(uv.x * static_cast<float>(sprite.width())),
                                   static_cast<int>((1.0f - uv.y) * static_cast<float>(sprite.height())));
      const Color shown{c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
      for (const Color below : {Color{0, 0, 0, 1}, Color{1, 1, 1, 1}})
        lowest = std::min(lowest, contrastRatio(ink, over(shown, below)));
    }
  return lowest;
}

TEST(Contrast, EveryLabelOnAnImageStandsOutFromIt) {
  testing_support::TestEngine t(PICSTACK_DATA_DIR);
  const scenes::GameUi ui = scenes::buildGameUi(t.scene());
  auto* manager = dynamic_cast<tq::vorn::game::UIManager*>(ui.uiManager.get());
  ASSERT_NE(manager, nullptr);
  auto model = std::make_shared<tq::vorn::game::GameModel>(t.engine);
  manager->InjectModel(model);
  model->Level(12);
  manager->Receive(tq::vorn::game::EventCreateLevel{});
  // The level's progress as the game scene's counter writes it, on the widest count a level has.
  ASSERT_TRUE(ui.progressText);
  ui.progressText->setText("63 / 63");
  // The notice with a message of the longest kind it shows.
  ASSERT_TRUE(ui.notice);
  ui.notice->Show("'IMG_20240612_183011.jpg' cannot be played: it is not a PNG or JPEG picture");
  t.frames(30);  // faded in

  std::set<std::string> measured;
  for (const engine::Text* label : ui.canvas->getComponentsInChildren<engine::Text>(true)) {
    const std::string name = label->sceneObject().name() + " '" + label->text() + "'";
    ASSERT_FALSE(label->text().empty()) << name;
    const engine::Image* backing = backingOf(*label);
    ASSERT_NE(backing, nullptr) << name << " lies on no image: its contrast would depend on the level";
    ASSERT_TRUE(backing->sprite() && backing->sprite()->texture()) << name;
    ASSERT_FALSE(backing->preserveAspect()) << name << ": the sprite is assumed stretched over its rectangle";
    const float ratio = lowestContrast(*label, *backing);
    EXPECT_GE(ratio, testing_support::kMinimumTextContrast) << name << " on " << backing->sceneObject().name();
    measured.insert(name + " " + std::to_string(ratio));
  }
  EXPECT_EQ(measured.size(), 11u)
      << "the level label, the progress, the version, three hints, the notice, two titles and two captions";
  for (const std::string& m : measured) std::printf("%s\n", m.c_str());
}

}  // namespace
