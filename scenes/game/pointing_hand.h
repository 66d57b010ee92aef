#pragma once
// The pointing hand of the tutorial and the idle hint: the hand sprite on a child of a carrier
// object, placed so that at its shown scale its fingertip points at the centre of the cell whose
// corner is the carrier's position, and drawn towards the camera so a lifted stack never hides it.

#include "engine/scene/ref.h"

namespace engine {
class SceneObject;
class SpriteRenderer;
}  // namespace engine

namespace scenes {

struct GameAssets;

// The hand's scale while it shows (the sprite is placed for it).
constexpr float kHandShownScale = 0.55f;

// A new, inactive hand object under the carrier, showing the hand-up sprite.
engine::SpriteRenderer& buildPointingHand(engine::SceneObject& carrier, const GameAssets& assets, const char* name);

}  // namespace scenes
