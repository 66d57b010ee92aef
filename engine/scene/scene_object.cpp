/*
 * Keeps components in step with whether their object is active. An object is active only when its
 * own flag and those of all its ancestors are set, so setActive() and re-parenting both go through
 * refreshSubtree(), which re-evaluates components from the changed node down.
 */
#include "engine/scene/scene_object.h"

#include <string>

#include "engine/core/log.h"
#include "engine/scene/scene.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

Engine& SceneObject::engine() const { return scene_.engine(); }

void SceneObject::setLayer(int layer) {
  if (layer < 0 || layer > 31) {
    log::error("layer " + std::to_string(layer) + " of '" + name_ + "' is outside 0..31; keeping layer " +
                   std::to_string(layer_),
               this);
    return;
  }
  layer_ = layer;
}

bool SceneObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (!t->sceneObject().activeSelf_) return false;
  return true;
}

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  refreshSubtree();
}

void SceneObject::attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.owner_ = this;
  // Most objects carry one component and templates' roots a few: room for four at the first.
  if (components_.empty()) components_.reserve(4);
  // Stored before the refresh below, so a step run from there can already find the component. The
  // reference stays valid, as only the pointer moves.
  components_.push_back(std::move(component));
  scene_.registerComponent(c);
  c.refreshLifecycle();
}

void SceneObject::refreshSubtree() {
  if (!exists()) return;
  // Index loops: a step may add components or children while we walk.
  refreshComponents();
  for (std::size_t i = 0; i < transform_.children_.size(); ++i) transform_.children_[i]->owner_.refreshSubtree();
}

void SceneObject::refreshComponents() {
  // The parent chain is walked once for the whole list and again only after a call returns true,
  // so later components get the new state.
  bool active = activeInHierarchy();
  for (std::size_t i = 0; i < components_.size(); ++i)
    if (components_[i]->refreshLifecycle(active)) active = activeInHierarchy();
}

void SceneObject::destroy() { scene_.scheduleDestroy(*this); }

void SceneObject::markDestroyed() {
  destroyPending_ = true;
  for (Transform* child : transform_.children_) child->owner_.markDestroyed();
}

void SceneObject::keepOnSceneChange() {
  if (transform_.parent()) {
    log::warning("only root objects survive a scene change; '" + name_ + "' is moved to the root", this);
    // World placement is kept, and setParent() refreshes the subtree, so a child of an inactive
    // parent can become active here.
    transform_.setParent(nullptr, true);
  }
  keepOnSceneChange_ = true;
}

}  // namespace engine
