#pragma once
// SerializableVector3: a plain three-float record for saving a 3D vector (the engine's glm::vec3).

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace tq::vorn::framework::utility {

class SerializableVector3 {
 public:
  // For readers that fill the fields afterwards; all three are 0.
  SerializableVector3() = default;
  SerializableVector3(float x, float y, float z) : x(x), y(y), z(z) {}
  explicit SerializableVector3(const glm::vec3& vector) : x(vector.x), y(vector.y), z(vector.z) {}

  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

// Stored as {"x": .., "y": .., "z": ..}.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(SerializableVector3, x, y, z)

}  // namespace tq::vorn::framework::utility
