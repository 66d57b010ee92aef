#pragma once
// Pictures from outside the game (a player's photo): read and decoded only once everything the file
// declares has been checked against limits, because the decoder trusts what it is given. A PNG or
// JPEG only; its size from its header, within a smallest and a largest side; its structure walked
// (a file cut short is named as such); a PNG's compressed pixels unpacked into no more room than its
// declared size needs (a file whose data unpacks to gigabytes is refused, not decoded); a JPEG's
// orientation tag read, so a phone's portrait photo stands up. Then a copy cropped to a shape and
// scaled, and the picture written back as JPEG or PNG bytes.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/render/texture.h"

namespace engine {

struct PictureLimits {
  std::uintmax_t maxBytes = std::uintmax_t{32} << 20;  // a phone's largest photos are under half this
  int maxSide = Texture::kMaxSide;
  int minSide = 64;  // below this a picture has too little to cut into cells
};

// RGBA8 pixels, rows from the top.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// A decoded picture as its file stores it, and how it is meant to be shown: the orientation tag of
// its camera (1 as stored; 2 to 8 mirrored and turned by quarter turns, as the tag defines them).
struct DecodedPicture {
  Bitmap image;
  int orientation = 1;

  // The size as shown: the stored one, its sides swapped for the tags that turn it a quarter.
  int shownWidth() const;
  int shownHeight() const;
};

struct PictureRead {
  std::optional<DecodedPicture> picture;
  std::string problem;  // when there is none: "it is not a PNG or JPEG picture", "it is cut short", ...
};

// Decodes the bytes of a PNG or JPEG within the limits (maxBytes counts the bytes given).
PictureRead decodePicture(std::string_view bytes, const PictureLimits& limits = {});
// Reads the file (a regular file of at most limits.maxBytes, refused unread otherwise) and decodes it.
PictureRead readPicture(const std::filesystem::path& path, const PictureLimits& limits = {});

// The picture as shown, cut to the shape of width x height around its centre (the whole of its
// shorter fit kept) and scaled to that size: averaged over each output pixel's area where it
// shrinks, interpolated where it grows. Transparent parts are laid over white.
Bitmap cropToFill(const DecodedPicture& picture, int width, int height);
// The mean colour of an image, alpha ignored.
Color meanColour(const Bitmap& image);

// The image as JPEG bytes at that quality (1 to 100), or as PNG bytes; empty when it cannot be encoded.
std::string encodeJpeg(const Bitmap& image, int quality = 92);
std::string encodePng(const Bitmap& image);

// The size a PNG's header declares, read without decoding; nothing when the bytes do not begin
// like a PNG.
std::optional<std::pair<long long, long long>> declaredPngSize(std::string_view header);

}  // namespace engine
