#pragma once
// SpriteRenderer: draws a sprite as a quad in its object's xy plane (facing -z, towards a camera
// looking along +z), centred on the object, sized by the sprite's pixels over pixelsPerUnit.

#include <memory>

#include "engine/core/color.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
 public:
  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void setSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }

  Color color = Color::white();  // multiplies the sprite and the material's colour
  float pixelsPerUnit = 100.0f;
  bool flipX = false;
  bool flipY = false;
  // Turns the quad to face the camera whatever the object's rotation (its scale still applies).
  bool faceCamera = false;

  void collect(DrawCollector& out) const override;

 protected:
  const char* defaultShader() const override { return shaders::kSprite; }

 private:
  std::shared_ptr<Sprite> sprite_;
};

}  // namespace engine
