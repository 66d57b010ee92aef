#pragma once
// Pictures for the tests of a player's picture, made in code: plain bitmaps, their PNG and JPEG
// bytes (a JPEG with a camera's orientation tag), and the bad ones a player or an attacker could
// give: cut short, a header of a huge size, a PNG whose pixel data unpacks to far more than its
// header declares.

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/picture_file.h"

// Debian's libstb exports its zlib compressor; stb_image_write.h declares it only for itself.
extern "C" unsigned char* stbi_zlib_compress(unsigned char* data, int data_len, int* out_len, int quality);

namespace testing_support {

using Rgb = std::array<std::uint8_t, 3>;

// A bitmap painted by colourAt(x, y), opaque unless alpha says otherwise.
inline engine::Bitmap paintBitmap(int width, int height, const std::function<Rgb(int, int)>& colourAt,
                                  std::uint8_t alpha = 255) {
  engine::Bitmap bitmap{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Rgb c = colourAt(x, y);
      std::uint8_t* p = &bitmap.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
      p[0] = c[0];
      p[1] = c[1];
      p[2] = c[2];
      p[3] = alpha;
    }
  return bitmap;
}

// A photo-like picture: smooth gradients with a ring and a few blobs, so every cell looks different.
inline engine::Bitmap photoLike(int width, int height) {
  return paintBitmap(width, height, [=](int x, int y) {
    const float u = static_cast<float>(x) / width, v = static_cast<float>(y) / height;
    const float ring = std::abs(std::hypot(u - 0.5f, v - 0.5f) - 0.3f) < 0.04f ? 1.0f : 0.0f;
    return Rgb{static_cast<std::uint8_t>(40 + 200 * u), static_cast<std::uint8_t>(60 + 150 * v * (1 - ring)),
               static_cast<std::uint8_t>(220 - 180 * u * v + 30 * ring)};
  });
}

inline std::uint32_t crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const unsigned char b : bytes) {
    crc ^= b;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

inline std::string big32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

inline std::string pngChunk(const std::string& type, const std::string& data) {
  return big32(static_cast<std::uint32_t>(data.size())) + type + data + big32(crc32(type + data));
}

// A PNG of an RGBA picture that declares width x height and whose pixel data is `raw` (filter bytes
// included) as given: the right amount for an honest file, far more for a bomb.
inline std::string handMadePng(std::uint32_t width, std::uint32_t height, const std::string& raw) {
  int packedSize = 0;
  unsigned char* packed =
      stbi_zlib_compress(reinterpret_cast<unsigned char*>(const_cast<char*>(raw.data())), static_cast<int>(raw.size()), &packedSize, 8);
  const std::string idat(reinterpret_cast<const char*>(packed), static_cast<std::size_t>(packedSize));
  std::free(packed);
  const std::string header = big32(width) + big32(height) + std::string("\x08\x06\x00\x00\x00", 5);
  return std::string("\x89PNG\r\n\x1A\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", idat) + pngChunk("IEND", "");
}

// A JPEG with a camera's orientation tag (1 to 8) in an Exif block after its start.
inline std::string jpegWithOrientation(const engine::Bitmap& bitmap, int orientation) {
  const std::string jpeg = engine::encodeJpeg(bitmap, 95);
  // A big-endian TIFF block with one entry: tag 0x0112, a SHORT, one value.
  std::string tiff = std::string("MM\0\x2A", 4) + big32(8) + std::string("\0\x01", 2) + std::string("\x01\x12\0\x03", 4) +
                     big32(1) + std::string{'\0', static_cast<char>(orientation), '\0', '\0'} + big32(0);
  const std::string exif = std::string("Exif\0\0", 6) + tiff;
  const auto length = static_cast<std::uint16_t>(exif.size() + 2);
  const std::string app1 = std::string("\xFF\xE1", 2) + std::string{static_cast<char>(length >> 8), static_cast<char>(length)} + exif;
  return jpeg.substr(0, 2) + app1 + jpeg.substr(2);
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace testing_support
