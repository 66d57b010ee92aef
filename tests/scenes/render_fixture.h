#pragma once
// The real game scene drawn through SDL's offscreen driver (Mesa's software rasteriser in CI), started
// as the app starts it, for a player in a fresh user folder of the test's own. Frames are read back and
// checked at known points: lighting, filtering and antialiasing move colours a little, a misplaced
// board, a wrong texture or an undrawn element moves them a lot. Skips where no GL context can be made.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>

#include "app/screenshot.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/camera/camera.h"
#include "engine/camera/cameras.h"
#include "engine/core/color.h"
#include "engine/engine.h"
#include "engine/render/texture.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/key_value_store.h"
#include "game/board/DragLevelManager.h"
#include "scenes/scenes.h"
#include "tests/support/test_window.h"

namespace render_testing {

using engine::Color;

inline float luma(const Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }
inline float saturation(const Color& c) {
  const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
  return hi <= 0.0f ? 0.0f : (hi - lo) / hi;
}
// The largest difference of the three channels.
inline float distance(const Color& a, const Color& b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}
inline std::string text(const Color& c) {
  char s[64];
  std::snprintf(s, sizeof s, "(%.2f, %.2f, %.2f)", c.r, c.g, c.b);
  return s;
}

// The mean colour of a square block of an image around a pixel counted from the top left.
inline Color meanAround(const engine::Texture& image, glm::ivec2 at, int radius) {
  Color sum{0, 0, 0, 1};
  int n = 0;
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx) {
      const Color c = image.pixel(at.x + dx, at.y + dy);
      sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, 1};
      ++n;
    }
  return {sum.r / static_cast<float>(n), sum.g / static_cast<float>(n), sum.b / static_cast<float>(n), 1};
}

class GameRender : public ::testing::Test {
 protected:
  static constexpr glm::ivec2 kPortrait{540, 960};

  void TearDown() override { close(); }

  // Ends the engine and the window, so that open() can make another.
  void close() {
    engine_.reset();
    backend_.reset();
    board_ = nullptr;
    camera_ = nullptr;
    std::error_code ec;
    if (!userDir_.empty()) std::filesystem::remove_all(userDir_, ec);
  }

  // Opens a window of that size (in pixels) and an engine on data/ with a fresh user folder; false
  // when no GL context can be made (the caller skips). The backend's options can be changed first.
  bool open(glm::ivec2 size = kPortrait, const std::function<void(engine::SdlBackendOptions&)>& adjust = {}) {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    userDir_ = std::filesystem::temp_directory_path() / ("picstack-render-" + name + "-" + std::to_string(::getpid()));
    std::error_code ec;
    std::filesystem::remove_all(userDir_, ec);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::SdlBackendOptions options = testing_support::testWindow(size);
    if (adjust) adjust(options);
    backend_ = engine::SdlBackend::create(options, &why_);
    if (!backend_) return false;
    engine::EngineOptions engineOptions;
    engineOptions.dataPath = PICSTACK_DATA_DIR;
    engineOptions.userPath = userDir_;
    engine_ = std::make_unique<engine::Engine>(*backend_, engineOptions);
    return true;
  }
  const std::string& whyNoWindow() const { return why_; }

  // Starts the app's way (the launch scene hands over to the game) on that stored level and tutorial
  // flag (-1 leaves a fresh game's), ready for the first frame.
  void start(int level, int tutorial = -1) {
    if (level > 0) engine_->store().setInt("Level", level);
    if (tutorial >= 0) engine_->store().setInt("Tutorial", tutorial);
    scenes::registerScenes(engine_->scenes());
    engine_->scenes().load(scenes::kLaunchScene);
    engine_->scenes().applyPendingLoad();
  }
  // Runs one frame and reads it back.
  const engine::Texture& captureFrame() {
    backend_->requestCapture();
    engine_->run(1);
    camera_ = engine_->cameras().main();
    return *backend_->capture();
  }
  // start(), `frames` frames, and the last one read back.
  const engine::Texture* play(int level, int frames) {
    start(level);
    engine_->run(frames - 1);
    const engine::Texture* shot = &captureFrame();
    board_ = engine_->scene().findObjectOfType<tq::vorn::game::DragLevelManager>(true);
    return shot;
  }
  // Keeps a frame for a person to look at; the path is printed.
  static void keep(const engine::Texture& shot, const std::string& fileName) {
    const std::filesystem::path file = std::filesystem::absolute(fileName);
    if (app::writePng(shot, file)) std::printf("screenshot: %s\n", file.c_str());
  }

  // The pixel a world point shows at, counted from the top left of the image.
  glm::ivec2 pixelOf(const engine::Texture& image, glm::vec3 world) const {
    const glm::vec3 s = camera_->worldToScreenPoint(world);
    return {static_cast<int>(std::floor(s.x)), image.height() - 1 - static_cast<int>(std::floor(s.y))};
  }

  std::filesystem::path userDir_;
  std::string why_;
  std::unique_ptr<engine::SdlBackend> backend_;
  std::unique_ptr<engine::Engine> engine_;
  tq::vorn::game::DragLevelManager* board_ = nullptr;
  engine::Camera* camera_ = nullptr;
};

#define OPEN_WINDOW_OR_SKIP(...)                                                                   \
  if (!open(__VA_ARGS__))                                                                          \
  GTEST_SKIP() << "no GL context can be made on this machine, so the game is not drawn: " << whyNoWindow()

}  // namespace render_testing
