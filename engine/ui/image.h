#pragma once
// Image: a sprite (or a plain colour when it has none) stretched over the element's rectangle,
// tinted by the colour with its alpha.

#include <memory>

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace engine {

class Image : public Graphic {
 public:
  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void setSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
  // Keeps the sprite's aspect ratio inside the rectangle (centred) instead of stretching it.
  bool preserveAspect() const { return preserveAspect_; }
  void setPreserveAspect(bool on) { preserveAspect_ = on; }
  // Sizes the rectangle to the sprite's pixel size (in canvas units).
  void setNativeSize();

  void populate(UiDrawList& out, const glm::mat4& localToScreen) const override;

 private:
  std::shared_ptr<Sprite> sprite_;
  bool preserveAspect_ = false;
};

}  // namespace engine
