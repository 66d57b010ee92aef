#include "engine/render/renderer.h"

namespace engine {

void Renderer::setSharedMaterial(std::shared_ptr<Material> material) {
  shared_ = std::move(material);
  own_.reset();
}

Material& Renderer::material() {
  if (!own_) own_ = shared_ ? std::make_shared<Material>(*shared_) : std::make_shared<Material>(defaultShader());
  return *own_;
}

}  // namespace engine
