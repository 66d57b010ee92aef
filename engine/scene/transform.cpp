#include "engine/scene/transform.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {

float wrapDegrees(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  // fmod can land exactly on 360 after the addition for tiny negative inputs.
  if (d >= 360.0f) d -= 360.0f;
  return d;
}

float safeDivide(float a, float b) { return std::abs(b) > 1e-12f ? a / b : 0.0f; }

}  // namespace

glm::quat quatFromEulerDegrees(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  // Applied to a vector right to left: z first, then x, then y.
  return qy * qx * qz;
}

glm::vec3 eulerDegreesFromQuat(const glm::quat& rotation) {
  // In double: near the poles y and z come from entries close to 0, where float error would turn a
  // few hundredths of a degree of x into tenths of a degree of the rotation read back.
  // glm matrices are column-major: m[column][row].
  const glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(rotation)));
  const double m12 = m[2][1];
  // cos(x) from the two entries it scales: atan2 keeps x accurate where asin would not. Below 1e-6
  // the difference is float noise in the input: that is the pole.
  const double cosX = std::sqrt(m[2][0] * m[2][0] + m[2][2] * m[2][2]);
  double x, y, z;
  if (cosX > 1e-6) {
    x = std::atan2(-m12, cosX);
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down: z and y turn about the same axis; give it all to y.
    x = m12 < 0.0 ? glm::half_pi<double>() : -glm::half_pi<double>();
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0;
  }
  return {wrapDegrees(static_cast<float>(glm::degrees(x))), wrapDegrees(static_cast<float>(glm::degrees(y))),
          wrapDegrees(static_cast<float>(glm::degrees(z)))};
}

void Transform::setLocalRotation(const glm::quat& q) {
  const glm::quat normalised = glm::normalize(q);
  if (normalised == localRotation_) return;
  localRotation_ = normalised;
  changed();
}

void Transform::changed() {
  if (!worldKnown_) return;
  worldKnown_ = false;
  for (Transform* child : children_) child->changed();
}

glm::vec3 Transform::position() const {
  return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(const glm::vec3& worldPosition) {
  setLocalPosition(parent_ ? parent_->inverseTransformPoint(worldPosition) : worldPosition);
}

glm::quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::setRotation(const glm::quat& worldRotation) {
  setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * worldRotation : worldRotation);
}

glm::vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

glm::mat4 Transform::localMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

glm::mat4 Transform::localToWorldMatrix() const {
  if (!worldKnown_) {
    world_ = parent_ ? parent_->localToWorldMatrix() * localMatrix() : localMatrix();
    worldKnown_ = true;
  }
  return world_;
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

bool Transform::isChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

std::vector<Transform*>& Transform::siblings() const {
  return parent_ ? parent_->children_ : owner_.scene().roots_;
}

void Transform::setParent(Transform* newParent, bool keepWorld) {
  if (newParent == parent_) return;
  if (newParent && newParent->isChildOf(*this)) {
    log::error("cannot parent '" + owner_.name() + "' under '" + newParent->sceneObject().name() +
                   "': that is the object itself or one of its children",
               &owner_);
    return;
  }
  if (newParent && &newParent->sceneObject().scene() != &owner_.scene()) {
    log::error("cannot parent '" + owner_.name() + "' under an object of another scene", &owner_);
    return;
  }
  const glm::vec3 worldPosition = position();
  const glm::quat worldRotation = rotation();
  const glm::vec3 worldScale = lossyScale();

  auto& oldSiblings = siblings();
  oldSiblings.erase(std::remove(oldSiblings.begin(), oldSiblings.end(), this), oldSiblings.end());
  parent_ = newParent;
  changed();
  siblings().push_back(this);

  if (keepWorld) {
    setPosition(worldPosition);
    setRotation(worldRotation);
    const glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
    localScale_ = {safeDivide(worldScale.x, parentScale.x), safeDivide(worldScale.y, parentScale.y),
                   safeDivide(worldScale.z, parentScale.z)};
    changed();
  }
  owner_.refreshSubtree();
}

Transform* Transform::child(int index) const {
  if (index < 0 || index >= childCount()) {
    log::error("child index " + std::to_string(index) + " is out of range: '" + owner_.name() + "' has " +
                   std::to_string(childCount()) + " children",
               &owner_);
    return nullptr;
  }
  return children_[static_cast<std::size_t>(index)];
}

Transform* Transform::find(std::string_view name) const {
  for (Transform* c : children_)
    if (c->owner_.name() == name) return c;
  return nullptr;
}

int Transform::siblingIndex() const {
  const auto& s = siblings();
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::setSiblingIndex(int index) {
  auto& s = siblings();
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  const auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(s.size())));
  s.insert(s.begin() + static_cast<std::ptrdiff_t>(at), this);
}

void Transform::setAsLastSibling() { setSiblingIndex(static_cast<int>(siblings().size())); }

}  // namespace engine
