/*
 * Turns PNG or JPEG bytes into RGBA pixels, fits them to a wanted size and writes bitmaps back as
 * JPEG or PNG. Decoding first checks the file's size, structure and declared dimensions, and only
 * then lets stb_image unpack the whole picture; a failure comes back as text in the result's
 * problem. An Exif orientation is not applied on decoding: pixels stay as stored and the
 * orientation travels beside them, until cropToFill maps each shown pixel back to its stored
 * place.
 */
#include "engine/render/picture_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include <fmt/format.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/core/app_data.h"

namespace engine {
namespace {

constexpr unsigned char kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The caller must have checked that four bytes are there. Each byte is widened before its shift,
// as a plain unsigned char would become a signed int and a top byte of 0x80 or more would reach
// its sign bit.
std::uint32_t big32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
}

// Read as unsigned, because where char is signed a byte of 0xFF would compare as -1 and match no
// marker.
const unsigned char* bytesOf(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

bool isPng(std::string_view bytes) {
  return bytes.size() >= sizeof kPngSignature && std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0;
}
bool isJpeg(std::string_view bytes) {
  return bytes.size() >= 3 && bytesOf(bytes)[0] == 0xFF && bytesOf(bytes)[1] == 0xD8 && bytesOf(bytes)[2] == 0xFF;
}

// Takes long long so that a PNG's unsigned 32-bit sides arrive unchanged instead of turning
// negative. The upper limit is tested before the lower, so a picture of 1 pixel by far too many is
// told as too large.
std::optional<std::string> sizeProblem(long long width, long long height, const PictureLimits& limits) {
  if (width <= 0 || height <= 0) return fmt::format("it declares a size of {} x {} pixels", width, height);
  if (width > limits.maxSide || height > limits.maxSide)
    return fmt::format("it is {} x {} pixels; pictures may be at most {} x {}", width, height, limits.maxSide,
                       limits.maxSide);
  if (width < limits.minSide || height < limits.minSide)
    return fmt::format("it is {} x {} pixels; a picture needs at least {} pixels on each side", width, height,
                       limits.minSide);
  return std::nullopt;
}

// The bytes a PNG's filtered rows take (a filter byte each), from its header; 0 for a header no PNG has.
std::uint64_t pngRawBytes(std::uint32_t width, std::uint32_t height, int bitDepth, int colourType, int interlace) {
  int channels = 0;
  switch (colourType) {
    case 0: channels = 1; break;
    case 2: channels = 3; break;
    case 3: channels = 1; break;
    case 4: channels = 2; break;
    case 6: channels = 4; break;
    default: return 0;
  }
  if (bitDepth != 1 && bitDepth != 2 && bitDepth != 4 && bitDepth != 8 && bitDepth != 16) return 0;
  const std::uint64_t bitsPerPixel = static_cast<std::uint64_t>(channels) * static_cast<std::uint64_t>(bitDepth);
  // Bits are rounded up to whole bytes, then the filter byte is added: 10 pixels of 1 bit take 2 +
  // 1 = 3 bytes, 10 pixels of 24 bits take 30 + 1 = 31. A pass without columns or rows counts as
  // nothing, not as a filter byte for each row.
  const auto rows = [&](std::uint64_t w, std::uint64_t h) { return w && h ? h * ((w * bitsPerPixel + 7) / 8 + 1) : 0; };
  if (interlace == 0) return rows(width, height);
  if (interlace != 1) return 0;
  // Adam7: seven passes over the grid, each its own rows.
  static constexpr int kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                        {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  std::uint64_t total = 0;
  for (const auto& p : kPasses) {
    // Each pass lists its first column, first row, column step and row step. A width of 10 gives
    // the first pass (10 - 0 + 7) / 8 = 2 columns and the second (10 - 4 + 7) / 8 = 1. The
    // comparison comes first because the subtraction is unsigned and would wrap for a picture
    // narrower than the pass's start.
    const std::uint64_t w = width > static_cast<std::uint32_t>(p[0]) ? (width - p[0] + p[2] - 1) / p[2] : 0;
    const std::uint64_t h = height > static_cast<std::uint32_t>(p[1]) ? (height - p[1] + p[3] - 1) / p[3] : 0;
    total += rows(w, h);
  }
  return total;
}

// Walks a PNG's chunks and unpacks its pixel data into exactly the room its header asks for.
std::optional<std::string> pngProblem(std::string_view bytes, const PictureLimits& limits) {
  const unsigned char* data = bytesOf(bytes);
  std::size_t at = sizeof kPngSignature;
  // The header chunk must come first and whole: 4 bytes of length, 4 of type, 13 of data and 4 of
  // checksum. Here `at` stays on this chunk, so the loop below steps over it like any other.
  if (bytes.size() < at + 8 + 13 + 4 || std::memcmp(data + at + 4, "IHDR", 4) != 0 || big32(data + at) != 13)
    return std::string("it is cut short or damaged: its header is missing");
  const unsigned char* header = data + at + 8;
  const std::uint32_t width = big32(header), height = big32(header + 4);
  // Comes before any room is set aside, so a huge declared size costs no memory. It also rules out
  // empty sides, so a raw size of 0 below can only mean a bad bit depth, colour type or interlace
  // method.
  if (auto problem = sizeProblem(width, height, limits)) return problem;
  const std::uint64_t raw = pngRawBytes(width, height, header[8], header[9], header[12]);
  if (raw == 0 || header[10] != 0 || header[11] != 0)
    return fmt::format("it is damaged: its header gives bit depth {} with colour type {}", header[8], header[9]);

  std::string packed;  // the IDAT chunks' data, one stream
  bool ended = false;
  while (!ended) {
    // Twelve bytes are the least a chunk takes: length, type and checksum. The subtraction cannot
    // wrap, because each step forward was first checked against the bytes left, and the loop must
    // end because each turn moves on by at least twelve.
    if (bytes.size() - at < 12) return std::string("it is cut short: it ends inside its data");
    const std::uint32_t length = big32(data + at);
    if (length > bytes.size() - at - 12) return std::string("it is cut short: it ends inside its data");
    const unsigned char* type = data + at + 4;
    if (std::memcmp(type, "IDAT", 4) == 0) packed.append(reinterpret_cast<const char*>(type + 4), length);
    ended = std::memcmp(type, "IEND", 4) == 0;
    at += 12 + length;
  }
  if (packed.empty()) return std::string("it is damaged: it holds no pixel data");
  if (packed.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    return std::string("its pixel data is too large");
  // One byte of room more than the picture needs: a stream that fills it unpacks to more than the
  // declared picture holds, which no encoder writes and a crafted file does to exhaust memory.
  std::vector<char> room(static_cast<std::size_t>(raw) + 1);
  const int unpacked = stbi_zlib_decode_buffer(room.data(), static_cast<int>(room.size()), packed.data(),
                                               static_cast<int>(packed.size()));
  if (unpacked < 0) {
    const char* reason = stbi_failure_reason();
    // The library tells this case apart only by its text, so if that wording changes, such files
    // fall through to the general message below.
    if (reason && std::string_view(reason) == "output buffer limit")
      return fmt::format("its pixel data unpacks to more than a {} x {} picture holds", width, height);
    return fmt::format("it is damaged: its pixel data cannot be unpacked ({})", reason ? reason : "no reason given");
  }
  // A 100 x 100 picture of 8-bit RGBA needs 100 * (400 + 1) = 40100 bytes; anything less means
  // rows are missing.
  if (static_cast<std::uint64_t>(unpacked) < raw) return std::string("it is cut short: its pixel data ends early");
  return std::nullopt;
}

// A JPEG's segments up to its scan, and the orientation tag of its Exif block when it has one.
struct JpegWalk {
  std::optional<std::string> problem;
  // From 1 to 8, where 1 shows the pixels just as they are stored. It also stands for a tag that
  // is absent or unreadable.
  int orientation = 1;
};

// Expects the bytes right after the "Exif" mark, since offsets inside count from there. Whatever
// is malformed gives 1 rather than an error, so a damaged tag never costs the user the picture.
int exifOrientation(const unsigned char* tiff, std::size_t size) {
  if (size < 8) return 1;
  const bool little = tiff[0] == 'I' && tiff[1] == 'I';
  if (!little && !(tiff[0] == 'M' && tiff[1] == 'M')) return 1;
  const auto u16 = [&](std::size_t at) {
    return little ? static_cast<unsigned>(tiff[at] | tiff[at + 1] << 8) : static_cast<unsigned>(tiff[at] << 8 | tiff[at + 1]);
  };
  const auto u32 = [&](std::size_t at) {
    return little ? static_cast<std::uint32_t>(tiff[at]) | static_cast<std::uint32_t>(tiff[at + 1]) << 8 |
                        static_cast<std::uint32_t>(tiff[at + 2]) << 16 | static_cast<std::uint32_t>(tiff[at + 3]) << 24
                  : big32(tiff + at);
  };
  const std::uint32_t ifd = u32(4);
  // Leaves room for the two-byte entry count. The size is at least 8 here, so the subtraction
  // cannot wrap.
  if (ifd > size - 2) return 1;
  const unsigned entries = u16(ifd);
  for (unsigned i = 0; i < entries; ++i) {
    // Entries take 12 bytes each after the count: with the directory at 8, they start at 10, 22,
    // 34. The entry count comes from the file, so each entry is checked against the size before it
    // is read.
    const std::size_t entry = ifd + 2 + 12 * static_cast<std::size_t>(i);
    if (entry + 12 > size) return 1;
    if (u16(entry) == 0x0112) {
      const unsigned value = u16(entry + 8);
      return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
    }
  }
  return 1;
}

// Hops from segment to segment by their declared lengths, without decoding anything. The caller
// must have matched the JPEG signature, as the walk starts right after its first two bytes.
JpegWalk walkJpeg(std::string_view bytes) {
  JpegWalk walk;
  const unsigned char* data = bytesOf(bytes);
  std::size_t at = 2;
  for (;;) {
    // A marker may be preceded by any number of fill bytes.
    while (at + 1 < bytes.size() && data[at] == 0xFF && data[at + 1] == 0xFF) ++at;
    if (at + 2 > bytes.size() || data[at] != 0xFF) {
      walk.problem = "it is cut short or damaged: it ends before its picture data";
      return walk;
    }
    const unsigned char marker = data[at + 1];
    if (marker == 0xD9) {
      walk.problem = "it is damaged: it ends before its picture data";
      return walk;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // markers without a length
      at += 2;
      continue;
    }
    if (at + 4 > bytes.size()) {
      walk.problem = "it is cut short: it ends inside its header";
      return walk;
    }
    // The length counts its own two bytes but not the marker's two, hence the minimum of 2. A
    // segment at 2 with length 16 is followed by the next at 2 + 2 + 16 = 20.
    const std::size_t length = static_cast<std::size_t>(data[at + 2]) << 8 | data[at + 3];
    if (length < 2 || at + 2 + length > bytes.size()) {
      walk.problem = "it is cut short: it ends inside its header";
      return walk;
    }
    const unsigned char* segment = data + at + 4;
    // Eight is the length field plus the six-byte mark; what remains, length - 8, is the Exif data
    // itself.
    if (marker == 0xE1 && length >= 8 && std::memcmp(segment, "Exif\0\0", 6) == 0)
      walk.orientation = exifOrientation(segment + 6, length - 8);
    at += 2 + length;
    // Leaving only after `at` has passed the scan's header lets the search below start in the
    // coded data. The end marker of a thumbnail embedded in an earlier segment is thus never taken
    // for the picture's own.
    if (marker == 0xDA) break;  // the scan: entropy-coded data follows
  }
  // In the coded data a 0xFF is always followed by 0x00 or a restart marker, so the end marker can
  // only be the real one. A file cut short has none, and the decoder would fill the rest with grey.
  if (bytes.substr(at).find("\xFF\xD9") == std::string_view::npos)
    walk.problem = "it is cut short: its picture data ends before the picture does";
  return walk;
}

bool turnsAQuarter(int orientation) { return orientation >= 5 && orientation <= 8; }

// Where the shown pixel (x, y) is stored, for a picture stored width x height.
inline std::pair<int, int> storedAt(int orientation, int x, int y, int width, int height) {
  switch (orientation) {
    case 2: return {width - 1 - x, y};
    case 3: return {width - 1 - x, height - 1 - y};
    case 4: return {x, height - 1 - y};
    case 5: return {y, x};
    // For a picture stored 4 x 3 and shown 3 x 4, the shown top left (0, 0) is stored at (0, 2),
    // the bottom left, and the shown (2, 3) at (3, 0).
    case 6: return {y, height - 1 - x};
    case 7: return {width - 1 - y, height - 1 - x};
    case 8: return {width - 1 - y, x};
    default: return {x, y};
  }
}

// stb_image_write may hand over its output in several pieces; the context is the string that
// gathers them in order.
void appendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

}  // namespace

// Stored 4000 x 3000 with orientation 6, a picture is shown 3000 x 4000.
int DecodedPicture::shownWidth() const { return turnsAQuarter(orientation) ? image.height : image.width; }
int DecodedPicture::shownHeight() const { return turnsAQuarter(orientation) ? image.width : image.height; }

// Needs just the first 24 bytes of a file: signature, chunk length, chunk type and the two sides.
// The size is returned as declared, with no limits applied, so it may be zero or enormous.
std::optional<std::pair<long long, long long>> declaredPngSize(std::string_view header) {
  if (!isPng(header) || header.size() < 24 || std::memcmp(header.data() + 12, "IHDR", 4) != 0) return std::nullopt;
  return std::pair<long long, long long>{big32(bytesOf(header) + 16), big32(bytesOf(header) + 20)};
}

PictureRead decodePicture(std::string_view bytes, const PictureLimits& limits) {
  PictureRead read;
  if (bytes.size() > limits.maxBytes) {
    read.problem = fmt::format("it is {} bytes; pictures may be at most {} MiB", bytes.size(), limits.maxBytes >> 20);
    return read;
  }
  // stb_image takes lengths as int, so this keeps the casts below exact even when the limits allow
  // more bytes.
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    read.problem = "it is too large";
    return read;
  }
  int orientation = 1;
  if (isPng(bytes)) {
    if (auto problem = pngProblem(bytes, limits)) {
      read.problem = *problem;
      return read;
    }
  } else if (isJpeg(bytes)) {
    // Its structure first: a header cut short is told as such, not as an unknown kind of file.
    const JpegWalk walk = walkJpeg(bytes);
    if (walk.problem) {
      read.problem = *walk.problem;
      return read;
    }
    int width = 0, height = 0, channels = 0;
    // Reads the size from the header alone, so the limits are applied before the pixels take any
    // memory. For a PNG, pngProblem has done the same.
    if (!stbi_info_from_memory(bytesOf(bytes), static_cast<int>(bytes.size()), &width, &height, &channels)) {
      read.problem = std::string("it is damaged: its header cannot be read (") +
                     (stbi_failure_reason() ? stbi_failure_reason() : "no reason given") + ")";
      return read;
    }
    if (auto problem = sizeProblem(width, height, limits)) {
      read.problem = *problem;
      return read;
    }
    orientation = walk.orientation;
  } else {
    read.problem = "it is not a PNG or JPEG picture";
    return read;
  }

  int width = 0, height = 0, channels = 0;
  // Asks for four channels whatever the file holds, so the copy below can count on 4 bytes a
  // pixel. The owner frees stb_image's buffer on every way out, also if the copy throws.
  const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(bytesOf(bytes), static_cast<int>(bytes.size()), &width, &height, &channels, 4),
      &stbi_image_free);
  if (!pixels) {
    read.problem = std::string("it is damaged: ") + (stbi_failure_reason() ? stbi_failure_reason() : "no reason given");
    return read;
  }
  DecodedPicture picture;
  picture.orientation = orientation;
  picture.image.width = width;
  picture.image.height = height;
  picture.image.rgba.assign(pixels.get(), pixels.get() + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  read.picture = std::move(picture);
  return read;
}

// A file that cannot be read and one that cannot be decoded both come back as a problem text, so
// callers have one place to look.
PictureRead readPicture(const std::filesystem::path& path, const PictureLimits& limits) {
  const ReadResult file = AppData::readFile(path, limits.maxBytes);
  if (!file.ok) {
    PictureRead read;
    read.problem = file.error;
    return read;
  }
  return decodePicture(file.text, limits);
}

Bitmap cropToFill(const DecodedPicture& picture, int width, int height) {
  Bitmap out;
  const Bitmap& src = picture.image;
  // Returns an empty bitmap for sizes that make no picture. The check of the pixel count matters
  // too: the sampling below indexes the source without checking again.
  if (width <= 0 || height <= 0 || src.width <= 0 || src.height <= 0 ||
      src.rgba.size() != static_cast<std::size_t>(src.width) * static_cast<std::size_t>(src.height) * 4)
    return out;
  out.width = width;
  out.height = height;
  out.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  const int shownW = picture.shownWidth(), shownH = picture.shownHeight();
  // The largest centred rectangle of the output's shape, in shown pixels.
  const double scale = std::max(static_cast<double>(width) / shownW, static_cast<double>(height) / shownH);
  // Shown 400 x 300 for an output of 100 x 100: the scale is max(0.25, 0.333) = 0.333, the crop
  // 300 x 300, left 50, top 0, and each output pixel covers 3 shown ones.
  const double cropW = width / scale, cropH = height / scale;
  const double left = (shownW - cropW) * 0.5, top = (shownH - cropH) * 0.5;
  const double step = 1.0 / scale;  // shown pixels per output pixel

  // Laid over white: c * a + 1 * (1 - a), in 0..255.
  const auto shown = [&](int x, int y, std::array<double, 3>& sum, double weight) {
    // Samples may fall just outside the picture and then repeat its edge. Clamping is done in
    // shown pixels, before the turn, so the stored place is always inside the bitmap.
    const auto [sx, sy] = storedAt(picture.orientation, std::clamp(x, 0, shownW - 1), std::clamp(y, 0, shownH - 1),
                                   src.width, src.height);
    const std::uint8_t* p = &src.rgba[(static_cast<std::size_t>(sy) * static_cast<std::size_t>(src.width) +
                                       static_cast<std::size_t>(sx)) * 4];
    const double a = p[3] / 255.0;
    for (int k = 0; k < 3; ++k) sum[static_cast<std::size_t>(k)] += weight * (p[k] * a + 255.0 * (1.0 - a));
  };
  for (int oy = 0; oy < height; ++oy) {
    for (int ox = 0; ox < width; ++ox) {
      std::array<double, 3> sum{0.0, 0.0, 0.0};
      double total = 0.0;
      if (step > 1.0) {
        // Shrinking: the mean over the output pixel's footprint, edge pixels by the share they cover.
        const double x0 = left + ox * step, x1 = x0 + step, y0 = top + oy * step, y1 = y0 + step;
        for (int y = static_cast<int>(std::floor(y0)); y < static_cast<int>(std::ceil(y1)); ++y) {
          // The overlap of this row with the footprint. With a step of 2.5 from 0, output pixel 1
          // spans 2.5 to 5: shown pixel 2 counts half, 3 and 4 count fully.
          const double wy = std::min(y1, y + 1.0) - std::max(y0, static_cast<double>(y));
          for (int x = static_cast<int>(std::floor(x0)); x < static_cast<int>(std::ceil(x1)); ++x) {
            const double w = wy * (std::min(x1, x + 1.0) - std::max(x0, static_cast<double>(x)));
            if (w <= 0.0) continue;
            shown(x, y, sum, w);
            total += w;
          }
        }
      } else {
        // Growing: between the four shown pixels around the output pixel's centre.
        const double cx = left + (ox + 0.5) * step - 0.5, cy = top + (oy + 0.5) * step - 0.5;
        // Rounds down, not towards zero. Growing 2 pixels to 4, the first centre lies at -0.25:
        // the floor is -1 with a share of 0.75 for pixel 0, while truncation would give a negative
        // weight.
        const int x = static_cast<int>(std::floor(cx)), y = static_cast<int>(std::floor(cy));
        const double fx = cx - x, fy = cy - y;
        shown(x, y, sum, (1 - fx) * (1 - fy));
        shown(x + 1, y, sum, fx * (1 - fy));
        shown(x, y + 1, sum, (1 - fx) * fy);
        shown(x + 1, y + 1, sum, fx * fy);
        // The four shares always add up to 1. At a step of exactly 1 with a whole offset, the
        // first takes everything and the pixel is copied unblended.
        total = 1.0;
      }
      std::uint8_t* o = &out.rgba[(static_cast<std::size_t>(oy) * static_cast<std::size_t>(width) + static_cast<std::size_t>(ox)) * 4];
      for (int k = 0; k < 3; ++k)
        o[k] = static_cast<std::uint8_t>(std::clamp(std::lround(sum[static_cast<std::size_t>(k)] / total), 0L, 255L));
      // Transparency has already been laid over white, so the result is opaque throughout.
      o[3] = 255;
    }
  }
  return out;
}

// A plain mean of the stored channel values; alpha is ignored, so clear pixels weigh as much as
// solid ones. An image without pixels gives opaque black instead of dividing by zero.
Color meanColour(const Bitmap& image) {
  double sum[3] = {0.0, 0.0, 0.0};
  const std::size_t pixels = image.rgba.size() / 4;
  if (pixels == 0) return Color{0.0f, 0.0f, 0.0f, 1.0f};
  for (std::size_t i = 0; i < pixels; ++i)
    for (int k = 0; k < 3; ++k) sum[k] += image.rgba[i * 4 + static_cast<std::size_t>(k)];
  const auto channel = [&](int k) { return static_cast<float>(sum[k] / static_cast<double>(pixels) / 255.0); };
  return Color{channel(0), channel(1), channel(2), 1.0f};
}

// Returns an empty string on failure, dropping whatever was already written. The pixels must be 4
// bytes each and fill width x height, which is not checked here; JPEG keeps no alpha, so the
// fourth byte is lost.
std::string encodeJpeg(const Bitmap& image, int quality) {
  std::string out;
  if (image.width <= 0 || image.height <= 0) return out;
  if (!stbi_write_jpg_to_func(&appendBytes, &out, image.width, image.height, 4, image.rgba.data(),
                              std::clamp(quality, 1, 100)))
    out.clear();
  return out;
}

std::string encodePng(const Bitmap& image) {
  std::string out;
  if (image.width <= 0 || image.height <= 0) return out;
  // The last argument is the distance between rows in bytes: they are packed without gaps. Alpha
  // is kept here, and a failed write leaves an empty string, as for JPEG.
  if (!stbi_write_png_to_func(&appendBytes, &out, image.width, image.height, 4, image.rgba.data(), image.width * 4))
    out.clear();
  return out;
}

}  // namespace engine
