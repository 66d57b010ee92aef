#pragma once
// Texture: an RGBA8 image kept in memory (so headless code can read its size and pixels); the
// renderer uploads it to the GPU when it first draws it and drops the upload when the texture goes.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"

namespace engine {

class Texture {
 public:
  Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba);

  // Loads a PNG or JPEG; null (with an error in the log naming the file) when it cannot be read.
  static std::shared_ptr<Texture> load(const std::filesystem::path& path);
  // A texture of one colour.
  static std::shared_ptr<Texture> solid(std::string name, const Color& color, int width = 1, int height = 1);

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Rows from the top, 4 bytes a pixel.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // The pixel at (x, y) counted from the top left; transparent black outside the image.
  Color pixel(int x, int y) const;
  // Unique for the process: the renderer's upload cache keys on it.
  std::uint64_t id() const { return id_; }

 private:
  std::string name_;
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t id_;
};

}  // namespace engine
