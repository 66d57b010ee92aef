#pragma once
// The headless backend: no window, no GPU, no sound card. Every frame is exactly 1/60 s of real and
// game time, so runs are deterministic; tests queue pointer events that arrive with the next frame.

#include <vector>

#include "engine/backend/backend.h"
#include "engine/backend/headless/recording_devices.h"

namespace engine {

class HeadlessBackend : public Backend {
 public:
  static constexpr float kStep = 1.0f / 60.0f;

  explicit HeadlessBackend(glm::ivec2 screenSize = {1080, 1920}) : screenSize_(screenSize) {}

  FrameInput beginFrame() override;
  float frameDelta() override { return kStep; }
  double realtime() override { return static_cast<double>(frames_) * kStep; }
  glm::ivec2 screenSize() const override { return screenSize_; }
  void setScreenSize(glm::ivec2 size) { screenSize_ = size; }
  void render(Engine&) override {}
  void endFrame(const Time&) override {}
  RecordingAudioDevice& audio() override { return audio_; }
  RecordingHapticsDevice& haptics() override { return haptics_; }

  // Queues an event for the next frame.
  void push(const PointerEvent& event) { queued_.push_back(event); }
  void requestQuit() { quit_ = true; }

 private:
  glm::ivec2 screenSize_;
  RecordingAudioDevice audio_;
  RecordingHapticsDevice haptics_;
  std::vector<PointerEvent> queued_;
  long long frames_ = 0;
  bool quit_ = false;
};

}  // namespace engine
