#pragma once
// The interface art: button faces, icons, the tutorial hand, the win screen's star and light, panels.

#include <string>
#include <vector>

#include "tools/datagen/canvas.h"

namespace datagen {

struct NamedSprite {
  std::string name;  // file name without extension
  Canvas canvas;
};

std::vector<NamedSprite> paintSprites();

}  // namespace datagen
