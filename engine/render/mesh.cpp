/*
 * Checks and measures the triangles once, on construction, so that bounds, reach and id can later
 * be read without going over the vertices again.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/log.h"

namespace engine {
namespace {

// The counter is atomic, so meshes made on several threads at once still get different ids.
std::uint64_t nextMeshId() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

}  // namespace

Mesh::Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices)
    : name_(std::move(name)), vertices_(std::move(vertices)), indices_(std::move(indices)), id_(nextMeshId()) {
  // A stray index would read past the vertex buffer on the GPU: drop the whole index list instead.
  bool valid = indices_.size() % 3 == 0;
  for (std::uint32_t i : indices_) valid = valid && i < vertices_.size();
  if (!valid) {
    log::error("mesh '" + name_ + "' has indices that are not whole triangles of its " +
               std::to_string(vertices_.size()) + " vertices; it draws nothing");
    indices_.clear();
  }
  if (vertices_.empty()) return;
  // Starting from the first vertex, not from the zero defaults, keeps a mesh that lies away from
  // the origin from getting a box stretched to it.
  boundsMin_ = boundsMax_ = vertices_.front().position;
  for (const MeshVertex& v : vertices_) {
    boundsMin_ = glm::min(boundsMin_, v.position);
    boundsMax_ = glm::max(boundsMax_, v.position);
    shapeReach_ = std::max({shapeReach_, std::abs(v.shape.x), std::abs(v.shape.y)});
  }
}

void Mesh::setInstancedForm(std::shared_ptr<const Mesh> form, glm::vec2 parameters) {
  form_ = std::move(form);
  formParameters_ = parameters;
}

}  // namespace engine
