// The version badge as drawn over every level's background: with the label itself hidden, every
// pixel its text covers stands out from the label's colour by at least 4.5:1 (WCAG contrast). The
// labels on the screens' images are measured against their sprites in the screens' own tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/model/GameModel.h"
#include "scenes/scenes.h"
#include "tests/scenes/render_fixture.h"
#include "tests/support/contrast.h"

namespace {

using namespace render_testing;

class LabelContrastRender : public GameRender {
 protected:
  void SetUp() override { OPEN_WINDOW_OR_SKIP(); }
};

TEST_F(LabelContrastRender, TheVersionReadsOnEveryLevelsBackground) {
  constexpr int kLevels = 20;
  start(0, 1);
  for (int level = 0; level < kLevels; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    if (level > 0) {
      engine_->store().setInt("Level", level);
      engine_->scenes().load(scenes::kGameScene);
    }
    engine_->run(3);
    const auto* board = engine_->scene().findObjectOfType<tq::vorn::game::DragLevelManager>();
    ASSERT_TRUE(board && board->_gameModel);
    ASSERT_EQ(board->_gameModel->Level(), level);
    engine::SceneObject* version = engine_->scene().find("VersionText");
    ASSERT_NE(version, nullptr);
    const auto* label = version->getComponent<engine::Text>();
    const engine::Color ink = label->drawColor();
    // Where its letters are, on screen.
    const glm::mat4 toScreen = version->getComponent<engine::RectTransform>()->localToScreen();
    engine::UiRect rect{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (const engine::LaidOutGlyph& g : label->layout().glyphs) {
      if (g.rect.size().x <= 0.0f) continue;
      for (const glm::vec2 corner : {g.rect.min, g.rect.max}) {
        const glm::vec2 at(toScreen * glm::vec4(corner, 0.0f, 1.0f));
        rect.min = glm::min(rect.min, at);
        rect.max = glm::max(rect.max, at);
      }
    }
    ASSERT_LT(rect.min.x, rect.max.x) << "the version label has no letters";
    version->setActive(false);
    const engine::Texture& shot = captureFrame();
    if (level == 12) keep(shot, "version_on_level12.png");
    float lowest = 1e9f;
    for (int y = static_cast<int>(rect.min.y); y <= static_cast<int>(rect.max.y); ++y)
      for (int x = static_cast<int>(rect.min.x); x <= static_cast<int>(rect.max.x); ++x)
        lowest = std::min(lowest, testing_support::contrastRatio(ink, shot.pixel(x, shot.height() - 1 - y)));
    EXPECT_GE(lowest, testing_support::kMinimumTextContrast) << "the version label against what lies behind it";
    std::printf("level %2d: the version label stands out %.1f:1 at the least\n", level, lowest);
  }
}

}  // namespace
