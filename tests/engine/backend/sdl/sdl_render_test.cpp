/*
 * Draws a demo scene through a real SDL window and GL context and checks pixels, draw counts and
 * the handling of app events, then checks the audio device with and without a driver. The drawing
 * tests make a backend, build an engine on it and run whole frames, and a picture has to be
 * requested before the frame it is to show. Colours are checked by projecting a world point
 * through the scene's camera and averaging the captured pixels around it. Where no context or
 * dummy audio driver can be had, a test that needs one skips instead of failing.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <SDL.h>

#include "engine/backend/sdl/sdl_audio_device.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/render/meshes.h"
#include "engine/time/frame_clock.h"
#include "tests/engine/render/demo_scene.h"
#include "tests/support/test_window.h"

namespace {

using engine::Color;
using engine::SdlBackend;
using render_testing::buildDemoScene;

std::unique_ptr<SdlBackend> makeBackend(glm::ivec2 size, std::string& why, bool fixedStep = true) {
  engine::SdlBackendOptions options = testing_support::testWindow(size);
  options.fixedStep = fixedStep;
  return SdlBackend::create(options, &why);
}

// Declares `why` and the backend in the caller's scope and skips by returning from it, so it
// belongs directly in a test body, once per scope. The size must be written as glm::ivec2(w, h):
// the commas of a bare {w, h} would split it into two macro arguments.
#define MAKE_BACKEND_OR_SKIP(name, size)                                                           \
  std::string why;                                                                                  \
  std::unique_ptr<SdlBackend> name = makeBackend(size, why);                                        \
  if (!name) GTEST_SKIP() << "no GL context can be made on this machine, so nothing is drawn: " << why

// Store and analytics stay in memory, so no test finds progress left by an earlier one.
engine::EngineOptions engineOptions() {
  engine::EngineOptions o;
  o.dataPath = PICSTACK_DATA_DIR;
  o.inMemoryStore = true;
  o.inMemoryAnalytics = true;
  return o;
}

// The mean colour of a 5 x 5 block of pixels around a world point.
Color colorAt(const engine::Texture& image, const engine::Camera& camera, glm::vec3 world) {
  const glm::vec3 screen = camera.worldToScreenPoint(world);
  // Screen points count up from the bottom and image rows down from the top, so y is turned over:
  // in an image 480 high, y = 100.7 becomes row 480 - 1 - 100 = 379.
  const int cx = static_cast<int>(screen.x), cy = image.height() - 1 - static_cast<int>(screen.y);
  Color sum{0, 0, 0, 0};
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      // The block reaches two pixels to each side, so the point must lie at least that far inside
      // the image.
      const Color c = image.pixel(cx + dx, cy + dy);
      sum = {sum.r + c.r / 25, sum.g + c.g / 25, sum.b + c.b / 25, sum.a + c.a / 25};
    }
  return sum;
}

Color times(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, 1}; }

// Compares red, green and blue only; alpha is left out, which is why times() can simply set it to
// 1.
void expectNear(const Color& actual, const Color& expected, const char* what) {
  // Lighting, filtering and antialiasing move colours a little; the wrong part of a picture moves them a lot.
  constexpr float tolerance = 0.09f;
  EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
  EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
  EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
}

// Cells are one unit wide with their corner on whole numbers, and the cell's y runs along world z:
// cell {3, 3} at height 1.2 gives {3.5, 1.2, 3.5}.
glm::vec3 centreOf(glm::ivec2 cell, float height) {
  return {static_cast<float>(cell.x) + 0.5f, height, static_cast<float>(cell.y) + 0.5f};
}

TEST(SdlRender, EveryPartOfTheBoardShowsItsOwnPartOfThePicture) {
  MAKE_BACKEND_OR_SKIP(backend, glm::ivec2(270, 480));
  engine::Engine engine(*backend, engineOptions());
  render_testing::DemoOptions options;
  options.topDown = true;
  options.effects = false;
  const render_testing::DemoScene demo = buildDemoScene(engine, options);
  engine.run(2);
  backend->requestCapture();
  engine.run(1);
  ASSERT_NE(backend->capture(), nullptr);
  const engine::Texture& image = *backend->capture();
  // The camera's screen points serve as pixel indices below, which holds only while the picture
  // and the screen have the same size.
  ASSERT_EQ(glm::ivec2(image.width(), image.height()), backend->screenSize());
  const engine::Camera& camera = *demo.camera;
  const float top = engine::meshes::kRingHeight;

  expectNear(colorAt(image, camera, centreOf(demo.completeCell, top)), render_testing::discColor(demo.completeCell, 5),
             "a complete stack on its cell");
  // travellingAt is the corner of the stack's place, so half a unit each way leads to its middle.
  // The expected colour comes from the cell the stack belongs to, not from where it stands.
  expectNear(colorAt(image, camera, demo.travellingAt + glm::vec3(0.5f, top, 0.5f)),
             render_testing::discColor(demo.travellingCell, 5), "a stack on a spawn slot shows its own cell");
  expectNear(colorAt(image, camera, centreOf(demo.emptyCell, 0)),
             times(render_testing::discColor(demo.emptyCell, 5), render_testing::slotTint()), "an empty board slot");
  expectNear(colorAt(image, camera, centreOf({0, 3}, 0)), render_testing::discColor({0, 3}, 5), "a border cube");
  // A negative z lies off the board, among the filler cubes.
  expectNear(colorAt(image, camera, {2.5f, 0, -1.5f}), times(render_testing::fillerCentreColor(), {0.8f, 0.8f, 0.85f, 1}),
             "a filler cube tiles its own picture");
  expectNear(colorAt(image, camera, centreOf({3, 3}, 1.2f)), {1.0f, 220 / 255.0f, 235 / 255.0f, 1}, "the hand sprite");

  // The lower bounds matter as much as the limit: a frame that drew nothing would also stay within
  // 16 calls.
  EXPECT_GT(backend->renderStats().drawCalls, 0);
  EXPECT_LE(backend->renderStats().drawCalls, 16);
  EXPECT_GT(backend->renderStats().triangles, 0);
}

TEST(SdlRender, ABigBoardDrawsInAtMostSixteenCalls) {
  MAKE_BACKEND_OR_SKIP(backend, glm::ivec2(180, 320));
  engine::Engine engine(*backend, engineOptions());
  render_testing::DemoOptions options;
  options.columns = 16;
  options.rows = 20;
  buildDemoScene(engine, options);
  engine.run(2);
  const engine::RenderStats& stats = backend->renderStats();
  EXPECT_LE(stats.drawCalls, 16);
  EXPECT_EQ(stats.instances, static_cast<std::int64_t>(engine.lastFrame().instanceCount()));
  EXPECT_EQ(stats.drawCalls, engine.lastFrame().drawCallCount()) << "the renderer makes the calls the frame counts";
  // Keeps the limit meaningful: more than 1000 instances in at most 16 calls can only pass if many
  // instances share a call.
  EXPECT_GT(stats.instances, 1000);
}

TEST(SdlRender, ACaptureReadsBackTheNextFrameDrawnAndOnlyThatOne) {
  MAKE_BACKEND_OR_SKIP(backend, glm::ivec2(90, 160));
  engine::Engine engine(*backend, engineOptions());
  buildDemoScene(engine);
  engine.run(1);
  EXPECT_EQ(backend->capture(), nullptr) << "nothing is read back unless asked";
  backend->requestCapture();
  engine.run(1);
  // Holding the pointer keeps this texture alive, so the comparison at the end cannot be fooled by
  // a new texture at the same address.
  const std::shared_ptr<engine::Texture> first = backend->capture();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(glm::ivec2(first->width(), first->height()), backend->screenSize());
  engine.run(2);
  EXPECT_EQ(backend->capture(), first) << "later frames are not read back";
}

// The app going to the background reaches the engine at once, while the backend handles the event
// (before it would pause), and once however many of the system's events say so.
TEST(SdlWindow, AWindowBeyondTheLargestDrawingBufferIsMadeSmallerOfTheSameShapeWithAWarning) {
  // The sink must be in place before the backend is made, because the warning comes while the
  // window is being created.
  engine::CaptureSink log;
  MAKE_BACKEND_OR_SKIP(backend, glm::ivec2(16384, 16));
  // Both sides shrink by the same factor: 16384 / 8192 = 2, so 16 becomes 8.
  EXPECT_EQ(backend->screenSize(), glm::ivec2(8192, 8));
  ASSERT_EQ(log.warnings().size(), 1u);
  EXPECT_NE(log.warnings()[0].find("a window of 16384 x 16 pixels is more than the game draws (at most 8192 a side); "
                                   "it is made 8192 x 8 instead"),
            std::string::npos)
      << log.warnings()[0];
  // And a frame of it draws.
  engine::Engine engine(*backend, engineOptions());
  engine.runFrame();
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

TEST(SdlLifecycle, TheEngineHearsOfEachTripToTheBackgroundOnceAndAtOnce) {
  MAKE_BACKEND_OR_SKIP(backend, glm::ivec2(90, 160));
  engine::Engine engine(*backend, engineOptions());
  int trips = 0;
  engine.onEnterBackground().add([&] { ++trips; });
  // SDL_PushEvent copies the event into the queue, so a local one will do. The window event code
  // matters only for SDL_WINDOWEVENT.
  const auto push = [](Uint32 type, Uint8 windowEvent = 0) {
    SDL_Event event{};
    event.type = type;
    event.window.event = windowEvent;
    SDL_PushEvent(&event);
  };
  engine.runFrame();
  EXPECT_EQ(trips, 0);
  // A phone: the system says twice that the app goes, then brings it back; the frame after that runs.
  push(SDL_APP_WILLENTERBACKGROUND);
  push(SDL_APP_DIDENTERBACKGROUND);
  push(SDL_APP_DIDENTERFOREGROUND);
  // All three events are already queued when this frame starts, so the two notices of leaving must
  // count as one trip and the return must leave the backend running.
  engine.runFrame();
  EXPECT_EQ(trips, 1);
  EXPECT_FALSE(backend->paused());
  // A desktop window minimised and restored is another trip.
  push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);
  push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED);
  engine.runFrame();
  EXPECT_EQ(trips, 2);
  // A frame with no new events must not report the last trip again.
  engine.runFrame();
  EXPECT_EQ(trips, 2);
}

// Time away is no time in the game: the frame after the return covers one step of the frame clock.
TEST(SdlLifecycle, TheFrameAfterATripToTheBackgroundCoversOneStep) {
  std::string why;
  // Made without the macro, which would leave fixedStep on; here the frame time has to come from
  // the real clock for the delay to matter.
  std::unique_ptr<SdlBackend> backend = makeBackend({90, 160}, why, false);
  if (!backend) GTEST_SKIP() << "no GL context can be made on this machine: " << why;
  backend->beginFrame();
  // Real time that the next frameDelta() must leave out, while realtime() still counts it.
  SDL_Delay(150);
  for (const Uint32 type : {SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERFOREGROUND}) {
    SDL_Event event{};
    event.type = type;
    SDL_PushEvent(&event);
  }
  backend->beginFrame();
  EXPECT_FLOAT_EQ(backend->frameDelta(), engine::FrameClock::kStep);
  EXPECT_GE(backend->realtime(), 0.15);
}

TEST(SdlAudio, WithoutAnAudioDeviceTheGamePlaysSilentlyAfterOneWarning) {
  const char* previous = std::getenv("SDL_AUDIODRIVER");
  // Copied because setenv may invalidate the pointer getenv returned; afterwards `previous` only
  // tells whether the variable was set at all.
  const std::string saved = previous ? previous : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  engine::CaptureSink log;
  {
    engine::SdlAudioDevice device;
    EXPECT_FALSE(device.isOpen());
    const engine::AudioClip clip{"Pop1", std::filesystem::path(PICSTACK_DATA_DIR) / "Sounds/Pop1.wav"};
    device.playOnce(clip, 1.0f);
    // 0 stands for no voice, so the game can keep the result without asking whether a device is
    // open.
    EXPECT_EQ(device.startLoop(clip, 1.0f), 0);
    device.stopLoop(1);
  }
  if (previous) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_AUDIODRIVER");
  // Opening, playing, starting and stopping together give a single warning.
  EXPECT_EQ(log.warnings().size(), 1u);
  EXPECT_TRUE(log.errors().empty());
}

TEST(SdlAudio, LoopsStopByVoiceAndAMissingFileIsReportedOnce) {
  // The last argument, 0, keeps a driver already chosen in the environment.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  engine::CaptureSink log;
  engine::SdlAudioDevice device;
  if (!device.isOpen()) GTEST_SKIP() << "not even SDL's dummy audio driver opens here";
  const engine::AudioClip music{"Music", std::filesystem::path(PICSTACK_DATA_DIR) / "Sounds/Music.wav"};
  const int voice = device.startLoop(music, 0.5f);
  EXPECT_GT(voice, 0);
  device.stopLoop(voice);
  // Stopping a voice that has already stopped must do nothing; an error logged here would break
  // the count at the end.
  device.stopLoop(voice);

  const engine::AudioClip missing{"Gone", "/no/such/sound.wav"};
  device.playOnce(missing, 1.0f);
  device.playOnce(missing, 1.0f);
  EXPECT_EQ(log.errors().size(), 1u);
}

}  // namespace
