/*
 * Encodes RGBA rows as a PNG file built wholly in memory and then written in one go. writePng
 * filters each row against the unfiltered row above it, deflates the joined rows into a single
 * zlib stream, and wraps that in the signature and the three chunks a plain PNG needs.
 */
#include "tools/datagen/png.h"

#include <zlib.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <string>

namespace datagen {
namespace {

// Picks whichever of left, above and upper left lies nearest to a + b - c. With 10, 20 and 12 the
// estimate is 18, so 20 wins. Ties go to a, then b, and the order matters because decoders repeat
// it.
int paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// One row filtered with each of PNG's five filters; the one whose bytes, read as signed, sum the
// least (the usual choice of encoders).
std::vector<std::uint8_t> filteredRow(const std::uint8_t* row, const std::uint8_t* above, std::size_t bytes) {
  constexpr std::size_t kPixel = 4;
  std::array<std::vector<std::uint8_t>, 5> candidates;
  long best = -1;
  std::size_t bestFilter = 0;
  for (std::size_t filter = 0; filter < candidates.size(); ++filter) {
    std::vector<std::uint8_t>& out = candidates[filter];
    out.resize(bytes + 1);
    out[0] = static_cast<std::uint8_t>(filter);
    long cost = 0;
    for (std::size_t i = 0; i < bytes; ++i) {
      // Steps back a whole pixel, so a channel is predicted from the same channel; the first pixel
      // has zero to its left.
      const int a = i >= kPixel ? row[i - kPixel] : 0;
      const int b = above ? above[i] : 0;
      const int c = above && i >= kPixel ? above[i - kPixel] : 0;
      const int predicted = filter == 0 ? 0 : filter == 1 ? a : filter == 2 ? b : filter == 3 ? (a + b) / 2 : paeth(a, b, c);
      // The difference wraps modulo 256: 3 predicted as 5 is stored as 254 and costs 2 below.
      const auto value = static_cast<std::uint8_t>(row[i] - predicted);
      out[i + 1] = value;
      cost += value < 128 ? value : 256 - value;
    }
    // A strict comparison, so a tie keeps the lower-numbered filter.
    if (best < 0 || cost < best) {
      best = cost;
      bestFilter = filter;
    }
  }
  return candidates[bestFilter];
}

void putBig32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// The length counts the data alone, while the checksum covers type and data. type must have at
// least four characters.
void putChunk(std::string& out, const char* type, const std::string& data) {
  putBig32(out, static_cast<std::uint32_t>(data.size()));
  const std::string body = std::string(type, 4) + data;
  out += body;
  putBig32(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

}  // namespace

bool writePng(const std::filesystem::path& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  if (width <= 0 || height <= 0 || rgba.size() != stride * static_cast<std::size_t>(height)) return false;
  std::vector<std::uint8_t> raw;
  raw.reserve((stride + 1) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = rgba.data() + stride * static_cast<std::size_t>(y);
    const std::vector<std::uint8_t> filtered = filteredRow(row, y > 0 ? row - stride : nullptr, stride);
    raw.insert(raw.end(), filtered.begin(), filtered.end());
  }
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  // packedSize enters compress2 as the room available and leaves as the bytes used, hence the
  // resize afterwards.
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, raw.data(), static_cast<uLong>(raw.size()),
                Z_BEST_COMPRESSION) != Z_OK)
    return false;
  packed.resize(packedSize);

  std::string header;
  putBig32(header, static_cast<std::uint32_t>(width));
  putBig32(header, static_cast<std::uint32_t>(height));
  // The explicit length keeps the zero bytes, at which a plain literal would end.
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits a channel, RGBA, deflate, adaptive filters, no interlace
  std::string file("\x89PNG\r\n\x1a\n", 8);
  putChunk(file, "IHDR", header);
  putChunk(file, "IDAT", packed);
  putChunk(file, "IEND", "");
  std::ofstream out(path, std::ios::binary);
  out.write(file.data(), static_cast<std::streamsize>(file.size()));
  return static_cast<bool>(out);
}

}  // namespace datagen
