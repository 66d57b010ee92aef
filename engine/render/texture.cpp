#include "engine/render/texture.h"

#include <stb_image.h>

#include "engine/core/log.h"

namespace engine {

Texture::Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : name_(std::move(name)), width_(width), height_(height), pixels_(std::move(rgba)) {}

std::shared_ptr<Texture> Texture::load(const std::filesystem::path& path) {
  int w = 0, h = 0, channels = 0;
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) {
    log::error("cannot load the image '" + path.string() + "': " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown reason"));
    return nullptr;
  }
  std::vector<std::uint8_t> pixels(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(data);
  return std::make_shared<Texture>(path.stem().string(), w, h, std::move(pixels));
}

}  // namespace engine
