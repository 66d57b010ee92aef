#pragma once
// Headless sound and haptics: nothing is heard or felt, every call is recorded for tests to read.

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/haptics/haptics_device.h"

namespace engine {

class RecordingAudioDevice final : public AudioDevice {
 public:
  struct Play {
    std::string clip;
    std::filesystem::path path;
    float volume;
    bool loop;
    int voice;  // the loop's voice id; 0 for a one-shot
  };

  void playOnce(const AudioClip& clip, float volume) override {
    plays_.push_back({clip.name, clip.path, volume, false, 0});
  }
  int startLoop(const AudioClip& clip, float volume) override {
    const int voice = nextVoice_++;
    plays_.push_back({clip.name, clip.path, volume, true, voice});
    playing_.push_back({voice, clip.name});
    return voice;
  }
  void stopLoop(int voice) override {
    const auto it = std::find_if(playing_.begin(), playing_.end(), [voice](const Voice& v) { return v.id == voice; });
    if (it == playing_.end()) return;
    playing_.erase(it);
    ++stops_;
  }

  // Every play, one-shots and loop starts, in order.
  const std::vector<Play>& plays() const { return plays_; }
  std::vector<Play> oneShots() const {
    std::vector<Play> out;
    std::copy_if(plays_.begin(), plays_.end(), std::back_inserter(out), [](const Play& p) { return !p.loop; });
    return out;
  }
  // Names of the loops playing now, oldest first.
  std::vector<std::string> playingLoops() const {
    std::vector<std::string> out;
    for (const Voice& v : playing_) out.push_back(v.clip);
    return out;
  }
  // Loops stopped so far.
  int stopCount() const { return stops_; }
  // Forgets the record of plays; loops that are playing go on playing.
  void clear() {
    plays_.clear();
    stops_ = 0;
  }

 private:
  struct Voice {
    int id;
    std::string clip;
  };
  std::vector<Play> plays_;
  std::vector<Voice> playing_;
  int nextVoice_ = 1;
  int stops_ = 0;
};

class RecordingHapticsDevice final : public HapticsDevice {
 public:
  void play(HapticPreset preset) override { played_.push_back(preset); }
  const std::vector<HapticPreset>& played() const { return played_; }
  // How many times the preset was played.
  int count(HapticPreset preset) const {
    return static_cast<int>(std::count(played_.begin(), played_.end(), preset));
  }
  void clear() { played_.clear(); }

 private:
  std::vector<HapticPreset> played_;
};

}  // namespace engine
