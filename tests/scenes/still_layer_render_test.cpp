// The still layer drawn in a window (SDL's offscreen driver on Mesa in CI): every frame drawn over the
// layer, read back from the window as a player sees it, against the same frame drawn whole, pixel by
// pixel, over a level played through by the player bot; and a board at rest, which presents nothing,
// against a full redraw. Skips where no GL context can be made.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/render/render_frame.h"
#include "engine/render/render_stats.h"
#include "game/board/Slot.h"
#include "scenes/play/player_bot.h"
#include "tests/scenes/render_fixture.h"

namespace {

using namespace render_testing;
using Still = engine::RenderStats::Still;

constexpr glm::ivec2 kScreen{270, 480};

// Pixels whose colours differ by more than `tolerance` (in 255ths) in some channel, and the first few
// of them for the log.
int differingPixels(const engine::Texture& a, const engine::Texture& b, int tolerance, std::string& where) {
  if (a.width() != b.width() || a.height() != b.height()) return a.width() * a.height();
  const std::vector<std::uint8_t>& pa = a.pixels();
  const std::vector<std::uint8_t>& pb = b.pixels();
  int count = 0;
  for (std::size_t i = 0; i + 3 < pa.size(); i += 4) {
    int worst = 0;
    for (std::size_t c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int{pa[i + c]} - int{pb[i + c]}));
    if (worst <= tolerance) continue;
    const int pixel = static_cast<int>(i / 4);
    if (++count <= 8) where += fmt::format("({}, {}) by {}; ", pixel % a.width(), pixel / a.width(), worst);
  }
  return count;
}

class StillLayerRender : public GameRender {
 protected:
  // Plays level 1 with the player bot, frame by frame, each frame read back; every one drawn over the
  // layer is drawn again whole and the two compared. Returns how many frames were drawn each way.
  std::map<Still, int> playComparing(int maxFrames, int tolerance) {
    start(1, 1);
    scenes::PlayerBot bot(*engine_);
    std::map<Still, int> kinds;
    int worst = 0;
    for (int frame = 0; frame < maxFrames && bot.levelsWon() == 0; ++frame) {
      bot.tick();
      backend_->requestCapture();
      engine_->run(1);
      const Still kind = backend_->renderStats().still;
      ++kinds[kind];
      if (kind == Still::Whole) continue;
      const std::shared_ptr<engine::Texture> shown = backend_->capture();
      const std::shared_ptr<engine::Texture> whole = backend_->drawWhole(engine_->lastFrame());
      if (!shown || !whole) {
        ADD_FAILURE() << "frame " << frame << " was not read back";
        break;
      }
      std::string where;
      const int differing = differingPixels(*shown, *whole, tolerance, where);
      if (differing > worst) {
        worst = differing;
        ADD_FAILURE() << "frame " << frame << ", drawn over the layer (" << static_cast<int>(kind) << "): " << differing
                      << " pixels differ from the frame drawn whole: " << where;
        keep(*shown, "still_layer_shown.png");
        keep(*whole, "still_layer_whole.png");
      }
    }
    return kinds;
  }
};

TEST_F(StillLayerRender, EveryFrameDrawnOverTheLayerIsTheFrameDrawnWhole) {
  OPEN_WINDOW_OR_SKIP(kScreen);
  // Both read back from the renderer's own target: the same pixels, to the last bit.
  std::map<Still, int> kinds = playComparing(3000, 0);
  EXPECT_GT(kinds[Still::OverLayer], 100);
  EXPECT_GT(kinds[Still::OverChangedLayer], 5) << "the layer drawn again where it changed";
  EXPECT_GT(kinds[Still::OverNewLayer], 0);
  std::printf("frames drawn whole %d, over the layer %d, over it drawn again where it changed %d, over a new one %d\n",
              kinds[Still::Whole], kinds[Still::OverLayer], kinds[Still::OverChangedLayer], kinds[Still::OverNewLayer]);
}

TEST_F(StillLayerRender, TheWindowIsGivenTheFrameAsDrawnWhole) {
  // Read back from the window: a frame over the layer copies the layer's colour and depth into it.
  // Mesa rounds a blend into the window and into a target of ours a 255th apart now and then.
  OPEN_WINDOW_OR_SKIP(kScreen, [](engine::SdlBackendOptions& o) { o.captureWindow = true; });
  std::map<Still, int> kinds = playComparing(150, 1);
  EXPECT_GT(kinds[Still::OverLayer], 50);
}

TEST_F(StillLayerRender, ABoardAtRestPresentsNothingAndItsPictureIsAWholeRedraws) {
  OPEN_WINDOW_OR_SKIP(kScreen, [](engine::SdlBackendOptions& o) { o.captureWindow = true; });
  start(1, 1);
  // The stacks are dealt and grown by frame 60; the hint's hand comes at ten seconds.
  engine_->run(59);
  const engine::Texture shown = captureFrame();
  const engine::RenderStats& stats = backend_->renderStats();
  const std::int64_t drawn = stats.frames, rested = stats.framesAtRest;
  engine_->run(240);
  EXPECT_EQ(stats.frames, drawn) << "four seconds of a board at rest draw nothing";
  EXPECT_EQ(stats.framesAtRest, rested + 240);
  EXPECT_TRUE(engine_->lastFrame().atRest);
  // What the window still shows is what a full redraw of the board now draws.
  const std::shared_ptr<engine::Texture> now = backend_->drawWhole(engine_->lastFrame());
  ASSERT_NE(now, nullptr);
  std::string where;
  EXPECT_EQ(differingPixels(shown, *now, 1, where), 0) << where;
  // A finger takes a stack: the first frame that changes is drawn, and each after it that does.
  board_ = engine_->scene().findObjectOfType<tq::vorn::game::DragLevelManager>(true);
  ASSERT_NE(board_, nullptr);
  camera_ = engine_->cameras().main();
  const tq::vorn::game::Slot* spawn = board_->_SpawnSlots.at(0).get();
  ASSERT_NE(spawn, nullptr);
  const glm::vec3 at = spawn->transform().position() + glm::vec3(0.5f, 0.0f, 0.5f);
  const glm::vec2 press = glm::vec2(camera_->worldToScreenPoint(at));
  engine_->queuePointer({engine::PointerEvent::Type::Down, 0, press});
  int changed = 0;
  for (int i = 0; i < 30; ++i) {
    const std::int64_t before = stats.frames;
    engine_->run(1);
    const bool drew = stats.frames == before + 1;
    if (!engine_->lastFrame().atRest) ++changed;
    EXPECT_EQ(drew, !engine_->lastFrame().atRest) << "frame " << i << " after the press";
  }
  EXPECT_GT(changed, 5) << "the stack lifts";
}

}  // namespace
