// Fuzzes the reader of a player's picture: the bytes are a picture file as a player gives it. It
// must never crash or overrun, and a picture that comes back holds its pixels, within the limits,
// and can be cut to a board's shape.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/render/picture_file.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const engine::PictureLimits limits;
  const engine::PictureRead read = engine::decodePicture(std::string_view(reinterpret_cast<const char*>(data), size), limits);
  if (!read.picture) {
    if (read.problem.empty()) fuzz::fail("a picture was refused without a reason");
    return 0;
  }
  const engine::Bitmap& image = read.picture->image;
  if (image.width < limits.minSide || image.height < limits.minSide || image.width > limits.maxSide ||
      image.height > limits.maxSide)
    fuzz::fail("a picture outside the size limits was decoded");
  if (image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
    fuzz::fail("a picture's pixels do not fill its size");
  if (read.picture->orientation < 1 || read.picture->orientation > 8) fuzz::fail("an orientation no camera writes");
  const engine::Bitmap cut = engine::cropToFill(*read.picture, 40, 48);
  if (cut.width != 40 || cut.height != 48 || cut.rgba.size() != 40u * 48u * 4u) fuzz::fail("the cut has another size");
  return 0;
}
