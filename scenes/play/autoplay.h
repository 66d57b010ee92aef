#pragma once
// Autoplay: a scripted player plays levels through the same finger path as a person.

#include <cstdio>
#include <vector>

#include "scenes/play/player_bot.h"

namespace engine {
class Engine;
}

namespace scenes {

struct AutoplayResult {
  int levelsWon = 0;
  long long frames = 0;
  std::vector<LevelReport> won;  // the won levels as the player played them, in order
};

// Plays `levels` levels from the stored level on, one engine frame at a time, until they are won, the
// window closes, `maxFrames` frames have run (when above 0), or the player is stuck. A line per won
// level and a closing line go to `out` when it is given.
AutoplayResult runAutoplay(engine::Engine& engine, int levels, long long maxFrames, std::FILE* out);

}  // namespace scenes
