/*
 * Keeps a table of scene builders by build index and swaps scenes in two steps: load() only
 * records a registered index, and applyPendingLoad() later clears the scene and runs the builder.
 */
#include "engine/scene/scene_manager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"

namespace engine {

void SceneManager::add(int buildIndex, std::string name, Builder build) {
  scenes_[buildIndex] = Entry{std::move(name), std::move(build)};
}

void SceneManager::load(int buildIndex) {
  if (!has(buildIndex)) {
    log::error("cannot load scene " + std::to_string(buildIndex) + ": no scene has that build index");
    return;
  }
  pending_ = buildIndex;
}

const std::string& SceneManager::activeName() const {
  static const std::string none;
  const auto it = scenes_.find(active_);
  return it == scenes_.end() ? none : it->second.name;
}

void SceneManager::applyPendingLoad() {
  if (pending_ < 0) return;
  const int index = pending_;
  // Cleared before anything runs, so a load() made while the new scene is being built stays
  // pending for the next call.
  pending_ = -1;
  Scene& scene = engine_.scene();
  scene.destroyAll(true);
  active_ = index;
  const Entry& entry = scenes_.at(index);
  log::info("loading scene " + std::to_string(index) + " (" + entry.name + ")");
  Scene::Construction construction(scene);
  if (entry.build) entry.build(scene);
}

}  // namespace engine
