#pragma once
// SdlBackend: a portrait, resizable, high-DPI window with an OpenGL ES 3.0 context (desktop GL 3.3 core
// where ES is missing), mouse and touch as pointer events, frame pacing to the target frame rate with
// vsync, a pause while the app is in the background, SDL2_mixer sound and SDL haptics. It draws the
// engine's finished frames with the shared GL renderer (backend/gl) and can read back what it drew.
//
// Without a display, SDL_VIDEODRIVER=offscreen renders through Mesa's EGL on the software rasteriser.

#include <memory>
#include <utility>
#include <string>

#include "engine/backend/backend.h"
#include "engine/backend/gl/sample_count.h"
#include "engine/backend/sdl/sdl_audio_device.h"
#include "engine/backend/sdl/sdl_haptics_device.h"
#include "engine/render/render_stats.h"

union SDL_Event;

namespace engine {

struct SdlBackendOptions {
  glm::ivec2 windowSize{0, 0};  // in screen coordinates; (0, 0): a portrait window fitted to the display
  std::string title = "Picstack";
  bool vsync = true;
  // Every frame covers exactly 1/60 s and nothing waits: screenshots and runs that must repeat.
  bool fixedStep = false;
  bool hidden = false;
  bool audio = true;
  bool haptics = true;
  // Samples per pixel of the scene: gl::kChooseSamples lets the renderer choose for the GPU (none on
  // a software rasteriser, else 4, fewer while frames run over budget); a number forces it.
  int msaaSamples = gl::kChooseSamples;
  // A captured frame is read back from the window as it was handed over, not from a target of the
  // renderer's own: only where the window's pixels can be read (the offscreen driver), for tests of
  // the way frames reach the window.
  bool captureWindow = false;
  // Frames draw what stands still once, into a target of the renderer's own, and only the rest over
  // it; off: every frame is drawn whole.
  bool stillLayer = true;
  // A frame that shows nothing new is drawn and presented all the same (timing a drawn frame).
  bool drawAtRest = false;
};

class SdlBackend final : public Backend {
 public:
  // Null, with the reason in `error`, when SDL, the window or every GL context fails.
  static std::unique_ptr<SdlBackend> create(const SdlBackendOptions& options, std::string* error = nullptr);
  ~SdlBackend() override;

  FrameInput beginFrame() override;
  glm::ivec2 screenSize() const override { return drawableSize_; }
  void render(const RenderFrame& frame) override;
  void requestCapture() override { captureNext_ = true; }
  std::shared_ptr<Texture> capture() const override { return capture_; }
  void endFrame(const Time& time) override;
  AudioDevice& audio() override;
  HapticsDevice& haptics() override;
  // Files dropped on the window.
  std::vector<GivenFile> takeGivenFiles() override { return std::exchange(dropped_, {}); }

  // Waits until the GPU has drawn every frame handed over so far.
  void finishDrawing();
  // Draws `frame` again, whole (not over its still layer), and reads it back as a capture is read;
  // the window shows what it showed. Tests compare it with a frame drawn over the still layer.
  std::shared_ptr<Texture> drawWhole(const RenderFrame& frame);
  // What the last rendered frame cost.
  const RenderStats& renderStats() const { return stats_; }

  // The background pause, as the app's lifecycle events set it.
  bool paused() const { return backgrounded_ || minimised_; }

 private:
  struct Impl;
  SdlBackend(std::unique_ptr<Impl> impl, bool fixedStep);
  void handle(const SDL_Event& event, FrameInput& input);
  void refreshSizes();
  void setBackground(bool background);

  std::unique_ptr<Impl> impl_;
  glm::ivec2 drawableSize_{1, 1};
  bool backgrounded_ = false;
  bool minimised_ = false;
  RenderStats stats_;
  bool captureNext_ = false;
  std::shared_ptr<Texture> capture_;
  std::vector<GivenFile> dropped_;
  bool redraw_ = true;  // the window's picture is lost (shown again, uncovered): draw at rest too
  bool drewFrame_ = false;
};

}  // namespace engine
