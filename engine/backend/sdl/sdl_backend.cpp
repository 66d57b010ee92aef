#include "engine/backend/sdl/sdl_backend.h"

#include <algorithm>

#include <SDL.h>

#include <fmt/format.h>

#include "engine/backend/gl/drawable_limit.h"
#include "engine/backend/gl/gl_api.h"
#include "engine/backend/gl/gl_renderer.h"
#include "engine/backend/gl/window_frame.h"
#include "engine/backend/sdl/pointer_translator.h"
#include "engine/core/log.h"
#include "engine/time/time.h"

namespace engine {
namespace {

// Stands in when sound is off or no device opened, so audio() can return a reference in every
// case. Its loops get voice 0, the same answer SdlAudioDevice gives when nothing starts.
class SilentAudioDevice final : public AudioDevice {
 public:
  void playOnce(const AudioClip&, float) override {}
  int startLoop(const AudioClip&, float) override { return 0; }
  void stopLoop(int) override {}
};

class SilentHapticsDevice final : public HapticsDevice {
 public:
  void play(HapticPreset) override {}
};

glm::ivec2 defaultWindowSize() {
  SDL_Rect usable{};
  // Also covers a display that reports too little height for a usable window.
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h < 200) return {450, 800};
  // A phone-shaped window that fits the display with room for the title bar.
  const int height = static_cast<int>(static_cast<float>(usable.h) * 0.85f);
  // Nine to sixteen in whole pixels: a usable height of 1000 gives a window of 478x850.
  return {height * 9 / 16, height};
}

}  // namespace

struct SdlBackend::Impl {
  SdlBackendOptions options;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  gl::Api api;
  std::unique_ptr<gl::GlRenderer> renderer;
  PointerTranslator pointers;
  std::unique_ptr<SdlAudioDevice> sdlAudio;
  std::unique_ptr<SdlHapticsDevice> sdlHaptics;
  SilentAudioDevice silentAudio;
  SilentHapticsDevice silentHaptics;
  Uint64 frequency = 1;
  Uint64 start = 0;
  Uint64 lastFrame = 0;
  bool vsync = false;
  glm::ivec2 largest{1, 1};  // the largest drawing buffer the GL takes
  bool toldTooLarge = false;

  // Also runs when create gives up halfway, so each part is checked before it is taken down. The
  // video subsystem goes last, after the window and context that need it.
  ~Impl() {
    if (context) {
      SDL_GL_MakeCurrent(window, context);
      // The renderer goes while its context is current, because GL objects can only be deleted
      // through a live context.
      renderer.reset();
      SDL_GL_DeleteContext(context);
    }
    if (window) SDL_DestroyWindow(window);
    sdlAudio.reset();
    sdlHaptics.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  // Shrinks the window when its drawing buffer is beyond the GL's limits, saying so once.
  void fitWindow() {
    glm::ivec2 drawable{1, 1}, size{1, 1};
    SDL_GL_GetDrawableSize(window, &drawable.x, &drawable.y);
    const glm::ivec2 fitted = gl::fitDrawable(drawable, largest);
    if (fitted == drawable) return;
    SDL_GetWindowSize(window, &size.x, &size.y);
    // Window and drawable sizes differ by the display's scale; the window is asked for in its own units.
    const glm::dvec2 scale = glm::dvec2(size) / glm::dvec2(glm::max(drawable, glm::ivec2(1)));
    const glm::ivec2 window = glm::max(glm::ivec2(glm::dvec2(fitted) * scale), glm::ivec2(1));
    SDL_SetWindowSize(this->window, window.x, window.y);
    if (!toldTooLarge) {
      toldTooLarge = true;
      log::warning(fmt::format("a window drawing {} x {} pixels is more than this GL draws (at most {} x {}); it is "
                               "made {} x {} instead",
                               drawable.x, drawable.y, largest.x, largest.y, fitted.x, fitted.y));
    }
  }

  // One attempt at a window and a context of one API. An alpha channel is asked for first: the
  // renderer lays the ground shadows down in it, and draws straight into such a window.
  bool tryContext(bool es, glm::ivec2 size, std::string& why) {
    for (const int alpha : {8, 0})
      if (tryContext(es, alpha, size, why)) return true;
    return false;
  }

  bool tryContext(bool es, int alphaBits, glm::ivec2 size, std::string& why) {
    const std::string label = std::string(es ? "ES 3.0" : "GL 3.3") + (alphaBits > 0 ? " with alpha" : "");
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, alphaBits);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
    if (!window) {
      why += label + " window: " + SDL_GetError() + "; ";
      return false;
    }
    context = SDL_GL_CreateContext(window);
    std::string missing;
    if (context && api.load(es, &SDL_GL_GetProcAddress, missing)) return true;
    why += label + " context: " + (context ? "no " + missing : std::string(SDL_GetError())) + "; ";
    if (context) SDL_GL_DeleteContext(context);
    context = nullptr;
    SDL_DestroyWindow(window);
    window = nullptr;
    return false;
  }
};

SdlBackend::SdlBackend(std::unique_ptr<Impl> impl, bool fixedStep)
    : Backend(fixedStep ? FrameClock::Mode::FixedStep : FrameClock::Mode::RealTime), impl_(std::move(impl)) {}

// Defined here, where Impl is a complete type, as unique_ptr needs to delete it.
SdlBackend::~SdlBackend() = default;

std::unique_ptr<SdlBackend> SdlBackend::create(const SdlBackendOptions& options, std::string* error) {
  const auto fail = [&](std::string why) -> std::unique_ptr<SdlBackend> {
    if (error) *error = why;
    return nullptr;
  };
  // Touches are handled as touches; SDL's mouse copies of them (and touch copies of the mouse) are off.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail(std::string("SDL video: ") + SDL_GetError());

  auto impl = std::make_unique<Impl>();
  impl->options = options;
  const glm::ivec2 asked = options.windowSize.x > 0 && options.windowSize.y > 0 ? options.windowSize : defaultWindowSize();
  // Beyond the largest drawing buffer, the window's own buffers alone can exhaust the driver.
  const glm::ivec2 size = gl::fitDrawable(asked, glm::ivec2(kLargestDrawableSide));
  if (size != asked)
    log::warning(fmt::format("a window of {} x {} pixels is more than the game draws (at most {} a side); it is made "
                             "{} x {} instead",
                             asked.x, asked.y, kLargestDrawableSide, size.x, size.y));
  std::string why;
  if (!impl->tryContext(true, size, why) && !impl->tryContext(false, size, why)) return fail("no OpenGL context: " + why);

  // A window beyond what the GL draws is made smaller, of the same shape, before anything is drawn.
  impl->largest = gl::largestDrawable(impl->api);
  impl->fitWindow();
  impl->vsync = options.vsync && !options.fixedStep && SDL_GL_SetSwapInterval(1) == 0;
  if (!impl->vsync) SDL_GL_SetSwapInterval(0);
  impl->renderer = std::make_unique<gl::GlRenderer>(impl->api, options.msaaSamples);
  if (!impl->renderer->ok()) return fail("the renderer's shaders do not build on this GL (see the log)");
  // Frames that must repeat (screenshots) keep the count they start with, however long they take.
  if (options.fixedStep) impl->renderer->holdSamples();
  impl->renderer->setStillLayer(options.stillLayer);
  if (options.audio) impl->sdlAudio = std::make_unique<SdlAudioDevice>();
  if (options.haptics) impl->sdlHaptics = std::make_unique<SdlHapticsDevice>();
  impl->frequency = std::max<Uint64>(SDL_GetPerformanceFrequency(), 1);
  impl->start = impl->lastFrame = SDL_GetPerformanceCounter();

  std::unique_ptr<SdlBackend> backend(new SdlBackend(std::move(impl), options.fixedStep));
  const char* version = reinterpret_cast<const char*>(backend->impl_->api.getString(GL_VERSION));
  const char* renderer = reinterpret_cast<const char*>(backend->impl_->api.getString(GL_RENDERER));
  log::info(std::string("rendering with ") + (version ? version : "an unknown GL") + " on " + (renderer ? renderer : "an unknown renderer") + " (video: " +
            SDL_GetCurrentVideoDriver() + ")");
  backend->refreshSizes();
  return backend;
}

AudioDevice& SdlBackend::audio() {
  // The device object exists even when opening it failed, so isOpen decides.
  if (impl_->sdlAudio && impl_->sdlAudio->isOpen()) return *impl_->sdlAudio;
  return impl_->silentAudio;
}

HapticsDevice& SdlBackend::haptics() {
  if (impl_->sdlHaptics) return *impl_->sdlHaptics;
  return impl_->silentHaptics;
}

void SdlBackend::refreshSizes() {
  glm::ivec2 window{1, 1}, drawable{1, 1};
  SDL_GetWindowSize(impl_->window, &window.x, &window.y);
  SDL_GL_GetDrawableSize(impl_->window, &drawable.x, &drawable.y);
  // The renderer and the pointer translator get the same drawable size, so touches land where
  // things are drawn.
  drawableSize_ = glm::max(drawable, glm::ivec2(1));
  impl_->pointers.setSizes(window, drawableSize_);
}

void SdlBackend::setBackground(bool background) {
  backgrounded_ = background;
  if (impl_->sdlAudio) impl_->sdlAudio->setPaused(paused());
  if (paused()) clock().pause();
  else clock().resume();
  if (!paused()) redraw_ = true;
}

void SdlBackend::handle(const SDL_Event& event, FrameInput& input) {
  const bool wasPaused = paused();
  switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      input.quit = true;
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      setBackground(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      setBackground(false);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
        minimised_ = true;
        setBackground(backgrounded_);
      } else if (event.window.event == SDL_WINDOWEVENT_RESTORED || event.window.event == SDL_WINDOWEVENT_MAXIMIZED ||
                 event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        // Window managers differ in which of these they send when a window comes back.
        minimised_ = false;
        setBackground(backgrounded_);
      }
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        impl_->fitWindow();
        refreshSizes();
      }
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED) redraw_ = true;
      break;
    case SDL_DROPFILE:
      if (event.drop.file) {
        const std::filesystem::path path(event.drop.file);
        dropped_.push_back({path, path.filename().string(), {}});
        SDL_free(event.drop.file);
      }
      break;
    default:
      break;
  }
  // Told at once, while the event is handled: the next poll may already block in the background.
  if (!wasPaused && paused()) enteringBackground();
  impl_->pointers.translate(event, input.pointers);
}

FrameInput SdlBackend::beginFrame() {
  FrameInput input;
  SDL_Event event;
  while (SDL_PollEvent(&event)) handle(event, input);
  // In the background nothing runs; wake now and then so a quit still gets through.
  while (paused() && !input.quit)
    if (SDL_WaitEventTimeout(&event, 250)) handle(event, input);
  refreshSizes();

  impl_->lastFrame = SDL_GetPerformanceCounter();
  clock().beginFrame(static_cast<double>(impl_->lastFrame - impl_->start) / static_cast<double>(impl_->frequency));
  stats_.frameMs = clock().interval() * 1000.0;
  return input;
}

void SdlBackend::render(const RenderFrame& frame) {
  drewFrame_ = false;
  if (paused()) return;
  if (captureNext_ && !impl_->options.captureWindow) impl_->renderer->keepNextFrame();
  std::shared_ptr<Texture> pixels;
  const gl::WindowFrameRequest request{captureNext_, redraw_ || impl_->options.drawAtRest, false};
  drewFrame_ = gl::drawWindowFrame(*impl_->renderer, frame, drawableSize_, stats_, request, &pixels);
  if (drewFrame_) redraw_ = false;
  if (pixels) {
    capture_ = std::move(pixels);
    captureNext_ = false;
  }
}

std::shared_ptr<Texture> SdlBackend::drawWhole(const RenderFrame& frame) {
  if (!impl_->options.captureWindow) impl_->renderer->keepNextFrame();
  RenderStats stats;
  std::shared_ptr<Texture> pixels;
  gl::drawWindowFrame(*impl_->renderer, frame, drawableSize_, stats, {true, true, true}, &pixels);
  return pixels;
}

void SdlBackend::finishDrawing() { impl_->renderer->finish(); }

void SdlBackend::endFrame(const Time& time) {
  if (paused()) return;
  // A frame that showed nothing new leaves the window's picture as it is.
  if (drewFrame_) SDL_GL_SwapWindow(impl_->window);
  if (impl_->options.fixedStep) return;
  // Vsync alone paces at the display's rate (when there was a swap to wait on); a lower target (or
  // no vsync) waits out the rest.
  int fps = time.targetFrameRate();
  if (fps <= 0 && (!impl_->vsync || !drewFrame_)) fps = 60;
  if (fps <= 0) return;
  const Uint64 deadline = impl_->lastFrame + impl_->frequency / static_cast<Uint64>(fps);
  for (;;) {
    const Uint64 now = SDL_GetPerformanceCounter();
    if (now >= deadline) break;
    const double left = static_cast<double>(deadline - now) * 1000.0 / static_cast<double>(impl_->frequency);
    SDL_Delay(left > 2.0 ? static_cast<Uint32>(left - 1.0) : 0);
  }
}

}  // namespace engine
