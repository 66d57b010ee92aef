/*
 * Loads image files into RGBA bytes, at once or on demand, and makes plain textures from given
 * pixels. Both loaders and the later decode go through probe, which checks the file and its size
 * before any pixels are decoded. A set source_ marks a deferred texture: pixels() fills its empty
 * buffer, releasePixels() empties it, and the two may alternate. Failures are logged: load and
 * loadDeferred return null, while the constructor and pixels() fall back to white.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

#include <stb_image.h>

#include "engine/core/app_data.h"
#include "engine/core/log.h"
#include "engine/render/picture_file.h"

namespace engine {
namespace {

// Atomic, so textures made on different threads still get different ids. Counting starts at 1,
// which leaves 0 free to mean no texture.
std::uint64_t nextTextureId() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

std::uint8_t toByte(float channel) {
  // Clamped first because the cast would wrap: 1.2 would give 306 and end as 50. Rounding takes
  // 0.5 to 128, not 127.
  return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

std::string decoderReason() { return stbi_failure_reason() ? stbi_failure_reason() : "no reason given"; }

// The size a PNG declares in its header, read without the decoder: the decoder refuses a size it
// cannot decode with a vaguer reason than the size itself.
std::optional<std::pair<long long, long long>> declaredPngSize(const std::filesystem::path& path) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return std::nullopt;
  // A PNG's signature, first chunk length and type, width and height take 8 + 4 + 4 + 4 + 4 = 24
  // bytes. A shorter file declares nothing and is left to the decoder to judge.
  char header[24];
  if (std::fread(header, 1, sizeof header, file.get()) != sizeof header) return std::nullopt;
  // Qualified to reach the function that takes bytes, which the one of the same name here would
  // hide.
  return engine::declaredPngSize(std::string_view(header, sizeof header));
}

std::string tooLarge(long long width, long long height) {
  return "it is " + std::to_string(width) + " x " + std::to_string(height) + " pixels; pictures may be at most " +
         std::to_string(Texture::kMaxSide) + " x " + std::to_string(Texture::kMaxSide);
}

// An image file's size in pixels, found without decoding it, or why it cannot be decoded here.
struct Probe {
  int width = 0;
  int height = 0;
  std::string problem;  // empty when the image may be decoded
};

// The checks run from refusal, through the PNG header, to the decoder's own look, and the first
// problem ends them. Width and height may be set beside a problem, so callers test problem first.
Probe probe(const std::filesystem::path& path) {
  Probe result;
  if (std::optional<std::string> refusal = AppData::refusalOf(path)) {
    result.problem = *refusal;
    return result;
  }
  if (const auto declared = declaredPngSize(path);
      declared && (declared->first > Texture::kMaxSide || declared->second > Texture::kMaxSide)) {
    result.problem = tooLarge(declared->first, declared->second);
    return result;
  }
  int channels = 0;
  if (!stbi_info(path.c_str(), &result.width, &result.height, &channels) || result.width <= 0 || result.height <= 0) {
    result.problem = decoderReason();
    return result;
  }
  // Catches what the header check above did not cover, such as a JPEG.
  if (result.width > Texture::kMaxSide || result.height > Texture::kMaxSide)
    result.problem = tooLarge(result.width, result.height);
  return result;
}

}  // namespace

Texture::Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : name_(std::move(name)), width_(width), height_(height), pixels_(std::move(rgba)), id_(nextTextureId()) {
  // Negative sides become 0 before the cast, which would turn them into huge sizes. A 2 x 3 image
  // needs 24 bytes.
  const std::size_t expected = static_cast<std::size_t>(std::max(width_, 0)) * static_cast<std::size_t>(std::max(height_, 0)) * 4;
  if (width_ <= 0 || height_ <= 0 || pixels_.size() != expected) {
    log::error("texture '" + name_ + "' has " + std::to_string(pixels_.size()) + " bytes for " + std::to_string(width_) +
               " x " + std::to_string(height_) + " pixels; it is replaced by one white pixel");
    // Size and bytes are replaced together, so code that indexes by width and height stays inside
    // the buffer.
    width_ = height_ = 1;
    pixels_.assign(4, 255);
  }
}

std::shared_ptr<Texture> Texture::load(const std::filesystem::path& path) {
  const Probe image = probe(path);
  if (!image.problem.empty()) {
    log::error("cannot load the image '" + path.string() + "': " + image.problem);
    return nullptr;
  }
  int w = 0, h = 0, channels = 0;
  // The last argument asks for four channels whatever the file holds; channels receives the file's
  // own count and is not used.
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) {
    log::error("cannot decode the image '" + path.string() + "': " + decoderReason());
    return nullptr;
  }
  std::vector<std::uint8_t> pixels(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(data);
  return std::make_shared<Texture>(path.stem().string(), w, h, std::move(pixels));
}

std::shared_ptr<Texture> Texture::loadDeferred(const std::filesystem::path& path) {
  const Probe image = probe(path);
  if (!image.problem.empty()) {
    log::error("cannot load the image '" + path.string() + "': " + image.problem);
    return nullptr;
  }
  // One white pixel satisfies the constructor's size check; the real pixels come with pixels().
  auto texture = std::make_shared<Texture>(path.stem().string(), 1, 1, std::vector<std::uint8_t>(4, 255));
  // From here the size describes pixels that are not in memory. The buffer must be empty, since
  // pixels() takes any content as already decoded.
  texture->width_ = image.width;
  texture->height_ = image.height;
  texture->pixels_.clear();
  texture->source_ = path;
  return texture;
}

// Returns the member itself, so a later releasePixels() on a deferred texture empties what the
// caller's reference shows. A texture without a source file goes straight back with what it has.
const std::vector<std::uint8_t>& Texture::pixels() const {
  if (!pixels_.empty() || source_.empty()) return pixels_;
  const std::size_t bytes = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4;
  // The file is looked at again before it is decoded: it may have been replaced since its size was read.
  const Probe image = probe(source_);
  std::string problem = image.problem;
  if (problem.empty() && (image.width != width_ || image.height != height_))
    problem = "it has changed since its size was read (" + std::to_string(width_) + " x " + std::to_string(height_) +
              ", now " + std::to_string(image.width) + " x " + std::to_string(image.height) + ")";
  stbi_uc* data = nullptr;
  int w = 0, h = 0, channels = 0;
  if (problem.empty()) {
    data = stbi_load(source_.c_str(), &w, &h, &channels, 4);
    if (!data) problem = decoderReason();
    else if (w != width_ || h != height_) problem = "its size changed while it was read";
  }
  if (problem.empty()) {
    // The decoded size was checked against width_ and height_ above, so data holds exactly this
    // many bytes.
    pixels_.assign(data, data + bytes);
  } else {
    log::error("the image '" + source_.string() + "' cannot be decoded: " + problem + "; it is drawn white");
    // White at the full size keeps pixel indexes valid. As the buffer is no longer empty, the file
    // is not tried again until releasePixels() is called.
    pixels_.assign(bytes, 255);
  }
  // Runs on each path: data may be null, which is harmless to free, or an image turned down for
  // its size.
  stbi_image_free(data);
  return pixels_;
}

void Texture::releasePixels() {
  // Without a source file the pixels could not be made again, so they are kept.
  if (source_.empty()) return;
  pixels_.clear();
  // clear() alone keeps the capacity; this asks for the memory to be given back.
  pixels_.shrink_to_fit();
}

std::shared_ptr<Texture> Texture::solid(std::string name, const Color& color, int width, int height) {
  // Raised to at least 1, so the constructor's size check holds for zero or negative sizes too.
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
  // Tested before pixels() is called, so a position outside does not make a deferred texture
  // decode its file.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
  const std::vector<std::uint8_t>& rgba = pixels();
  // In a texture 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
  return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, rgba[i + 3] / 255.0f};
}

}  // namespace engine
