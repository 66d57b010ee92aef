#pragma once
// Texture: an RGBA8 image kept in memory (so headless code can read its size and pixels); the
// renderer uploads it to the GPU when it first draws it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture {
 public:
  Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba);

  // Loads a PNG or JPEG; null (with an error in the log naming the file) when it cannot be read.
  static std::shared_ptr<Texture> load(const std::filesystem::path& path);

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Rows from the top, 4 bytes a pixel.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

 private:
  std::string name_;
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
