#pragma once
// What every backend provides to the engine: the one list a new platform implements. The engine
// talks to the rest of itself; only the frame loop (engine.cpp) and the app reach a backend.
//
//   events     beginFrame: what the platform said of its pointers since the last frame, translated
//              into pointer reports (engine/input/pointer_tracker.h holds every rule of what they
//              mean), and a quit request
//   clock      beginFrame starts a frame of the frame clock (engine/time/frame_clock.h) the base class
//              keeps, which answers frameDelta and realtime; a backend pauses it while the app is away
//   screen     screenSize and safeArea, in pixels
//   drawing    render: draws a finished RenderFrame (the engine built it; a backend never reads the
//              scene); requestCapture and capture: the pixels of a drawn frame, for screenshots
//   pacing     endFrame: presents and waits as long as the target frame rate asks
//   devices    audio and haptics output
//   lifecycle  enteringBackground: tells the engine the moment the app goes to the background
//   files      takeGivenFiles: files the player gave the game; openPicturePicker; userFilesWritten
//
// Three exist: headless (fixed steps, scripted fingers, recorded sound and haptics; it draws
// nothing and counts the frames it was given), SDL (a window and real devices) and the browser;
// the last two share the GL ES 3.0 renderer of backend/gl.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/audio_device.h"
#include "engine/haptics/haptics_device.h"
#include "engine/input/pointer_tracker.h"
#include "engine/render/render_frame.h"
#include "engine/render/texture.h"
#include "engine/time/frame_clock.h"

namespace engine {

class Time;

// The largest drawing buffer a backend makes, a side, in pixels: an 8K screen's. The GL may take
// more (software rasterisers allow 16384), but every buffer of a frame that size is a gigabyte the
// driver may not get, and no screen a game is played on needs it.
constexpr int kLargestDrawableSide = 8192;

// What the backend gathered since the last frame.
struct FrameInput {
  std::vector<PointerReport> pointers;
  bool quit = false;
};

// A file the player gave the game: dropped on the window, or picked in the page's photo picker.
struct GivenFile {
  std::filesystem::path path;  // where it can be read; empty when the platform could not take it
  std::string name;            // what the player knows it as ("IMG_1234.jpg")
  std::string problem;         // why the platform could not take it, when there is no path
};

class Backend {
 public:
  virtual ~Backend() = default;
  // A backend stands for the platform's one window, page or run: it is never copied.
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;

  // Collects the events that arrived since the last frame, and starts the frame on the clock.
  virtual FrameInput beginFrame() = 0;
  // Unscaled seconds the new frame covers.
  float frameDelta() const { return clock_.delta(); }
  // Seconds of real time counted from the first frame.
  double realtime() const { return clock_.realtime(); }
  // The screen (or window drawable) size in pixels.
  virtual glm::ivec2 screenSize() const = 0;
  // The part of the screen clear of notches and rounded corners, in pixels with the origin at the
  // bottom left: (x, y, width, height). The whole screen unless the backend knows better.
  virtual glm::ivec4 safeArea() const {
    const glm::ivec2 size = screenSize();
    return {0, 0, size.x, size.y};
  }
  // Whether frames are built and handed to render at all: a run that nobody sees may say no.
  virtual bool drawsFrames() const { return true; }
  // Draws the frame the engine built. The frame is valid for the call only.
  virtual void render(const RenderFrame& frame) = 0;
  // Reads back the next frame drawn into capture(); backends that draw nothing ignore it.
  virtual void requestCapture() {}
  // The pixels of the last captured frame (RGBA, rows from the top), or null.
  virtual std::shared_ptr<Texture> capture() const { return nullptr; }
  // Presents the frame and waits as long as the target frame rate asks.
  virtual void endFrame(const Time& time) = 0;
  // Sound and haptic output.
  virtual AudioDevice& audio() = 0;
  virtual HapticsDevice& haptics() = 0;

  // The files the player gave the game since the last call.
  virtual std::vector<GivenFile> takeGivenFiles() { return {}; }
  // Opens the platform's picture picker (in the page: the phone's camera and gallery); the picture
  // picked comes back as a given file. False where there is none (a desktop takes dropped files).
  virtual bool openPicturePicker() { return false; }
  // Files of the user folder were written: a platform whose folder lives in memory (the page's)
  // copies them to its lasting storage.
  virtual void userFilesWritten() {}

  // The engine's answer to the app going to the background (the home button, another app in front,
  // a hidden browser tab), set while an engine runs on this backend.
  void setBackgroundHandler(std::function<void()> handler) { backgroundHandler_ = std::move(handler); }

 protected:
  explicit Backend(FrameClock::Mode clockMode) : clock_(clockMode) {}
  // The frame clock every backend times its frames by.
  FrameClock& clock() { return clock_; }
  const FrameClock& clock() const { return clock_; }

  // A backend calls this on the main thread as soon as it learns that the app goes to the
  // background, before it pauses: a phone may end a paused app without another word, so this is
  // the last moment to save.
  void enteringBackground() const {
    if (backgroundHandler_) backgroundHandler_();
  }

 private:
  FrameClock clock_;
  std::function<void()> backgroundHandler_;
};

}  // namespace engine
