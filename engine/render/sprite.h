#pragma once
// Sprite: a rectangle of pixels of a texture (the whole texture by default).

#include <memory>
#include <string>

#include "engine/render/texture.h"

namespace engine {

struct PixelRect {
  float x = 0, y = 0, width = 0, height = 0;  // in pixels, origin at the texture's bottom left
};

class Sprite {
 public:
  Sprite(std::shared_ptr<Texture> texture, PixelRect rect, std::string name = {})
      : texture_(std::move(texture)), rect_(rect), name_(std::move(name)) {}
  // The whole texture as one sprite.
  static std::shared_ptr<Sprite> fromTexture(std::shared_ptr<Texture> texture);

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  const PixelRect& rect() const { return rect_; }
  const std::string& name() const { return name_; }

 private:
  std::shared_ptr<Texture> texture_;
  PixelRect rect_;
  std::string name_;
};

inline std::shared_ptr<Sprite> Sprite::fromTexture(std::shared_ptr<Texture> texture) {
  if (!texture) return nullptr;
  const PixelRect rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  std::string name = texture->name();
  return std::make_shared<Sprite>(std::move(texture), rect, std::move(name));
}

}  // namespace engine
