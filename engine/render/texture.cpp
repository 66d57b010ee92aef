#include "engine/render/texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <stb_image.h>

#include "engine/core/log.h"

namespace engine {
namespace {

std::uint64_t nextTextureId() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

std::uint8_t toByte(float channel) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Texture::Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : name_(std::move(name)), width_(width), height_(height), pixels_(std::move(rgba)), id_(nextTextureId()) {
  const std::size_t expected = static_cast<std::size_t>(std::max(width_, 0)) * static_cast<std::size_t>(std::max(height_, 0)) * 4;
  if (width_ <= 0 || height_ <= 0 || pixels_.size() != expected) {
    log::error("texture '" + name_ + "' has " + std::to_string(pixels_.size()) + " bytes for " + std::to_string(width_) +
               " x " + std::to_string(height_) + " pixels; it is replaced by one white pixel");
    width_ = height_ = 1;
    pixels_.assign(4, 255);
  }
}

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

std::shared_ptr<Texture> Texture::loadDeferred(const std::filesystem::path& path) {
  int w = 0, h = 0, channels = 0;
  if (!stbi_info(path.c_str(), &w, &h, &channels) || w <= 0 || h <= 0) {
    log::error("cannot load the image '" + path.string() + "': " +
               (stbi_failure_reason() ? stbi_failure_reason() : "unknown reason"));
    return nullptr;
  }
  // One white pixel satisfies the constructor's size check; the real pixels come with pixels().
  auto texture = std::make_shared<Texture>(path.stem().string(), 1, 1, std::vector<std::uint8_t>(4, 255));
  texture->width_ = w;
  texture->height_ = h;
  texture->pixels_.clear();
  texture->source_ = path;
  return texture;
}

const std::vector<std::uint8_t>& Texture::pixels() const {
  if (!pixels_.empty() || source_.empty()) return pixels_;
  int w = 0, h = 0, channels = 0;
  stbi_uc* data = stbi_load(source_.c_str(), &w, &h, &channels, 4);
  const std::size_t bytes = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4;
  if (data && w == width_ && h == height_) {
    pixels_.assign(data, data + bytes);
  } else {
    // The file changed or vanished since its size was read: draw it white rather than read past it.
    log::error("the image '" + source_.string() + "' can no longer be decoded at " + std::to_string(width_) + " x " +
               std::to_string(height_) + "; it is drawn white");
    pixels_.assign(bytes, 255);
  }
  stbi_image_free(data);
  return pixels_;
}

void Texture::releasePixels() {
  if (source_.empty()) return;
  pixels_.clear();
  pixels_.shrink_to_fit();
}

std::shared_ptr<Texture> Texture::solid(std::string name, const Color& color, int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = toByte(color.r);
    pixels[i + 1] = toByte(color.g);
    pixels[i + 2] = toByte(color.b);
    pixels[i + 3] = toByte(color.a);
  }
  return std::make_shared<Texture>(std::move(name), width, height, std::move(pixels));
}

Color Texture::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
  const std::vector<std::uint8_t>& rgba = pixels();
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
  return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, rgba[i + 3] / 255.0f};
}

}  // namespace engine
