#include "engine/render/renderer.h"

#include "engine/core/block_pool.h"
#include "engine/engine.h"
#include "engine/render/renderers.h"

namespace engine {

void Renderers::add(Renderer& renderer) {
  if (renderer.registry_) return;
  renderer.registry_ = this;
  renderer.registryIndex_ = live_.size();
  live_.push_back(&renderer);
}

void Renderers::preload(const std::shared_ptr<Texture>& texture) {
  if (texture) preloads_.emplace_back(texture);
}

std::vector<std::shared_ptr<Texture>> Renderers::takePreloads() {
  std::vector<std::shared_ptr<Texture>> out;
  out.reserve(preloads_.size());
  for (const std::weak_ptr<Texture>& entry : preloads_)
    if (std::shared_ptr<Texture> texture = entry.lock()) out.push_back(std::move(texture));
  preloads_.clear();
  return out;
}

void Renderers::remove(Renderer& renderer) {
  if (renderer.registry_ != this) return;
  // Swap with the last: a level's thousands of renderers leave in constant time each.
  Renderer* last = live_.back();
  live_[renderer.registryIndex_] = last;
  last->registryIndex_ = renderer.registryIndex_;
  live_.pop_back();
  renderer.registry_ = nullptr;
}

// The scene runs onDisable before destroying a live component; this covers a renderer dropped without
// its steps (a scene torn down with the engine), so the list never keeps a dead pointer.
Renderer::~Renderer() {
  if (registry_) registry_->remove(*this);
}

void Renderer::onEnable() { engine().renderers().add(*this); }

void Renderer::onDisable() {
  if (registry_) registry_->remove(*this);
}

void Renderer::setSharedMaterial(std::shared_ptr<Material> material) {
  shared_ = std::move(material);
  own_.reset();
}

Material& Renderer::material() {
  // A level makes one for most of its thousand renderers: from the block pool, as the renderers are.
  const block_pool::Allocator<Material> pool;
  if (!own_) own_ = shared_ ? std::allocate_shared<Material>(pool, *shared_) : std::allocate_shared<Material>(pool, defaultShader());
  return *own_;
}

}  // namespace engine
