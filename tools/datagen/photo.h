#pragma once
// A photograph-like picture for trying a player's own picture as a level (the README's screenshot
// and the browser test pick it): a mountain lake at sunset with the grain of a camera, painted from
// code, so it carries no one else's licence.

#include "tools/datagen/canvas.h"

namespace datagen {

Canvas paintPhoto(int width, int height);

}  // namespace datagen
