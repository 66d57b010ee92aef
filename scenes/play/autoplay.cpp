#include "scenes/play/autoplay.h"

#include <string>

#include <fmt/format.h>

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

PlayerBotSettings botSettings() {
  PlayerBotSettings settings;
  settings.finger = kBotFinger;
  return settings;
}

// After the last win the player still presses the next-level button, so the progress it made is
// stored and the next level starts, as it would for a person.
bool finished(const PlayerBot& bot, int levels) {
  return bot.levelsWon() >= levels && static_cast<int>(bot.reports().size()) > levels;
}

}  // namespace

Autoplay::Autoplay(engine::Engine& engine, int levels, long long maxFrames, std::FILE* out)
    : engine_(engine), levels_(levels), maxFrames_(maxFrames), out_(out), bot_(engine, botSettings()) {}

bool Autoplay::step() {
  if (done_) return false;
  if (finished(bot_, levels_) || engine_.quitRequested() || (maxFrames_ > 0 && result_.frames >= maxFrames_)) {
    finish();
    return false;
  }
  if (result_.frames - levelStartFrame_ > kFramesPerLevelLimit) {
    engine::log::error(fmt::format("autoplay: level {} was not won within {} frames{}",
                                   bot_.reports().empty() ? -1 : bot_.reports().back().level, kFramesPerLevelLimit,
                                   bot_.problem().empty() ? std::string() : fmt::format(" ({})", bot_.problem())));
    finish();
    return false;
  }
  bot_.tick();
  engine_.runFrame();
  ++result_.frames;
  const auto& reports = bot_.reports();
  for (; reported_ < reports.size() && reports[reported_].won; ++reported_) {
    const LevelReport& r = reports[reported_];
    if (out_ && r.picture.empty()) std::fprintf(out_, "level %d won: %d drops, %lld frames\n", r.level, r.drops, r.frames);
    if (out_ && !r.picture.empty()) std::fprintf(out_, "%s won: %d drops, %lld frames\n", r.picture.c_str(), r.drops, r.frames);
    result_.won.push_back(r);
    levelStartFrame_ = result_.frames;
  }
  if (out_) std::fflush(out_);
  return true;
}

void Autoplay::finish() {
  done_ = true;
  result_.levelsWon = bot_.levelsWon() < levels_ ? bot_.levelsWon() : levels_;
  if (out_) {
    std::fprintf(out_, "autoplay: %d of %d levels won\n", result_.levelsWon, levels_);
    std::fflush(out_);
  }
}

AutoplayResult runAutoplay(engine::Engine& engine, int levels, long long maxFrames, std::FILE* out) {
  Autoplay autoplay(engine, levels, maxFrames, out);
  while (autoplay.step()) {
  }
  return autoplay.result();
}

}  // namespace scenes
