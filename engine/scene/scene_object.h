#pragma once
// SceneObject: a named node of the scene with a layer, an active flag, a transform and components.
// The scene owns it; hold Ref<SceneObject> (or Ref<T> to a component) anywhere else.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

namespace engine {

class Scene;
class Engine;

class SceneObject final : public Object, public LogContext {
 public:
  SceneObject(Scene& scene, std::string name);
  ~SceneObject() override;

  const std::string& name() const { return name_; }
  std::string logName() const override { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  // 0..31; collisions and ray casts filter by it.
  int layer() const { return layer_; }
  void setLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  // Active itself and all of its ancestors.
  bool activeInHierarchy() const;
  // Activating starts the steps of components that become active; deactivating disables them and
  // stops their routines.
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return scene_; }
  Engine& engine() const;

  // Adds a component built from the arguments; its steps start at once when the object is active
  // (inside an instantiation, once the whole tree is built).
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "addComponent<T>: T must derive from engine::Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    attach(std::move(component));
    return ref;
  }
  // The first component of type T (or derived from it), or null.
  template <class T>
  T* getComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && c->exists()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && c->exists()) out.push_back(t);
    return out;
  }
  // Searches this object, then its descendants depth first.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (Transform* child : transform_.children())
      if (T* t = child->sceneObject().template getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren<T>(out, includeInactive);
    return out;
  }
  // Searches this object, then its ancestors.
  template <class T>
  T* getComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->transform_.parent() ? &o->transform_.parent()->sceneObject() : nullptr)
      if (T* t = o->getComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Destroys the object, its children and their components at the end of the frame.
  void destroy();
  bool destroyPending() const { return destroyPending_; }
  // Keeps this root object (and its children) when another scene is loaded.
  void keepOnSceneChange();
  bool keptOnSceneChange() const { return keepOnSceneChange_; }

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;

  void attach(std::unique_ptr<Component> component);
  // Re-evaluates every component of this subtree after an activity change.
  void refreshSubtree();
  // Re-evaluates this object's own components.
  void refreshComponents();
  void markDestroyed();
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (T* t : getComponents<T>()) out.push_back(t);
    for (Transform* child : transform_.children())
      child->sceneObject().template collectInChildren<T>(out, includeInactive);
  }

  Scene& scene_;
  std::string name_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroyPending_ = false;
  bool keepOnSceneChange_ = false;
  bool constructing_ = false;  // built inside an instantiation that has not finished yet
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
