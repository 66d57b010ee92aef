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

// The loading screen's picture (360 x 360, shown at two thirds of that): the first level's picture
// as a board of 3 x 3 cells, seven of them completed stacks of rings, two still empty and pale.
Canvas paintSplash();

}  // namespace datagen
