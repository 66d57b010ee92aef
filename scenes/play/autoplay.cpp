#include "scenes/play/autoplay.h"

#include <string>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "scenes/play/player_bot.h"

namespace scenes {
namespace {

// The bot's finger: apart from the mouse (finger 0) and the first touches, so a person watching a
// windowed demo can still press the buttons without confusing it.
constexpr int kBotFinger = 9;
// A level that runs this long without a win is given up: the bot is stuck or the level cannot be won.
constexpr long long kFramesPerLevelLimit = 60LL * 60 * 10;

// After the last win the player still presses the next-level button, so the progress it made is
// stored and the next level starts, as it would for a person.
bool finished(const PlayerBot& bot, int levels) {
  return bot.levelsWon() >= levels && static_cast<int>(bot.reports().size()) > levels;
}

}  // namespace

AutoplayResult runAutoplay(engine::Engine& engine, int levels, long long maxFrames, std::FILE* out) {
  PlayerBotSettings settings;
  settings.finger = kBotFinger;
  PlayerBot bot(engine, settings);
  AutoplayResult result;
  std::size_t reported = 0;
  long long levelStartFrame = 0;
  while (!finished(bot, levels) && !engine.quitRequested()) {
    if (maxFrames > 0 && result.frames >= maxFrames) break;
    if (result.frames - levelStartFrame > kFramesPerLevelLimit) {
      engine::log::error("autoplay: level " + std::to_string(bot.reports().empty() ? -1 : bot.reports().back().level) +
                         " was not won within " + std::to_string(kFramesPerLevelLimit) + " frames" +
                         (bot.problem().empty() ? std::string() : " (" + bot.problem() + ")"));
      break;
    }
    bot.tick();
    engine.runFrame();
    ++result.frames;
    const auto& reports = bot.reports();
    for (; reported < reports.size() && reports[reported].won; ++reported) {
      const LevelReport& r = reports[reported];
      if (out) std::fprintf(out, "level %d won: %d drops, %lld frames\n", r.level, r.drops, r.frames);
      result.won.push_back(r);
      levelStartFrame = result.frames;
    }
    if (out) std::fflush(out);
  }
  result.levelsWon = bot.levelsWon() < levels ? bot.levelsWon() : levels;
  if (out) std::fprintf(out, "autoplay: %d of %d levels won\n", result.levelsWon, levels);
  return result;
}

}  // namespace scenes
