#pragma once
// The headless backend: no window, no GPU, no sound card. Every frame is exactly one step (1/60 s) of
// real and game time, so runs are deterministic; tests queue finger events that arrive with the next
// frame, reported as numbered fingers (the frame's pointer tracker applies the same rules to them as
// to a platform's).
// It draws nothing: the engine still builds every frame's draw list (Engine::lastFrame), and the
// backend counts the frames it was handed, unless told that nobody looks (setDrawsFrames(false)).

#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/backend/backend.h"
#include "engine/backend/headless/finger_script.h"
#include "engine/backend/headless/recording_devices.h"

namespace engine {

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(glm::ivec2 screenSize = {1080, 1920})
      : Backend(FrameClock::Mode::FixedStep), screenSize_(screenSize) {}

  FrameInput beginFrame() override;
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

  // The next frame comes `seconds` after the one before instead of one step (a device that stalled,
  // a long level build): its real time moves on by that much, its game time by at most 0.1 s.
  void stallNextFrame(double seconds) { clock().stallNextFrame(seconds); }

  // Queues an event for the next frame.
  void push(const PointerEvent& event) { queued_.push_back(PointerReport::of(event)); }
  // Plays a script from the next frame on; scripts played together run side by side (several fingers).
  void play(const FingerScript& script);
  // A press and release at a point: down in the next frame, up in the one after.
  void tap(glm::vec2 position, int finger = 0) { play(FingerScript(finger).down(position).up()); }
  // The app goes to the background now, as a phone's home button sends it there: the engine hears
  // of it at once, and the system takes every finger away with the next frame.
  void enterBackground() {
    enteringBackground();
    queued_.push_back(PointerReport::cancelAll());
  }

  // A file the player gives the game with the next frame, as a drop on a window does.
  void giveFile(GivenFile file) { givenFiles_.push_back(std::move(file)); }
  std::vector<GivenFile> takeGivenFiles() override { return std::exchange(givenFiles_, {}); }
  // A picker answers the request with a file of its choice (nothing: no file was picked); without
  // one the backend has no picker. Either way the requests are counted.
  void setPicturePicker(std::function<std::optional<GivenFile>()> picker) { picker_ = std::move(picker); }
  bool openPicturePicker() override;
  int picturePickerRequests() const { return pickerRequests_; }
  int userFilesWrites() const { return userFilesWrites_; }
  void userFilesWritten() override { ++userFilesWrites_; }

 private:
  glm::ivec2 screenSize_;
  glm::ivec4 safeArea_{0};
  RecordingAudioDevice audio_;
  RecordingHapticsDevice haptics_;
  std::vector<PointerReport> queued_;
  std::vector<GivenFile> givenFiles_;
  std::function<std::optional<GivenFile>()> picker_;
  int pickerRequests_ = 0;
  int userFilesWrites_ = 0;
  std::deque<std::vector<PointerEvent>> scripted_;  // front: the next frame's
  long long framesRendered_ = 0;
  bool drawsFrames_ = true;
};

}  // namespace engine
