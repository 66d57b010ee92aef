#include "engine/engine.h"

#include <system_error>

#include "engine/backend/backend.h"
#include "engine/camera/cameras.h"
#include "engine/core/log.h"
#include "engine/haptics/haptics.h"
#include "engine/input/input.h"
#include "engine/input/pointer_tracker.h"
#include "engine/physics/physics.h"
#include "engine/render/render_frame.h"
#include "engine/render/renderers.h"
#include "engine/routine/routine_runner.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/sdk/analytics.h"
#include "engine/sdk/social.h"
#include "engine/store/key_value_store.h"
#include "engine/store/user_folder_lock.h"
#include "engine/tween/tween_runner.h"
#include "engine/ui/ui.h"

namespace engine {
namespace {

// The lock on the user folder, taken before anything in it is opened; null when nothing of this run
// touches the folder or the folder cannot be made.
std::unique_ptr<UserFolderLock> lockUserFolder(const EngineOptions& options) {
  // Analytics without a folder keeps its events in memory by itself.
  if (options.inMemoryStore && (options.inMemoryAnalytics || options.userPath.empty())) return nullptr;
  std::error_code ec;
  std::filesystem::create_directories(options.userPath, ec);
  if (ec) {
    log::error("cannot create the user folder '" + options.userPath.string() + "' (" + ec.message() +
               "); progress is kept in memory for this run only");
    return nullptr;
  }
  auto lock = std::make_unique<UserFolderLock>(options.userPath);
  if (lock->takenByAnother()) {
    log::error("another game is running on the user folder '" + options.userPath.string() + "' (" + lock->problem() +
               "); this game plays on from the saved progress, but keeps its progress and analytics in memory: "
               "nothing of this run is saved");
  } else if (!lock->held()) {
    log::warning("the user folder '" + options.userPath.string() + "' cannot be locked (" + lock->problem() +
                 "); a second game started on it would not be noticed");
  }
  return lock;
}

// A second game on the folder reads the saved progress but never writes it.
bool folderOwnedElsewhere(const UserFolderLock* lock) { return lock && lock->takenByAnother(); }

std::unique_ptr<KeyValueStore> openStore(const EngineOptions& options, const UserFolderLock* lock) {
  if (options.inMemoryStore) return KeyValueStore::openInMemory();
  const std::filesystem::path file = options.userPath / "store.sqlite";
  if (!lock) return KeyValueStore::openInMemory();
  if (folderOwnedElsewhere(lock)) return KeyValueStore::openCopy(file);
  return KeyValueStore::openFile(file);
}

}  // namespace

Engine::Engine(Backend& backend, EngineOptions options)
    : backend_(backend),
      appData_(options.dataPath, options.userPath),
      userFolderLock_(lockUserFolder(options)),
      store_(openStore(options, userFolderLock_.get())),
      routines_(std::make_unique<RoutineRunner>(*this)),
      tweens_(std::make_unique<TweenRunner>(*this)),
      physics_(std::make_unique<Physics>(*this)),
      renderers_(std::make_unique<Renderers>(*this)),
      cameras_(std::make_unique<Cameras>(*this)),
      pointerTracker_(std::make_unique<PointerTracker>()),
      input_(std::make_unique<Input>(*this)),
      ui_(std::make_unique<Ui>(*this)),
      haptics_(std::make_unique<Haptics>(*this)),
      analytics_(std::make_unique<Analytics>(*this, options.inMemoryAnalytics || folderOwnedElsewhere(userFolderLock_.get())
                                                        ? AnalyticsStorage::Memory
                                                        : AnalyticsStorage::File)),
      social_(std::make_unique<Social>(*this)),
      scenes_(std::make_unique<SceneManager>(*this)),
      frameBuilder_(std::make_unique<FrameBuilder>()),
      frame_(std::make_unique<RenderFrame>()),
      scene_(std::make_unique<Scene>(*this)) {
  backend_.setBackgroundHandler([this] { enterBackground(); });
}

Engine::~Engine() {
  backend_.setBackgroundHandler(nullptr);
  scene_.reset();
  // The faults reported once during the run say how often they happened in all.
  log::writeTallies();
}

void Engine::enterBackground() {
  onEnterBackground_.invoke(nullptr);
  store_->sync();
}

glm::ivec2 Engine::screenSize() const { return backend_.screenSize(); }
glm::ivec4 Engine::safeArea() const { return backend_.safeArea(); }
AudioDevice& Engine::audioDevice() const { return backend_.audio(); }
HapticsDevice& Engine::hapticsDevice() const { return backend_.haptics(); }
bool Engine::openPicturePicker() const { return backend_.openPicturePicker(); }
void Engine::userFilesWritten() const { backend_.userFilesWritten(); }

// The frame order. This is the one place it is written down; everything else follows it.
//    1. input         the backend's pointer reports, then the events queued with queuePointer, become
//                     finger events by the pointer tracker's rules; the UI takes them first (presses,
//                     releases, its clicks' listeners run here), then they become this frame's
//                     fingers; files the player gave the game go to their listeners; the SDK layers
//                     deliver the answers that are due
//    2. starts        first-frame steps of components enabled since the last pass
//    3. updates       per-frame steps, in the order the components were added
//    4. routines      waits for the next frame, game time, real time and conditions
//    5. tweens        every running tween and delayed call advances
//    6. camera rig    each camera rig takes its virtual camera's placement, after the tweens so a
//                     shake shows in the frame it happens
//    7. destruction   objects and components destroyed during the frame are gone
//    8. render        the engine builds the frame's draw list from the scene, its camera and the UI,
//                     says whether it shows anything new and what of it stands still, and hands it
//                     to the backend, which only draws it, or presents nothing new when nothing
//                     changed (skipped for a backend that draws no frames)
//    9. end of frame  routines waiting for the end of the frame
//   10. scene change  a load requested during the frame is carried out
void Engine::runFrame() {
  FrameInput frameInput = backend_.beginFrame();
  if (frameInput.quit) quit_ = true;
  std::vector<PointerEvent> pointers;
  pointerTracker_->track(frameInput.pointers, pointers);
  for (const PointerEvent& event : queuedPointers_) pointerTracker_->track(PointerReport::of(event), pointers);
  queuedPointers_.clear();
  time_.beginFrame(backend_.frameDelta(), backend_.realtime());
  ui_->processPointers(pointers);
  input_->beginFrame(pointers);
  for (const GivenFile& file : backend_.takeGivenFiles()) onFileGiven_.invoke(nullptr, file);
  social_->tick();
  scene_->runStarts();
  scene_->runUpdates();
  routines_->resumeFrameWaits();
  tweens_->update();
  cameras_->updateRigs();
  scene_->flushDestroyed();
  if (backend_.drawsFrames()) {
    buildFrame();
    backend_.render(*frame_);
  }
  routines_->resumeEndOfFrame();
  scenes_->applyPendingLoad();
  backend_.endFrame(time_);
}

void Engine::buildFrame() {
  frameBuilder_->build(*this, *frame_);
  ui_->buildDrawList(frame_->ui);
  frame_->uiGroups = groupUiQuads(frame_->ui);
  frameBuilder_->finish(*frame_);
  // A frame that would draw a file still on its way waits for it: the file is asked for first, and
  // what the frame would have put on the GPU goes with the next frame, which is drawn.
  frame_->waitingFor = filesOnTheirWay(*frame_, appData_);
  for (const std::string& name : frame_->waitingFor) appData_.incoming().hurry(name);
  if (!frame_->waitingFor.empty())
    for (const std::shared_ptr<Texture>& texture : frame_->preloads) renderers_->preload(texture);
}

void Engine::queuePointer(const PointerEvent& event) { queuedPointers_.push_back(event); }

void Engine::run(long long frames) {
  for (long long i = 0; i < frames && !quit_; ++i) runFrame();
}

}  // namespace engine
