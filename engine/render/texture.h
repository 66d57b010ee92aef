#pragma once
// Texture: an RGBA8 image kept in memory (so headless code can read its size and pixels); the
// renderer uploads it to the GPU when it first draws it and drops the upload when the texture goes.
// A texture loaded deferred knows its size at once but decodes its file only when its pixels are
// first needed, and may give them up again once they are on the GPU: the game ships a big picture
// per level and uses one at a time.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"

namespace engine {

class Texture {
 public:
  // The largest picture side that is decoded: 64 MiB of pixels, and what phones' GPUs all take.
  static constexpr int kMaxSide = 4096;

  Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba);

  // Loads a PNG or JPEG; null when it cannot be, with an error naming the file and the system's or
  // the decoder's reason. A picture wider or taller than kMaxSide is refused before it is decoded.
  static std::shared_ptr<Texture> load(const std::filesystem::path& path);
  // Reads only the image's size now (refused as load refuses it); the pixels are decoded on first use.
  static std::shared_ptr<Texture> loadDeferred(const std::filesystem::path& path);
  // A picture whose file is still on its way (AppData::coming), of the size its build lists: loaded
  // as deferred, so its pixels are decoded once it is there; a frame that draws it waits till then.
  static std::shared_ptr<Texture> expected(const std::filesystem::path& path, int width, int height);
  // A texture of one colour.
  static std::shared_ptr<Texture> solid(std::string name, const Color& color, int width = 1, int height = 1);

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Rows from the top, 4 bytes a pixel (decoded now if the texture was loaded deferred).
  const std::vector<std::uint8_t>& pixels() const;
  // Frees the pixels of a deferred texture; they are decoded again if asked for. Others keep theirs.
  void releasePixels();
  bool pixelsInMemory() const { return !pixels_.empty(); }
  // The pixel at (x, y) counted from the top left; transparent black outside the image.
  Color pixel(int x, int y) const;
  // Unique for the process: the renderer's upload cache keys on it.
  std::uint64_t id() const { return id_; }
  // The file a deferred texture's pixels come from; empty for others.
  const std::filesystem::path& source() const { return source_; }

 private:
  std::string name_;
  int width_;
  int height_;
  mutable std::vector<std::uint8_t> pixels_;
  std::uint64_t id_;
  std::filesystem::path source_;  // set for a deferred texture: where its pixels come from
};

}  // namespace engine
