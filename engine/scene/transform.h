#pragma once
// A scene object's place in the world: local position, rotation and scale relative to its parent,
// with world-space views computed through the parent chain, and its ordered children.
//
// Euler angles are in degrees and apply z first, then x, then y (a rotation of (x, y, z) is
// yaw(y) * pitch(x) * roll(z)); world values are computed on demand, so they are always current.
//
// Directions: forward is +z, up is +y, right is +x. A camera looks along its forward with +x to the
// right of the screen and +y up (a left-handed view): the scene data (camera placements, the board
// running along +x and +z) are authored for it. A positive x angle tilts forward downwards.

#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class SceneObject;

// Converts between Euler degrees (z, then x, then y) and quaternions.
glm::quat quatFromEulerDegrees(const glm::vec3& degrees);
// Angles in [0, 360); at the gimbal poles y carries the whole turn about the vertical and z is 0.
glm::vec3 eulerDegreesFromQuat(const glm::quat& rotation);

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& sceneObject() const { return owner_; }

  glm::vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(const glm::vec3& p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    changed();
  }
  glm::quat localRotation() const { return localRotation_; }
  void setLocalRotation(const glm::quat& q);
  glm::vec3 localEulerAngles() const { return eulerDegreesFromQuat(localRotation_); }
  void setLocalEulerAngles(const glm::vec3& degrees) { setLocalRotation(quatFromEulerDegrees(degrees)); }
  glm::vec3 localScale() const { return localScale_; }
  void setLocalScale(const glm::vec3& s) {
    if (s == localScale_) return;
    localScale_ = s;
    changed();
  }

  glm::vec3 position() const;
  void setPosition(const glm::vec3& worldPosition);
  glm::quat rotation() const;
  void setRotation(const glm::quat& worldRotation);
  glm::vec3 eulerAngles() const { return eulerDegreesFromQuat(rotation()); }
  void setEulerAngles(const glm::vec3& degrees) { setRotation(quatFromEulerDegrees(degrees)); }
  // The world scale, approximated as a vector (exact when no parent mixes rotation with uneven scale).
  glm::vec3 lossyScale() const;

  glm::mat4 localMatrix() const;
  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
  glm::vec3 transformPoint(const glm::vec3& local) const;
  glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 transformDirection(const glm::vec3& local) const { return rotation() * local; }
  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

  Transform* parent() const { return parent_; }
  // Re-parents (null: to the scene root). With keepWorld the world position, rotation and scale stay
  // as they are; without, the local values stay and the world values follow the new parent.
  // Refuses (and logs) a parent that is this transform or one of its descendants.
  void setParent(Transform* newParent, bool keepWorld = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  // The child at an index, or null (with an error logged) when out of range.
  Transform* child(int index) const;
  // The first direct child with the name, or null.
  Transform* find(std::string_view name) const;
  bool isChildOf(const Transform& ancestor) const;

  // Order among the parent's children (or among the scene's root objects).
  int siblingIndex() const;
  void setSiblingIndex(int index);
  void setAsFirstSibling() { setSiblingIndex(0); }
  void setAsLastSibling();

 private:
  friend class SceneObject;
  friend class Scene;
  std::vector<Transform*>& siblings() const;
  // Forgets the world matrix of this transform and of everything below it. A transform whose matrix
  // is known has a parent whose matrix is known, so the walk stops where it finds one forgotten.
  void changed();

  SceneObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  // The local-to-world matrix, kept until this transform or one above it changes: every renderer
  // needs it every frame, and most of them never move.
  mutable glm::mat4 world_{1.0f};
  mutable bool worldKnown_ = false;
};

}  // namespace engine
