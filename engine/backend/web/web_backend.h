#pragma once
// WebBackend: the browser as the engine's platform, over Emscripten's html5 API. A WebGL2 context on
// the page's canvas, sized to the canvas in device pixels and following resizes and rotations; mouse
// and touch events as pointer reports (web_pointers.h); the safe area from the page's CSS insets;
// Web Audio sound and navigator.vibrate haptics. It draws the engine's finished frames with the
// shared GL renderer (backend/gl): WebGL2 is OpenGL ES 3.0.
//
// The browser drives the frames: the app runs one engine frame from its animation-frame callback
// whenever frameDue() says so (the frame clock, engine/time/frame_clock.h). While the page is hidden
// nothing runs and the sound holds; every held finger is let go when the page is hidden or loses
// focus. A frame that waits for data files (RenderFrame::waitingFor) is not drawn: the screen keeps
// the frame before it, and the app holds the game (holdFrames) until the files are in.

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/backend.h"
#include "engine/backend/gl/sample_count.h"
#include "engine/backend/web/page_geometry.h"
#include "engine/backend/web/web_audio_device.h"
#include "engine/backend/web/web_haptics_device.h"
#include "engine/backend/web/web_pointers.h"
#include "engine/render/render_stats.h"

namespace engine {

struct WebBackendOptions {
  std::string canvas = "#canvas";  // the CSS selector of the page's canvas
  // As natively: chosen for the device (none on a software rasteriser, stepped down when frames run
  // over budget), or a count to force.
  int msaaSamples = gl::kChooseSamples;
  // Drawing pixels per CSS pixel at most. A phone's third pixel a side costs 2.25 times the pixels of
  // two for a sharpness few eyes see at arm's length; at two, text and edges are as sharp as a
  // printed page.
  float maxPixelRatio = 2.0f;
};

class WebBackend final : public Backend {
 public:
  // Null, with the reason in `error`, when the page gives no WebGL2 context or the renderer's shaders
  // do not build on it.
  static std::unique_ptr<WebBackend> create(const WebBackendOptions& options, std::string* error = nullptr);
  ~WebBackend() override;

  // Whether this animation frame runs an engine frame at the target frame rate.
  bool frameDue(int targetFrameRate);
  // Holds the game still (no frame is due) while it waits for data files; the first frame after it
  // covers one step, not the time spent waiting.
  void holdFrames(bool hold);

  FrameInput beginFrame() override;
  glm::ivec2 screenSize() const override { return drawableSize_; }
  glm::ivec4 safeArea() const override { return geometry_.safeArea(); }
  void render(const RenderFrame& frame) override;
  void requestCapture() override { captureNext_ = true; }
  std::shared_ptr<Texture> capture() const override { return capture_; }
  // The browser shows the frame when the animation-frame callback returns; nothing waits here.
  void endFrame(const Time&) override {}
  AudioDevice& audio() override { return audio_; }
  HapticsDevice& haptics() override { return haptics_; }
  // The page's photo picker and the user folder over IndexedDB (web_files.h).
  std::vector<GivenFile> takeGivenFiles() override;
  bool openPicturePicker() override;
  void userFilesWritten() override;

  const RenderStats& renderStats() const { return stats_; }

 private:
  struct Impl;
  WebBackend(const WebBackendOptions& options, std::unique_ptr<Impl> impl);
  void registerCallbacks();
  // Reads the canvas's place and size and the safe area, and resizes the drawing buffer to match.
  void refreshGeometry();
  void setHidden(bool hidden);
  // The clock stands still while the page is hidden or the game is held.
  void updateClock();
  void loseContext();
  void restoreContext();

  WebBackendOptions options_;
  std::unique_ptr<Impl> impl_;
  PageGeometry geometry_;
  glm::ivec2 drawableSize_{1, 1};
  std::vector<PointerReport> queued_;
  WebAudioDevice audio_;
  WebHapticsDevice haptics_;
  RenderStats stats_;
  bool captureNext_ = false;
  std::shared_ptr<Texture> capture_;
  bool hidden_ = false;
  bool held_ = false;
  int samplesAtLoss_ = -1;  // the scene's samples per pixel when the context went
  bool reportedGeometry_ = false;
  bool redraw_ = true;  // the canvas lost its picture (a new context, a new size): draw at rest too
};

}  // namespace engine
