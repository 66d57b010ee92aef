// The first frame in which a screen or an image shows must already be right: the frame the first
// tutorial hint appears and the frames the win screen pops in, drawn through the real renderer and
// checked against the sprites at known points.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "scenes/play/player_bot.h"
#include "tests/scenes/render_fixture.h"

namespace {

using namespace render_testing;

class FirstFrames : public GameRender {
 protected:
  void SetUp() override { OPEN_WINDOW_OR_SKIP(); }

  // The object of that name, active or not.
  engine::SceneObject* object(const char* name) const {
    for (engine::Transform* root : engine_->scene().roots())
      if (engine::SceneObject* o = findIn(*root, name)) return o;
    return nullptr;
  }

  // Checks that the element shows its image's sprite at points given as fractions of its rectangle
  // (x right, y up), where the sprite is opaque: a wrong texture, or none, moves the colour a lot.
  void expectShowsItsSprite(const engine::Texture& shot, const engine::SceneObject& element,
                            std::initializer_list<glm::vec2> points, const std::string& what) const {
    const auto* rect = element.getComponent<engine::RectTransform>();
    const auto* image = element.getComponent<engine::Image>();
    ASSERT_TRUE(rect && image && image->sprite() && image->sprite()->texture()) << what;
    const engine::Texture& sprite = *image->sprite()->texture();
    const engine::UiRect bounds = rect->screenBounds();
    const float spritePixelsPerScreenPixel = static_cast<float>(sprite.width()) / bounds.size().x;
    int checked = 0;
    for (const glm::vec2 f : points) {
      const glm::ivec2 inSprite(static_cast<int>(f.x * static_cast<float>(sprite.width())),
                                static_cast<int>((1.0f - f.y) * static_cast<float>(sprite.height())));
      if (sprite.pixel(inSprite.x, inSprite.y).a < 0.98f) continue;
      const glm::vec2 screen = bounds.min + f * bounds.size();
      const glm::ivec2 inShot(static_cast<int>(screen.x), shot.height() - 1 - static_cast<int>(screen.y));
      const Color seen = meanAround(shot, inShot, 1);
      const Color expected =
          meanAround(sprite, inSprite, static_cast<int>(1.5f * spritePixelsPerScreenPixel + 0.5f));
      const Color tint = image->color();
      const Color tinted{expected.r * tint.r, expected.g * tint.g, expected.b * tint.b, 1.0f};
      EXPECT_LT(distance(seen, tinted), 0.12f) << what << " at (" << f.x << ", " << f.y << ") shows " << text(seen)
                                               << ", its sprite there is " << text(tinted);
      ++checked;
    }
    EXPECT_GT(checked, 0) << what << ": no opaque point of its sprite was checked";
  }

  static engine::SceneObject* childNamed(const engine::SceneObject& parent, const char* name) {
    for (engine::Transform* child : parent.transform().children())
      if (child->sceneObject().name() == name) return &child->sceneObject();
    return nullptr;
  }

 private:
  static engine::SceneObject* findIn(engine::Transform& t, const char* name) {
    if (t.sceneObject().name() == name) return &t.sceneObject();
    for (engine::Transform* child : t.children())
      if (engine::SceneObject* o = findIn(*child, name)) return o;
    return nullptr;
  }
};

TEST_F(FirstFrames, TheFrameTheFirstHintAppearsShowsTheGearAndTheBubble) {
  start(0);
  engine_->run(1);  // the launch scene hands over to the game
  engine::SceneObject* hint = object("TutorialHint");
  engine::SceneObject* hand = object("Tutorial Hand");
  ASSERT_TRUE(hint && hand);
  // Frames are read back from the hand's release on: the hint shows half a second later.
  bool handShown = false;
  for (int frame = 0; frame < 900 && !(handShown && !hand->activeSelf()); ++frame) {
    engine_->run(1);
    handShown = handShown || hand->activeSelf();
  }
  const engine::Texture* shot = nullptr;
  for (int frame = 0; frame < 120 && !hint->activeInHierarchy(); ++frame) shot = &captureFrame();
  ASSERT_TRUE(hint && hint->activeInHierarchy()) << "the demonstration never handed over";
  keep(*shot, "first_hint_frame.png");
  EXPECT_EQ(backend_->renderStats().textureUploads, 0) << "the hint's image and glyphs were on the GPU before it showed";
  const engine::SceneObject* gear = object("GearButton");
  ASSERT_NE(gear, nullptr);
  expectShowsItsSprite(*shot, *gear, {{0.5f, 0.2f}, {0.25f, 0.5f}, {0.5f, 0.5f}, {0.7f, 0.7f}}, "the gear");
  expectShowsItsSprite(*shot, *hint, {{0.04f, 0.5f}, {0.96f, 0.5f}, {0.5f, 0.06f}}, "the hint bubble");
}

TEST_F(FirstFrames, TheWinScreenIsRightFromItsFirstFrame) {
  start(0, 1);
  scenes::PlayerBotSettings settings;
  settings.tapNextLevel = false;
  scenes::PlayerBot bot(*engine_, settings);
  engine_->run(1);  // the launch scene hands over to the game
  engine::SceneObject* win = nullptr;
  std::shared_ptr<engine::Texture> before;
  const auto* board = engine_->scene().findObjectOfType<tq::vorn::game::DragLevelManager>(true);
  ASSERT_NE(board, nullptr);
  // Frames are read back from the win on: the win screen shows three seconds later.
  for (int frame = 0; frame < 3000 && !(win && win->activeInHierarchy()); ++frame) {
    bot.tick();
    before = backend_->capture();
    if (board->_complatedPieceCount < board->_pieceCount)
      engine_->run(1);
    else
      captureFrame();
    win = object("WinView");
  }
  ASSERT_TRUE(win && win->activeInHierarchy()) << "the bot did not win level 0: " << bot.problem();
  ASSERT_NE(before, nullptr);
  const engine::Texture& first = *backend_->capture();
  EXPECT_EQ(backend_->renderStats().textureUploads, 0)
      << "the win screen's images and glyphs were on the GPU before its first frame";
  keep(first, "win_first_frame.png");

  // The first frame dims the game: the gear and the version label show as they did, under the dim.
  const engine::SceneObject* dim = childNamed(*win, "Dim");
  ASSERT_NE(dim, nullptr);
  const Color dimColor = dim->getComponent<engine::Image>()->color();
  for (const char* name : {"GearButton", "VersionText"}) {
    const engine::SceneObject* element = object(name);
    ASSERT_NE(element, nullptr) << name;
    const engine::UiRect bounds = element->getComponent<engine::RectTransform>()->screenBounds();
    float worst = 0.0f;
    for (float fy = 0.1f; fy < 1.0f; fy += 0.2f)
      for (float fx = 0.05f; fx < 1.0f; fx += 0.1f) {
        const glm::vec2 at = bounds.min + glm::vec2(fx, fy) * bounds.size();
        const glm::ivec2 pixel(static_cast<int>(at.x), first.height() - 1 - static_cast<int>(at.y));
        const Color was = before->pixel(pixel.x, pixel.y);
        const float a = dimColor.a;
        const Color dimmed{was.r * (1 - a) + dimColor.r * a, was.g * (1 - a) + dimColor.g * a,
                           was.b * (1 - a) + dimColor.b * a, 1.0f};
        worst = std::max(worst, distance(first.pixel(pixel.x, pixel.y), dimmed));
      }
    EXPECT_LT(worst, 0.04f) << name << " under the win screen's dim differs from the frame before, dimmed";
  }

  // Then the star pops in over its glow: from the first frames it is drawn, it shows its own sprite.
  engine::SceneObject* star = childNamed(*win, "WinImage");
  ASSERT_NE(star, nullptr);
  for (int frame = 0; frame < 120 && star->transform().localScale().x < 0.35f; ++frame) {
    captureFrame();
    EXPECT_EQ(backend_->renderStats().textureUploads, 0) << "the win screen's images were on the GPU before it showed";
  }
  ASSERT_GE(star->transform().localScale().x, 0.35f) << "the star never popped in";
  keep(*backend_->capture(), "win_star_frame.png");
  expectShowsItsSprite(*backend_->capture(), *star, {{0.5f, 0.8f}, {0.35f, 0.55f}, {0.65f, 0.55f}, {0.5f, 0.35f}},
                       "the win star");
}

}  // namespace
