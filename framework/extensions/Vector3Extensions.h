#pragma once
// Vector3Extensions: conversions between SerializableVector3 and the engine's 3D vector.

#include <glm/vec3.hpp>

#include "framework/utility/SerializableVector3.h"

namespace tq::vorn::framework::extensions {

class Vector3Extensions {
 public:
  static glm::vec3 ToVector3(const utility::SerializableVector3& vector) { return {vector.x, vector.y, vector.z}; }
  static utility::SerializableVector3 FromVector3(const glm::vec3& vector) { return {vector.x, vector.y, vector.z}; }
};

}  // namespace tq::vorn::framework::extensions
