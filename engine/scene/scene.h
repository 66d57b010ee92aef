#pragma once
// Scene: owns every scene object and runs their components' steps. Destruction is deferred to the
// end of the frame; objects built inside an instantiation start their steps once the tree is whole.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/object_template.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace engine {

class Engine;

class Scene {
 public:
  explicit Scene(Engine& engine);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& engine() const { return engine_; }

  // A new empty object (active, at the origin) under the parent, or at the root.
  SceneObject& createObject(std::string name, Transform* parent = nullptr);

  // Builds a copy of the template under the parent with an identity local placement.
  SceneObject& instantiate(const ObjectTemplate& objectTemplate, Transform* parent = nullptr);
  // Builds a copy at a world position and rotation, under the parent (or at the root).
  SceneObject& instantiate(const ObjectTemplate& objectTemplate, const glm::vec3& position, const glm::quat& rotation,
                           Transform* parent = nullptr);
  // Instantiates and returns the root's component of type T (null, with an error, when it has none).
  template <class T, class... Args>
  T* instantiateAs(const ObjectTemplate& objectTemplate, Args&&... args) {
    SceneObject& root = instantiate(objectTemplate, std::forward<Args>(args)...);
    T* component = root.getComponent<T>();
    if (!component) reportMissingComponent(root);
    return component;
  }

  // Runs a block of object creation as one construction: components' steps start when it ends.
  class Construction {
   public:
    explicit Construction(Scene& scene) : scene_(scene) { ++scene_.constructionDepth_; }
    ~Construction() { scene_.endConstruction(); }
    Construction(const Construction&) = delete;
    Construction& operator=(const Construction&) = delete;

   private:
    Scene& scene_;
  };

  // The first object with that name that is active in the hierarchy, or null.
  SceneObject* find(std::string_view name) const;
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const {
    for (const auto& o : objects_)
      if (o->exists() && (includeInactive || o->activeInHierarchy()))
        if (T* t = o->getComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& o : objects_)
      if (o->exists() && (includeInactive || o->activeInHierarchy()))
        for (T* t : o->getComponents<T>()) out.push_back(t);
    return out;
  }

  // Root objects in sibling order.
  const std::vector<Transform*>& roots() const { return roots_; }
  std::size_t objectCount() const { return objects_.size(); }

  // Frame steps, called by the engine in its frame order.
  void runStarts();
  void runUpdates();
  void flushDestroyed();
  // Destroys every object at once (keeping those marked to survive a scene change, when asked).
  void destroyAll(bool keepSurvivors);

 private:
  friend class SceneObject;
  friend class Component;
  friend class Transform;

  void adopt(SceneObject& object, Transform* parent);
  void registerComponent(Component& component);
  void queueStart(Component& component);
  void scheduleDestroy(SceneObject& object);
  void scheduleDestroy(Component& component);
  void scheduleTree(SceneObject& object);
  void endConstruction();
  bool constructing() const { return constructionDepth_ > 0; }
  void destroyNow(SceneObject& object);
  void destroyNow(Component& component);
  void reportMissingComponent(const SceneObject& root) const;

  Engine& engine_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<Transform*> roots_;
  std::vector<Component*> components_;  // every component, in the order it was added
  std::vector<Ref<Component>> startQueue_;
  std::vector<Ref<SceneObject>> pendingObjectDestroys_;
  std::vector<Ref<Component>> pendingComponentDestroys_;
  std::vector<Ref<SceneObject>> constructed_;
  int constructionDepth_ = 0;
  bool removedSomething_ = false;
};

}  // namespace engine
