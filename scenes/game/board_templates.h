#pragma once
// The object templates the board manager builds a level from: the piece with its nine segment models,
// the board and spawn slots with their neon plane and particle effects, and the border and filler
// cubes, and the backdrop that carries the filler on to the window's edges. Each template shares the assets' meshes and materials; every copy's renderers take their own
// material instance when the board sets the picture on them.

#include "engine/scene/object_template.h"

namespace scenes {

struct GameAssets;

struct BoardTemplates {
  engine::ObjectTemplate piece;
  engine::ObjectTemplate boardSlot;
  engine::ObjectTemplate spawnSlot;
  engine::ObjectTemplate borderCube;
  engine::ObjectTemplate fillerCube;
  // Not a level's: the ground beyond the filler margin, made once with the scene.
  engine::ObjectTemplate backdrop;
};

// The collider of a piece covers its cell up to this height, above the slot's own collider, so the
// finger's ray meets the piece before the slot under it.
constexpr float kPieceColliderHeight = 0.5f;
// Depth of the slots' colliders under the board's surface (y = 0).
constexpr float kSlotColliderDepth = 0.1f;

BoardTemplates makeBoardTemplates(const GameAssets& assets);

}  // namespace scenes
