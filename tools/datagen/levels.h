#pragma once
// The level layouts and camera placements: which stacks a level deals, which cells start filled,
// and where the camera stands for each board size.

#include <string>
#include <vector>

#include "game/model/LevelLayout.h"
#include "tools/datagen/pictures.h"

namespace datagen {

constexpr int kPixelsPerCell = 128;
constexpr int kLevelCount = 20;

struct LevelPlan {
  int index;
  int interiorColumns;
  int interiorRows;
  int drops;  // stacks the player places
  PictureSpec picture;

  int columns() const { return interiorColumns + 2; }
  int rows() const { return interiorRows + 2; }
};

std::vector<LevelPlan> levelPlans();
// The plan's layout over its picture, dealt by the game's own rules (game/model/LevelLayout.h) to
// cells chosen to look apart (distinct.h).
tq::vorn::game::LevelLayout layLevel(const LevelPlan& plan, const Canvas& picture);
// The level file's text: one inner list per line.
std::string levelJson(const LevelPlan& plan, const tq::vorn::game::LevelLayout& layout);
// The camera file's text, one entry per board size of the plans.
std::string cameraJson(const std::vector<LevelPlan>& plans);

}  // namespace datagen
