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

// Plays `levels` levels from the stored level on, one engine frame a step, until they are won, the
// window closes, `maxFrames` frames have run (when above 0), or the player is stuck. A line per won
// level ("level L won: D drops, F frames") and a closing line ("autoplay: W of N levels won") go to
// `out` when it is given. A frame loop that the platform drives (the browser's) calls step() once
// a frame; runAutoplay below runs the steps itself.
class Autoplay {
 public:
  Autoplay(engine::Engine& engine, int levels, long long maxFrames, std::FILE* out);

  // Runs one frame with the player's fingers; false, once the run is over, and then it runs none.
  bool step();
  bool done() const { return done_; }
  const AutoplayResult& result() const { return result_; }

 private:
  void finish();

  engine::Engine& engine_;
  int levels_;
  long long maxFrames_;
  std::FILE* out_;
  PlayerBot bot_;
  AutoplayResult result_;
  std::size_t reported_ = 0;
  long long levelStartFrame_ = 0;
  bool done_ = false;
};

// Runs an Autoplay to its end.
AutoplayResult runAutoplay(engine::Engine& engine, int levels, long long maxFrames, std::FILE* out);

}  // namespace scenes
