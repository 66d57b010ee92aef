#pragma once
// Renderer: the base of everything drawn in the scene (meshes, sprites, particles). It holds one
// material, shared with other renderers, and hands out its own instance to change, so that a change
// never leaks to the other renderers of the shared material.

#include <memory>

#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace engine {

class DrawCollector;
class Renderers;

class Renderer : public Component {
 public:
  ~Renderer() override;

  // The material the renderer was given; never changed through this renderer.
  const std::shared_ptr<Material>& sharedMaterial() const { return shared_; }
  // Gives the renderer a (new) shared material and forgets its own instance.
  void setSharedMaterial(std::shared_ptr<Material> material);
  // The renderer's own material, made on first use as a copy of the shared one (or a fresh material
  // of the renderer's default shader when it has none). Change it freely: only this renderer shows it.
  Material& material();
  bool hasOwnMaterial() const { return own_ != nullptr; }
  // What is drawn: the own instance once there is one, else the shared material (may be null).
  const Material* drawnMaterial() const { return own_ ? own_.get() : shared_.get(); }

  // Adds what this renderer draws to the frame being built; called while it is active and enabled.
  virtual void collect(DrawCollector& out) const = 0;

  // Renderers draw in this order, lowest first: opaque ones among the opaque (then near to far), and
  // transparent and additive ones among themselves (then far to near). An opaque background that most
  // of the scene hides draws cheapest after it (a higher order).
  int sortingOrder = 0;

 protected:
  virtual const char* defaultShader() const { return shaders::kLit; }
  // Subclasses that override these call them: they keep the renderer in the engine's draw list.
  void onEnable() override;
  void onDisable() override;

 private:
  friend class Renderers;
  Renderers* registry_ = nullptr;  // set while the renderer is listed
  std::size_t registryIndex_ = 0;
  std::shared_ptr<Material> shared_;
  std::shared_ptr<Material> own_;
};

}  // namespace engine
