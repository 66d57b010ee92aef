#pragma once
// MeshRenderer: draws a mesh at its object's transform with its material.

#include <memory>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material = nullptr)
      : mesh_(std::move(mesh)) {
    setSharedMaterial(std::move(material));
  }

  const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }

  // Whether a mesh that drops a shadow (Mesh::dropsShadow) does so for this renderer.
  bool castShadow = true;

  void collect(DrawCollector& out) const override;

 private:
  std::shared_ptr<const Mesh> mesh_;
};

}  // namespace engine
