#pragma once
// The level pictures and the filler-cube tiles, painted from code so they can be regenerated.

#include <cstdint>
#include <string>

#include "tools/datagen/canvas.h"

namespace datagen {

enum class Theme { Landscape, Seaside, Flowers, Balloons, NightCity, Underwater, Mandala, Space };

struct Palette {
  Rgb a, b, c, d, e;  // from the background's first colour to the accents
};

struct PictureSpec {
  Theme theme;
  Palette palette;
  std::uint32_t seed;
};

const char* themeName(Theme theme);
Canvas paintPicture(const PictureSpec& spec, int width, int height);
// A 128 x 128 tile that repeats without seams, in the picture's palette.
Canvas paintFillerTile(const PictureSpec& spec);

}  // namespace datagen
