#pragma once
// The game scene's assets, read from the data folder once per scene build and shared by every
// template and component that uses them: the level pictures and their filler tiles, the tutorial
// hand, the sounds of the board and of a touch, and the shared materials the board's renderers start from.

#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"

namespace engine {
class AppData;
}

namespace scenes {

struct GameAssets {
  // Pictures/Level_NN.jpg and Pictures/Filler_NN.jpg, indexed by a level record's Type. A picture
  // that cannot be read leaves a null entry (logged), so the indices of the others stay right.
  std::vector<std::shared_ptr<engine::Sprite>> pictures;
  std::vector<std::shared_ptr<engine::Sprite>> fillers;
  std::shared_ptr<engine::Sprite> handUp;
  std::shared_ptr<engine::Sprite> handDown;
  std::optional<engine::AudioClip> pop1;
  std::optional<engine::AudioClip> pop2;
  // The answers to a touch: a stack picked up, landed, refused; a button pressed.
  std::optional<engine::AudioClip> pickUp;
  std::optional<engine::AudioClip> land;
  std::optional<engine::AudioClip> refuse;
  std::optional<engine::AudioClip> click;

  // Shared starting materials; every renderer that is changed takes its own instance of them.
  std::shared_ptr<engine::Material> lit;      // pieces and cubes: the picture shader
  std::shared_ptr<engine::Material> ghost;    // empty board cells: the picture, faded
  std::shared_ptr<engine::Material> spawn;    // the spawn slots' recess
  std::shared_ptr<engine::Material> neon;     // the glowing plane of a finished stack
  std::shared_ptr<engine::Material> glow;      // the bright edge of a cell's highlight
  std::shared_ptr<engine::Material> glowFill;  // the soft tint inside it
  std::shared_ptr<engine::Material> glowOutline;  // the dark frame around a cell's glow
  std::shared_ptr<engine::Material> sprite;   // the tutorial hand

  // Reads everything from the data folder; what is missing is logged and left empty.
  static GameAssets load(const engine::AppData& appData);
};

// How many level pictures the data folder is read for.
constexpr int kPictureCount = 20;

}  // namespace scenes
