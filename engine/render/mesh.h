#pragma once
// Mesh: triangles made in code, kept in memory so headless code can read them; the renderer uploads
// each mesh once. Meshes never change after they are made, so renderers share them freely.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct MeshVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 uv{0.0f};  // v grows upwards (0 at the bottom of an image)
  // 1 in the open, less in creases and at the foot of walls: the baked ambient-occlusion cue.
  float occlusion = 1.0f;
  // Only for meshes of an instanced form (the ring segments' shared form): the vertex moves by
  // (x, 0, y) times mix(inner, outer, z) of its instance's form parameters. Zero elsewhere.
  glm::vec3 shape{0.0f};
};

class Mesh {
 public:
  Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices);

  const std::string& name() const { return name_; }
  const std::vector<MeshVertex>& vertices() const { return vertices_; }
  // Three indices a triangle.
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  std::size_t triangleCount() const { return indices_.size() / 3; }
  glm::vec3 boundsMin() const { return boundsMin_; }
  glm::vec3 boundsMax() const { return boundsMax_; }
  // How far an instanced form's vertices reach out along x and z per unit of its form parameters
  // (MeshVertex::shape): 0 for an ordinary mesh, whose bounds above are all there is.
  float shapeReach() const { return shapeReach_; }
  // Unique for the process: the renderer's upload cache keys on it.
  std::uint64_t id() const { return id_; }

  // Meshes that are one shared form with different parameters (the nine ring segments) draw in one
  // instanced batch: the renderer draws the form with these parameters instead of this mesh.
  const std::shared_ptr<const Mesh>& instancedForm() const { return form_; }
  glm::vec2 formParameters() const { return formParameters_; }
  void setInstancedForm(std::shared_ptr<const Mesh> form, glm::vec2 parameters);
  // Pieces standing on the board (the ring segments) drop a soft shadow on the ground (y = 0) under
  // their footprint, offset and softened with their height, so a lifted stack reads as lifted.
  bool dropsShadow() const { return dropsShadow_; }
  void setDropsShadow(bool on) { dropsShadow_ = on; }

 private:
  std::string name_;
  std::vector<MeshVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  glm::vec3 boundsMin_{0.0f};
  glm::vec3 boundsMax_{0.0f};
  float shapeReach_ = 0.0f;
  std::uint64_t id_;
  std::shared_ptr<const Mesh> form_;
  glm::vec2 formParameters_{0.0f};
  bool dropsShadow_ = false;
};

}  // namespace engine
