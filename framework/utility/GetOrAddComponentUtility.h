#pragma once
// GetOrAddComponentUtility: get a scene object's component of a type, adding one when it has none;
// or remove it.

#include <type_traits>

#include "engine/scene/scene_object.h"

namespace tq::vorn::framework::utility {

class GetOrAddComponentUtility {
 public:
  // The existing T of `child`, or a new one when it has none (never had one, or it was destroyed).
  // A T whose destruction is pending until the end of this frame still counts as existing.
  template <class T>
  static T& GetOrAddComponent(engine::SceneObject& child) {
    static_assert(std::is_base_of_v<engine::Component, T>, "GetOrAddComponent<T>: T must be a component type");
    if (T* found = child.getComponent<T>()) return *found;
    return child.addComponent<T>();
  }

  // Destroys the object's T at the end of the frame; nothing when it has none.
  template <class T>
  static void RemoveComponent(engine::SceneObject& sceneObject) {
    static_assert(std::is_base_of_v<engine::Component, T>, "RemoveComponent<T>: T must be a component type");
    if (T* found = sceneObject.getComponent<T>()) found->destroy();
  }
};

}  // namespace tq::vorn::framework::utility
