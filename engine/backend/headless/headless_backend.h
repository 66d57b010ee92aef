#pragma once
// The headless backend: no window, no GPU, no sound card. Every frame is exactly 1/60 s of real and
// game time (unless a test stalls one), so runs are deterministic; tests queue pointer events that
// arrive with the next frame.
// It draws nothing: the engine still builds every frame's draw list (Engine::lastFrame), and the
// backend counts the frames it was handed, unless told that nobody looks (setDrawsFrames(false)).

#include <deque>
#include <vector>

#include "engine/backend/backend.h"
#include "engine/backend/headless/finger_script.h"
#include "engine/backend/headless/recording_devices.h"

namespace engine {

class HeadlessBackend : public Backend {
 public:
  static constexpr float kStep = 1.0f / 60.0f;

  explicit HeadlessBackend(glm::ivec2 screenSize = {1080, 1920}) : screenSize_(screenSize) {}

  // A frame's game time is capped here, as a real device's frame clock caps it after a stall.
  static constexpr float kMaxStep = 0.1f;

  FrameInput beginFrame() override;
  float frameDelta() override { return delta_; }
  double realtime() override { return realtime_; }
  // The next frame comes `seconds` after the one before instead of kStep (a device that stalled, a
  // long level build): its real time moves on by that much, its game time by at most kMaxStep.
  void stallNextFrame(double seconds) { stall_ = seconds; }
  glm::ivec2 screenSize() const override { return screenSize_; }
  void setScreenSize(glm::ivec2 size) { screenSize_ = size; }
  // A safe area to report instead of the whole screen (a notch, for tests); (0, 0, 0, 0): none.
  glm::ivec4 safeArea() const override {
    return safeArea_.z > 0 && safeArea_.w > 0 ? safeArea_ : Backend::safeArea();
  }
  void setSafeArea(glm::ivec4 area) { safeArea_ = area; }
  bool drawsFrames() const override { return drawsFrames_; }
  void setDrawsFrames(bool draws) { drawsFrames_ = draws; }
  void render(const RenderFrame&) override { ++framesRendered_; }
  long long framesRendered() const { return framesRendered_; }
  void endFrame(const Time&) override {}
  RecordingAudioDevice& audio() override { return audio_; }
  RecordingHapticsDevice& haptics() override { return haptics_; }

  // Queues an event for the next frame.
  void push(const PointerEvent& event) { queued_.push_back(event); }
  // Plays a script from the next frame on; scripts played together run side by side (several fingers).
  void play(const FingerScript& script);
  // A press and release at a point: down in the next frame, up in the one after.
  void tap(glm::vec2 position, int finger = 0) { play(FingerScript(finger).down(position).up()); }
  // The app goes to the background now, as a phone's home button sends it there.
  void enterBackground() const { enteringBackground(); }

 private:
  glm::ivec2 screenSize_;
  glm::ivec4 safeArea_{0};
  RecordingAudioDevice audio_;
  RecordingHapticsDevice haptics_;
  std::vector<PointerEvent> queued_;
  std::deque<std::vector<PointerEvent>> scripted_;  // front: the next frame's
  long long frames_ = 0;
  double realtime_ = 0.0;
  float delta_ = kStep;
  double stall_ = 0.0;
  long long framesRendered_ = 0;
  bool drawsFrames_ = true;
};

}  // namespace engine
