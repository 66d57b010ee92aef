#include "engine/scene/scene.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

Scene::Scene(Engine& engine) : engine_(engine) {}

Scene::~Scene() { destroyAll(false); }

SceneObject& Scene::createObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
  SceneObject& object = *objects_.back();
  if (constructing()) {
    object.constructing_ = true;
    constructed_.emplace_back(&object);
  }
  adopt(object, parent);
  return object;
}

void Scene::adopt(SceneObject& object, Transform* parent) {
  if (parent && !parent->sceneObject().exists()) parent = nullptr;
  Transform& t = object.transform();
  t.parent_ = parent;
  t.changed();
  std::vector<Transform*>& siblings = t.siblings();
  // Holders of a few children are common (a piece's nine models): room for four at the first.
  if (siblings.empty()) siblings.reserve(4);
  siblings.push_back(&t);
}

SceneObject& Scene::instantiate(const ObjectTemplate& objectTemplate, Transform* parent) {
  Construction construction(*this);
  SceneObject& root = createObject(objectTemplate.valid() ? objectTemplate.name() : "(empty template)", parent);
  if (!objectTemplate.valid()) log::error("instantiating a template that was never set: an empty object is made", &root);
  objectTemplate.build(root);
  return root;
}

SceneObject& Scene::instantiate(const ObjectTemplate& objectTemplate, const glm::vec3& position,
                                const glm::quat& rotation, Transform* parent) {
  Construction construction(*this);
  SceneObject& root = instantiate(objectTemplate, parent);
  root.transform().setPosition(position);
  root.transform().setRotation(rotation);
  return root;
}

void Scene::reportMissingComponent(const SceneObject& root) const {
  log::error("the template '" + root.name() + "' has no component of the requested type on its root", &root);
}

void Scene::endConstruction() {
  if (--constructionDepth_ > 0) return;
  // Steps started below may build more objects, which collect in constructed_ anew.
  std::vector<Ref<SceneObject>> built;
  built.swap(constructed_);
  for (const Ref<SceneObject>& o : built)
    if (o) o->constructing_ = false;
  for (const Ref<SceneObject>& o : built) {
    SceneObject* object = o.get();
    if (!object) continue;
    object->refreshComponents();
  }
  // The next instantiation reuses the list's memory: a level makes hundreds of them in a row.
  if (constructed_.empty()) {
    built.clear();
    constructed_.swap(built);
  }
}

SceneObject* Scene::find(std::string_view name) const {
  for (const auto& o : objects_)
    if (o->exists() && o->name() == name && o->activeInHierarchy()) return o.get();
  return nullptr;
}

void Scene::registerComponent(Component& component) { components_.push_back(&component); }

void Scene::queueStart(Component& component) {
  if (component.startQueued_) return;
  component.startQueued_ = true;
  startQueue_.emplace_back(&component);
}

void Scene::runStarts() {
  // Components enabled by a start step start in this same pass.
  for (std::size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i].get();
    if (!c) continue;
    c->startQueued_ = false;
    if (c->live_ && !c->started_) c->runStart();
  }
  startQueue_.clear();
}

void Scene::runUpdates() {
  // Components added during this pass have not started; they update from the next frame on.
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (c->exists() && c->live_ && c->started_ && !c->destroyPending_ && !c->owner_->destroyPending_) c->runUpdate();
  }
}

void Scene::scheduleDestroy(SceneObject& object) {
  if (!object.exists() || object.destroyPending_) return;
  object.markDestroyed();
  // The whole tree as it is now goes, even a child moved away before the end of the frame: it is
  // already marked, and a marked object that nobody destroys would never update again.
  scheduleTree(object);
}

void Scene::scheduleTree(SceneObject& object) {
  pendingObjectDestroys_.emplace_back(&object);
  for (Transform* child : object.transform_.children_) scheduleTree(child->owner_);
}

void Scene::scheduleDestroy(Component& component) {
  if (!component.exists() || component.destroyPending_) return;
  component.destroyPending_ = true;
  pendingComponentDestroys_.emplace_back(&component);
}

void Scene::destroyNow(Component& component) {
  if (!component.exists()) return;
  component.destroyPending_ = true;
  component.runDestroy();
  removedSomething_ = true;
}

void Scene::destroyNow(SceneObject& object) {
  if (!object.exists()) return;
  object.markDestroyed();
  for (std::size_t i = 0; i < object.components_.size(); ++i) destroyNow(*object.components_[i]);
  const std::vector<Transform*> children = object.transform_.children_;
  for (Transform* child : children) destroyNow(child->owner_);
  auto& siblings = object.transform_.siblings();
  siblings.erase(std::remove(siblings.begin(), siblings.end(), &object.transform_), siblings.end());
  object.transform_.parent_ = nullptr;
  object.transform_.changed();
  object.endLife();
  removedSomething_ = true;
}

void Scene::flushDestroyed() {
  // Steps of destroyed components may destroy more; keep going until nothing is pending.
  while (!pendingObjectDestroys_.empty() || !pendingComponentDestroys_.empty()) {
    std::vector<Ref<SceneObject>> objects = std::move(pendingObjectDestroys_);
    pendingObjectDestroys_.clear();
    for (const Ref<SceneObject>& o : objects)
      if (SceneObject* object = o.get()) destroyNow(*object);
    std::vector<Ref<Component>> components = std::move(pendingComponentDestroys_);
    pendingComponentDestroys_.clear();
    for (const Ref<Component>& c : components)
      if (Component* component = c.get()) destroyNow(*component);
  }
  if (!removedSomething_) return;
  removedSomething_ = false;
  components_.erase(std::remove_if(components_.begin(), components_.end(), [](Component* c) { return !c->exists(); }),
                    components_.end());
  for (const auto& o : objects_) {
    auto& list = o->components_;
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& c) { return !c->exists(); }), list.end());
  }
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](const auto& o) { return !o->exists(); }),
                 objects_.end());
}

void Scene::destroyAll(bool keepSurvivors) {
  // Destroy steps may make new objects (debris, effects); they belong to the scene going away, so
  // sweep again until only survivors are left. The bound stops a step that spawns on every pass.
  for (int pass = 0; pass < 8; ++pass) {
    const std::vector<Transform*> roots = roots_;
    bool destroyed = false;
    for (Transform* root : roots) {
      SceneObject& object = root->sceneObject();
      if (keepSurvivors && object.keepOnSceneChange_) continue;
      destroyNow(object);
      destroyed = true;
    }
    flushDestroyed();
    if (!destroyed) break;
  }
  startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(), [](const auto& c) { return !c; }),
                    startQueue_.end());
}

}  // namespace engine
