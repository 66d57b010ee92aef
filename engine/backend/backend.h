#pragma once
// What every backend provides to the engine. Two exist: headless (fixed 1/60 s steps, scripted
// fingers, recorded sound and haptics, no drawing) and SDL (a window, OpenGL, real devices).

#include <functional>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/audio_device.h"
#include "engine/haptics/haptics_device.h"

namespace engine {

class Engine;
class Time;

// One pointer event, in screen pixels with the origin at the bottom left (y up).
struct PointerEvent {
  enum class Type { Down, Move, Up, Cancel };
  Type type = Type::Down;
  int finger = 0;  // the mouse is finger 0; touches get their own indices
  glm::vec2 position{0.0f};
};

// What the backend gathered since the last frame.
struct FrameInput {
  std::vector<PointerEvent> pointers;
  bool quit = false;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Collects the events that arrived since the last frame.
  virtual FrameInput beginFrame() = 0;
  // Unscaled seconds the new frame covers.
  virtual float frameDelta() = 0;
  // Seconds of real time since the backend started.
  virtual double realtime() = 0;
  // The screen (or window drawable) size in pixels.
  virtual glm::ivec2 screenSize() const = 0;
  // The part of the screen clear of notches and rounded corners, in pixels with the origin at the
  // bottom left: (x, y, width, height). The whole screen unless the backend knows better.
  virtual glm::ivec4 safeArea() const {
    const glm::ivec2 size = screenSize();
    return {0, 0, size.x, size.y};
  }
  // Draws the scene.
  virtual void render(Engine& engine) = 0;
  // Presents the frame and waits as long as the target frame rate asks.
  virtual void endFrame(const Time& time) = 0;
  // Sound and haptic output.
  virtual AudioDevice& audio() = 0;
  virtual HapticsDevice& haptics() = 0;

  // The engine's answer to the app going to the background (the home button, another app in front,
  // a hidden browser tab), set while an engine runs on this backend.
  void setBackgroundHandler(std::function<void()> handler) { backgroundHandler_ = std::move(handler); }

 protected:
  // A backend calls this on the main thread as soon as it learns that the app goes to the
  // background, before it pauses: a phone may end a paused app without another word, so this is
  // the last moment to save.
  void enteringBackground() const {
    if (backgroundHandler_) backgroundHandler_();
  }

 private:
  std::function<void()> backgroundHandler_;
};

}  // namespace engine
