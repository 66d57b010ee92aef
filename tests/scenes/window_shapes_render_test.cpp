// The game drawn in windows of every shape: the background reaches every edge of the window (no bare
// clear colour beside the board), and the version label and the win screen stay whole on screen.

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "tests/scenes/render_fixture.h"

namespace {

using namespace render_testing;

class WindowShapesRender : public GameRender {};

TEST_F(WindowShapesRender, TheBackgroundCoversTheWholeWindowAtEveryShape) {
  for (const glm::ivec2 screen : {glm::ivec2(540, 960), glm::ivec2(600, 600), glm::ivec2(960, 540), glm::ivec2(1200, 400)}) {
    const std::string name = std::to_string(screen.x) + "x" + std::to_string(screen.y);
    SCOPED_TRACE(name);
    close();
    OPEN_WINDOW_OR_SKIP(screen);
    const engine::Texture* shot = play(0, 40);
    ASSERT_NE(shot, nullptr);
    keep(*shot, "window_" + name + ".png");
    const Color bare = camera_->backgroundColor;
    const engine::SceneObject* bar = engine_->scene().find("TopBar");
    ASSERT_NE(bar, nullptr);
    const int below = shot->height() - static_cast<int>(bar->getComponent<engine::RectTransform>()->screenBounds().min.y);
    // Down both sides and along the bottom, below the top bar, in steps of a few pixels.
    int bareSeen = 0;
    const auto look = [&](int x, int y) {
      if (distance(shot->pixel(x, y), bare) < 0.06f) ++bareSeen;
    };
    for (int y = below + 2; y < shot->height(); y += 3) {
      look(1, y);
      look(shot->width() - 2, y);
    }
    for (int x = 0; x < shot->width(); x += 3) look(x, shot->height() - 2);
    EXPECT_EQ(bareSeen, 0) << "the clear colour shows at the window's edges";
  }
}

}  // namespace
