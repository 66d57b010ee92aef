#include "engine/backend/web/web_backend.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "engine/backend/gl/gl_api.h"
#include "engine/backend/gl/gl_renderer.h"
#include "engine/backend/gl/window_frame.h"
#include "engine/backend/web/js_imports.h"
#include "engine/backend/web/web_files.h"
#include "engine/core/log.h"

namespace engine {
namespace {

std::vector<WebTouch> changedTouches(const EmscriptenTouchEvent& event) {
  std::vector<WebTouch> changed;
  for (int i = 0; i < event.numTouches; ++i) {
    const EmscriptenTouchPoint& touch = event.touches[i];
    if (touch.isChanged)
      changed.push_back({touch.identifier, {static_cast<float>(touch.clientX), static_cast<float>(touch.clientY)}});
  }
  return changed;
}

glm::vec2 clientOf(const EmscriptenMouseEvent& event) {
  return {static_cast<float>(event.clientX), static_cast<float>(event.clientY)};
}

// WebGL names the GPU only through its unmasked renderer string, where the browser gives it: the
// plain one is the same for every device ("WebKit WebGL").
constexpr GLenum kUnmaskedRenderer = 0x9246;

std::string gpuName(const gl::Api& api, EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context) {
  const auto text = [&](GLenum name) {
    const auto* value = reinterpret_cast<const char*>(api.getString(name));
    return std::string(value ? value : "");
  };
  std::string name = emscripten_webgl_enable_extension(context, "WEBGL_debug_renderer_info") ? text(kUnmaskedRenderer) : "";
  return name.empty() ? text(GL_RENDERER) : name;
}

// Emscripten's names for its html5 results, for the log.
const char* resultName(EMSCRIPTEN_RESULT result) {
  switch (result) {
    case EMSCRIPTEN_RESULT_NOT_SUPPORTED: return "not supported";
    case EMSCRIPTEN_RESULT_INVALID_TARGET: return "no such element";
    case EMSCRIPTEN_RESULT_UNKNOWN_TARGET: return "unknown element";
    case EMSCRIPTEN_RESULT_FAILED: return "failed";
    default: return "error";
  }
}

}  // namespace

struct WebBackend::Impl {
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  gl::Api api;
  std::unique_ptr<gl::GlRenderer> renderer;
  bool contextLost = false;

  ~Impl() {
    renderer.reset();
    if (context > 0) emscripten_webgl_destroy_context(context);
  }

  // Makes the renderer on the current context; false, with the reason, when it cannot be.
  bool makeRenderer(int samples, std::string& why) {
    std::string missing;
    if (!api.load(true, &emscripten_webgl_get_proc_address, missing)) {
      why = "the WebGL2 context has no " + missing;
      return false;
    }
    renderer = std::make_unique<gl::GlRenderer>(api, samples, gpuName(api, context));
    if (!renderer->ok()) {
      renderer.reset();
      why = "the renderer's shaders do not build on this WebGL2 (see the log)";
      return false;
    }
    return true;
  }
};

WebBackend::WebBackend(const WebBackendOptions& options, std::unique_ptr<Impl> impl)
    : Backend(FrameClock::Mode::RealTime), options_(options), impl_(std::move(impl)) {}

WebBackend::~WebBackend() {
  const char* canvas = options_.canvas.c_str();
  emscripten_set_touchstart_callback(canvas, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchmove_callback(canvas, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchend_callback(canvas, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchcancel_callback(canvas, nullptr, EM_FALSE, nullptr);
  emscripten_set_mousedown_callback(canvas, nullptr, EM_FALSE, nullptr);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
  emscripten_set_webglcontextlost_callback(canvas, nullptr, EM_FALSE, nullptr);
  emscripten_set_webglcontextrestored_callback(canvas, nullptr, EM_FALSE, nullptr);
}

std::unique_ptr<WebBackend> WebBackend::create(const WebBackendOptions& options, std::string* error) {
  const auto fail = [&](std::string why) -> std::unique_ptr<WebBackend> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  // Opaque, and no antialiasing of the canvas itself: the renderer draws the scene into a
  // multisampled target of its own. Depth stays for a renderer that cannot make one.
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_FALSE;
  attributes.premultipliedAlpha = EM_FALSE;
  attributes.preserveDrawingBuffer = EM_FALSE;
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  auto impl = std::make_unique<Impl>();
  impl->context = emscripten_webgl_create_context(options.canvas.c_str(), &attributes);
  if (impl->context <= 0)
    return fail(std::string("this browser gives the page no WebGL2 context (") +
                resultName(static_cast<EMSCRIPTEN_RESULT>(impl->context)) + ")");
  // The page makes the canvas's context before the module loads (page.js), and a canvas keeps the
  // settings of its first: they must be these.
  EmscriptenWebGLContextAttributes got;
  if (emscripten_webgl_get_context_attributes(impl->context, &got) == EMSCRIPTEN_RESULT_SUCCESS &&
      (!got.alpha != !attributes.alpha || !got.depth != !attributes.depth || !got.stencil != !attributes.stencil ||
       !got.antialias != !attributes.antialias || !got.premultipliedAlpha != !attributes.premultipliedAlpha ||
       !got.preserveDrawingBuffer != !attributes.preserveDrawingBuffer))
    log::error(fmt::format("the canvas's WebGL context has other settings than the game asks for (alpha {}, depth {}, "
                           "stencil {}, antialias {}, premultiplied alpha {}, preserved drawing buffer {}); the page "
                           "must make it with the game's",
                           got.alpha, got.depth, got.stencil, got.antialias, got.premultipliedAlpha,
                           got.preserveDrawingBuffer));
  emscripten_webgl_make_context_current(impl->context);
  std::string why;
  if (!impl->makeRenderer(options.msaaSamples, why)) return fail(why);

  std::unique_ptr<WebBackend> backend(new WebBackend(options, std::move(impl)));
  const char* version = reinterpret_cast<const char*>(backend->impl_->api.getString(GL_VERSION));
  const std::string gpu = gpuName(backend->impl_->api, backend->impl_->context);
  log::info(std::string("rendering with ") + (version ? version : "an unknown WebGL") + " on " +
            (gpu.empty() ? "an unknown renderer" : gpu));
  backend->registerCallbacks();
  backend->refreshGeometry();
  return backend;
}

void WebBackend::registerCallbacks() {
  const char* canvas = options_.canvas.c_str();
  // Touches keep their canvas as their target wherever they move, so the canvas hears them all.
  // Handled touches are not the page's: it neither scrolls nor zooms, nor makes mouse events of them.
  // A cancel is the browser's own and cannot be refused (the browser warns of code that tries).
  const auto touch = [](int type, const EmscriptenTouchEvent* event, void* user) -> EM_BOOL {
    auto& self = *static_cast<WebBackend*>(user);
    // A press places itself on the page as it is now (a turn may not have been told yet); moves
    // come too often to measure the page for each, and frames and resizes keep the geometry fresh.
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) self.refreshGeometry();
    const TouchPhase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? TouchPhase::Start
                             : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? TouchPhase::Move
                             : type == EMSCRIPTEN_EVENT_TOUCHEND  ? TouchPhase::End
                                                                  : TouchPhase::Cancel;
    reportTouches(phase, changedTouches(*event), self.geometry_, self.queued_);
    return phase == TouchPhase::Cancel ? EM_FALSE : EM_TRUE;
  };
  emscripten_set_touchstart_callback(canvas, this, EM_FALSE, touch);
  emscripten_set_touchmove_callback(canvas, this, EM_FALSE, touch);
  emscripten_set_touchend_callback(canvas, this, EM_FALSE, touch);
  emscripten_set_touchcancel_callback(canvas, this, EM_FALSE, touch);

  // The mouse presses on the canvas; its moves and its release count anywhere in the window, so a
  // drag that leaves the canvas still ends.
  emscripten_set_mousedown_callback(canvas, this, EM_FALSE, [](int, const EmscriptenMouseEvent* event, void* user) -> EM_BOOL {
    auto& self = *static_cast<WebBackend*>(user);
    self.refreshGeometry();
    reportMouse(MousePhase::Down, event->button, clientOf(*event), self.geometry_, self.queued_);
    return EM_TRUE;
  });
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE,
                                    [](int, const EmscriptenMouseEvent* event, void* user) -> EM_BOOL {
                                      auto& self = *static_cast<WebBackend*>(user);
                                      reportMouse(MousePhase::Move, event->button, clientOf(*event), self.geometry_,
                                                  self.queued_);
                                      return EM_FALSE;
                                    });
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE,
                                  [](int, const EmscriptenMouseEvent* event, void* user) -> EM_BOOL {
                                    auto& self = *static_cast<WebBackend*>(user);
                                    reportMouse(MousePhase::Up, event->button, clientOf(*event), self.geometry_,
                                                self.queued_);
                                    return EM_FALSE;
                                  });
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE,
                               [](int, const EmscriptenFocusEvent*, void* user) -> EM_BOOL {
                                 static_cast<WebBackend*>(user)->queued_.push_back(PointerReport::cancelAll());
                                 return EM_FALSE;
                               });
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE,
                                 [](int, const EmscriptenUiEvent*, void* user) -> EM_BOOL {
                                   static_cast<WebBackend*>(user)->refreshGeometry();
                                   return EM_FALSE;
                                 });
  emscripten_set_visibilitychange_callback(this, EM_FALSE,
                                           [](int, const EmscriptenVisibilityChangeEvent* event, void* user) -> EM_BOOL {
                                             static_cast<WebBackend*>(user)->setHidden(event->hidden);
                                             return EM_FALSE;
                                           });
  // Phones take the GPU from pages in the background; the context comes back empty, and the
  // renderer uploads everything again.
  emscripten_set_webglcontextlost_callback(canvas, this, EM_FALSE, [](int, const void*, void* user) -> EM_BOOL {
    static_cast<WebBackend*>(user)->loseContext();
    return EM_TRUE;  // asks the browser to restore it
  });
  emscripten_set_webglcontextrestored_callback(canvas, this, EM_FALSE, [](int, const void*, void* user) -> EM_BOOL {
    static_cast<WebBackend*>(user)->restoreContext();
    return EM_TRUE;
  });
}

void WebBackend::refreshGeometry() {
  std::array<double, PageGeometry::kValueCount> values{};
  const int measured = picstack_page_geometry(options_.canvas.c_str(), values.data(), static_cast<int>(values.size()));
  if (measured != static_cast<int>(values.size())) {
    if (!reportedGeometry_)
      log::error(fmt::format("the page measures its canvas in {} numbers where the module reads {}; the canvas keeps "
                             "its last size (web_page.js and PageGeometry::Value must list the same)",
                             measured, values.size()));
    reportedGeometry_ = true;
    return;
  }
  PageGeometry geometry = PageGeometry::fromValues(values);
  geometry.pixelRatio = std::clamp(geometry.pixelRatio, 0.5f, std::max(options_.maxPixelRatio, 0.5f));
  if (geometry == geometry_ && drawableSize_ == geometry.drawableSize()) return;
  geometry_ = geometry;
  drawableSize_ = geometry.drawableSize();
  int width = 0, height = 0;
  emscripten_get_canvas_element_size(options_.canvas.c_str(), &width, &height);
  // Setting the size clears the canvas, so only when it changes (and the next frame is drawn then).
  if (width != drawableSize_.x || height != drawableSize_.y) {
    emscripten_set_canvas_element_size(options_.canvas.c_str(), drawableSize_.x, drawableSize_.y);
    redraw_ = true;
  }
}

void WebBackend::setHidden(bool hidden) {
  if (hidden == hidden_) return;
  hidden_ = hidden;
  if (hidden) {
    // The last moment to save: a phone may end a page in the background without another word.
    enteringBackground();
    queued_.push_back(PointerReport::cancelAll());
  }
  updateClock();
  audio_.setHidden(hidden);
}

void WebBackend::holdFrames(bool hold) {
  held_ = hold;
  updateClock();
}

void WebBackend::updateClock() {
  if (hidden_ || held_) clock().pause();
  else clock().resume();
}

void WebBackend::loseContext() {
  impl_->contextLost = true;
  if (impl_->renderer) samplesAtLoss_ = impl_->renderer->samples();
  // The GL objects went with the context (deleting them now does nothing).
  impl_->renderer.reset();
  log::warning("the browser took the WebGL context away; the game waits for it to come back");
}

void WebBackend::restoreContext() {
  impl_->contextLost = false;
  emscripten_webgl_make_context_current(impl_->context);
  // A count stepped down for this device stays down.
  const bool steppedDown = options_.msaaSamples == gl::kChooseSamples && samplesAtLoss_ >= 0 &&
                           samplesAtLoss_ < gl::SampleCount::kChosenSamples;
  std::string why;
  redraw_ = true;
  if (impl_->makeRenderer(steppedDown ? samplesAtLoss_ : options_.msaaSamples, why)) log::info("the WebGL context is back");
  else log::error("the WebGL context came back, but " + why + "; nothing is drawn");
}

bool WebBackend::frameDue(int targetFrameRate) { return clock().due(emscripten_get_now() / 1000.0, targetFrameRate); }

FrameInput WebBackend::beginFrame() {
  refreshGeometry();
  clock().beginFrame(emscripten_get_now() / 1000.0);
  stats_.frameMs = clock().interval() * 1000.0;
  FrameInput input;
  input.pointers.swap(queued_);
  return input;
}

void WebBackend::render(const RenderFrame& frame) {
  if (!impl_->renderer || impl_->contextLost) return;
  // A frame that waits for data files shows nothing of itself; the one after it is drawn whole,
  // whatever it says of what changed since (the frame before it was never drawn).
  if (!frame.waitingFor.empty()) {
    redraw_ = true;
    return;
  }
  // A frame that shows nothing new draws nothing: the canvas keeps the last picture drawn.
  std::shared_ptr<Texture> pixels;
  if (!gl::drawWindowFrame(*impl_->renderer, frame, drawableSize_, stats_, {captureNext_, redraw_, false}, &pixels)) return;
  redraw_ = false;
  if (pixels) {
    capture_ = std::move(pixels);
    captureNext_ = false;
  }
}

std::vector<GivenFile> WebBackend::takeGivenFiles() { return web_files::takePicked(); }
bool WebBackend::openPicturePicker() { return web_files::openPicker(); }
void WebBackend::userFilesWritten() { web_files::saveUserFolder(); }

}  // namespace engine
