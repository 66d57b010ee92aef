#pragma once
// Engine: the context every service hangs off, and the frame loop. A test can make several engines;
// nothing in the engine is global but the log and the process-wide random source.

#include <filesystem>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/app_data.h"
#include "engine/core/listeners.h"
#include "engine/time/time.h"

namespace engine {

class Analytics;
class AudioDevice;
class Backend;
class Cameras;
class FrameBuilder;
class Haptics;
class HapticsDevice;
class Input;
class KeyValueStore;
class Physics;
class PointerTracker;
class Renderers;
struct RenderFrame;
class RoutineRunner;
class Scene;
class SceneManager;
class Social;
class TweenRunner;
class Ui;
class UserFolderLock;
struct PointerEvent;
struct GivenFile;

struct EngineOptions {
  std::filesystem::path dataPath;  // the read-only data folder
  std::filesystem::path userPath;  // the per-user folder (created when missing)
  bool inMemoryStore = false;      // tests: a store that never touches the disk
  bool inMemoryAnalytics = false;  // tests: an analytics log that never touches the disk
};

class Engine {
 public:
  Engine(Backend& backend, EngineOptions options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The platform under the engine. Services reach its screen and devices through the four calls
  // below; only the frame loop and the app talk to the backend itself.
  Backend& backend() const { return backend_; }
  glm::ivec2 screenSize() const;
  glm::ivec4 safeArea() const;
  AudioDevice& audioDevice() const;
  HapticsDevice& hapticsDevice() const;
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  const AppData& appData() const { return appData_; }
  KeyValueStore& store() const { return *store_; }
  Scene& scene() const { return *scene_; }
  SceneManager& scenes() const { return *scenes_; }
  RoutineRunner& routines() const { return *routines_; }
  TweenRunner& tweens() const { return *tweens_; }
  Input& input() const { return *input_; }
  Physics& physics() const { return *physics_; }
  // The renderers to draw this frame.
  Renderers& renderers() const { return *renderers_; }
  Cameras& cameras() const { return *cameras_; }
  Ui& ui() const { return *ui_; }
  Haptics& haptics() const { return *haptics_; }
  Analytics& analytics() const { return *analytics_; }
  Social& social() const { return *social_; }

  // Adds a finger event to the next frame's input, after the backend's own and by the same rules:
  // scripted players drive fingers the same way whatever the backend.
  void queuePointer(const PointerEvent& event);

  // Run when the app goes to the background, between two frames, before the backend pauses: what
  // must survive being ended there is saved here. The store is made safe from a power cut after them.
  Listeners<>& onEnterBackground() { return onEnterBackground_; }

  // Files the player gave the game (dropped on the window, picked in the page), delivered in the
  // frame's input step.
  Listeners<const GivenFile&>& onFileGiven() { return onFileGiven_; }
  // Opens the platform's picture picker; false where there is none (Backend::openPicturePicker).
  bool openPicturePicker() const;
  // Tells the platform that files of the user folder were written, so that they last.
  void userFilesWritten() const;

  // Runs one frame.
  void runFrame();
  // The draw list of the last frame, as the backend was given it.
  const RenderFrame& lastFrame() const { return *frame_; }
  // Runs frames until `frames` have run or the backend asked to quit.
  void run(long long frames);
  bool quitRequested() const { return quit_; }

 private:
  // Step 8's draw list: the scene's batches, then the UI's quads.
  void buildFrame();

  Backend& backend_;
  Time time_;
  AppData appData_;
  // Held for the engine's life, before the store and the analytics log open their files.
  std::unique_ptr<UserFolderLock> userFolderLock_;
  std::unique_ptr<KeyValueStore> store_;
  std::unique_ptr<RoutineRunner> routines_;
  std::unique_ptr<TweenRunner> tweens_;
  std::unique_ptr<Physics> physics_;
  std::unique_ptr<Renderers> renderers_;
  std::unique_ptr<Cameras> cameras_;
  std::unique_ptr<PointerTracker> pointerTracker_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<Ui> ui_;
  std::unique_ptr<Haptics> haptics_;
  std::unique_ptr<Analytics> analytics_;
  std::unique_ptr<Social> social_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<FrameBuilder> frameBuilder_;
  std::unique_ptr<RenderFrame> frame_;
  // Last, so that it goes first: destroying its objects runs steps that use the services above.
  std::unique_ptr<Scene> scene_;
  std::vector<PointerEvent> queuedPointers_;
  Listeners<> onEnterBackground_{"a listener of the app going to the background"};
  Listeners<const GivenFile&> onFileGiven_{"a listener of a file given to the game"};
  bool quit_ = false;

  void enterBackground();
};

}  // namespace engine
