#include "engine/engine.h"

#include <system_error>

#include "engine/backend/backend.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/routine/routine_runner.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/key_value_store.h"
#include "engine/tween/tween_runner.h"

namespace engine {
namespace {

std::unique_ptr<KeyValueStore> openStore(const EngineOptions& options) {
  if (options.inMemoryStore) return KeyValueStore::openInMemory();
  std::error_code ec;
  std::filesystem::create_directories(options.userPath, ec);
  if (ec) {
    log::error("cannot create the user folder '" + options.userPath.string() + "' (" + ec.message() +
               "); progress is kept in memory for this run only");
    return KeyValueStore::openInMemory();
  }
  return KeyValueStore::openFile(options.userPath / "store.sqlite");
}

}  // namespace

Engine::Engine(Backend& backend, EngineOptions options)
    : backend_(backend),
      appData_(options.dataPath, options.userPath),
      store_(openStore(options)),
      routines_(std::make_unique<RoutineRunner>(*this)),
      tweens_(std::make_unique<TweenRunner>(*this)),
      input_(std::make_unique<Input>(*this)),
      scenes_(std::make_unique<SceneManager>(*this)),
      scene_(std::make_unique<Scene>(*this)) {}

Engine::~Engine() { scene_.reset(); }

// The frame order. This is the one place it is written down; everything else follows it.
//   1. input         the backend's events since the last frame become this frame's fingers
//   2. starts        first-frame steps of components enabled since the last pass
//   3. updates       per-frame steps, in the order the components were added
//   4. routines      waits for the next frame, game time, real time and conditions
//   5. tweens        every running tween and delayed call advances
//   6. destruction   objects and components destroyed during the frame are gone
//   7. render        the backend draws the scene
//   8. end of frame  routines waiting for the end of the frame
//   9. scene change  a load requested during the frame is carried out
void Engine::runFrame() {
  FrameInput frameInput = backend_.beginFrame();
  if (frameInput.quit) quit_ = true;
  time_.beginFrame(backend_.frameDelta(), backend_.realtime());
  input_->beginFrame(frameInput.pointers);
  scene_->runStarts();
  scene_->runUpdates();
  routines_->resumeFrameWaits();
  tweens_->update();
  scene_->flushDestroyed();
  backend_.render(*this);
  routines_->resumeEndOfFrame();
  scenes_->applyPendingLoad();
  backend_.endFrame(time_);
}

void Engine::run(long long frames) {
  for (long long i = 0; i < frames && !quit_; ++i) runFrame();
}

}  // namespace engine
