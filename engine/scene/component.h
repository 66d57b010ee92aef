#pragma once
// Component: behaviour attached to a scene object. Subclasses override the six steps they need:
//
//   onCreate   once, the first time the object is active in the hierarchy (even if disabled)
//   onEnable   each time the component becomes enabled and active in the hierarchy
//   onStart    once, before its first onUpdate (in the frame after it was first enabled, at the latest)
//   onUpdate   every frame while enabled and active in the hierarchy
//   onDisable  each time it stops being enabled and active (also just before it is destroyed)
//   onDestroy  once, when it is destroyed at the end of the frame (only if onCreate ran)
//
// A step that throws is logged against its object and the frame goes on.

#include <memory>

#include "engine/routine/enumerator.h"
#include "engine/scene/object.h"

namespace engine {

class Engine;
class SceneObject;
class Transform;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  SceneObject& sceneObject() const { return *owner_; }
  Transform& transform() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled, its object active in the hierarchy, and not destroyed.
  bool isActiveAndEnabled() const { return live_; }

  // Starts a routine owned by this component: its first step runs now. The routine stops when it
  // ends, when stopped, when the object is deactivated, or when the component is destroyed.
  // Starting on an inactive object logs an error and returns an empty handle.
  RoutineHandle startRoutine(std::shared_ptr<Enumerator> routine);
  template <class E, class = std::enable_if_t<std::is_base_of_v<Enumerator, E>>>
  RoutineHandle startRoutine(E&& routine) {
    return startRoutine(std::shared_ptr<Enumerator>(std::make_shared<std::decay_t<E>>(std::move(routine))));
  }
  void stopRoutine(RoutineHandle handle);
  void stopAllRoutines();

  // Destroys this component at the end of the frame.
  void destroy();
  bool destroyPending() const { return destroyPending_; }

 protected:
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onStart() {}
  virtual void onUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

 private:
  friend class SceneObject;
  friend class Scene;

  // Brings the component's steps in line with its object's activity and its enabled flag.
  void refreshLifecycle();
  // The same, told whether its object is active in the hierarchy (a walk through every object
  // above it, which a whole subtree need not repeat for each component). True when a step ran:
  // steps may change what is active, so the caller looks again.
  bool refreshLifecycle(bool active);
  void runStart();
  void runUpdate();
  void runDestroy();

  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool live_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyPending_ = false;
  bool startedRoutines_ = false;  // none of its routines can be running until one was started
};

}  // namespace engine
