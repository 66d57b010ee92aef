#pragma once
// The app icons of the browser build's page and manifest: a stack of picture rings, seen from above,
// on the game's blue.

#include <vector>

#include "tools/datagen/sprites.h"

namespace datagen {

// icon-180 (home screens of iPhones), icon-192 and icon-512 on rounded corners, and
// icon-maskable-512, whose blue reaches every edge and whose stack keeps to the middle four fifths
// that every launcher's mask leaves.
std::vector<NamedSprite> paintIcons();

}  // namespace datagen
