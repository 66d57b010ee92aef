#pragma once
// Headless sound and haptics: nothing is heard or felt, every call is recorded for tests to read.

#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/haptics/haptics_device.h"

namespace engine {

class RecordingAudioDevice final : public AudioDevice {
 public:
  struct Play {
    std::string clip;
    float volume;
    bool loop;
  };
  void playOnce(const AudioClip& clip, float volume) override { plays_.push_back({clip.name, volume, false}); }
  int startLoop(const AudioClip& clip, float volume) override {
    plays_.push_back({clip.name, volume, true});
    loops_.push_back(clip.name);
    return static_cast<int>(loops_.size());
  }
  void stopLoop(int voice) override {
    if (voice >= 1 && voice <= static_cast<int>(loops_.size())) loops_[static_cast<std::size_t>(voice - 1)].clear();
  }
  const std::vector<Play>& plays() const { return plays_; }
  // Names of the loops playing now.
  std::vector<std::string> playingLoops() const {
    std::vector<std::string> out;
    for (const auto& l : loops_)
      if (!l.empty()) out.push_back(l);
    return out;
  }
  void clear() { plays_.clear(); }

 private:
  std::vector<Play> plays_;
  std::vector<std::string> loops_;
};

class RecordingHapticsDevice final : public HapticsDevice {
 public:
  void play(HapticPreset preset) override { played_.push_back(preset); }
  const std::vector<HapticPreset>& played() const { return played_; }
  void clear() { played_.clear(); }

 private:
  std::vector<HapticPreset> played_;
};

}  // namespace engine
