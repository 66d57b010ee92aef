#pragma once
// MusicSource: a looping track that plays while its component is enabled and its object active in the
// hierarchy, and stops when either goes off. Switching the music means activating its object.

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

namespace engine {

class MusicSource : public Component {
 public:
  MusicSource() = default;
  explicit MusicSource(AudioClip clip, float volume = 1.0f);

  const AudioClip& clip() const { return clip_; }
  // Replaces the track; a playing track restarts with the new clip.
  void setClip(AudioClip clip);
  float volume() const { return volume_; }
  // Clamped to 0..1; takes effect the next time the track starts.
  void setVolume(float volume);

  bool isPlaying() const { return voice_ > 0; }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  void start();
  void stop();

  AudioClip clip_;
  float volume_ = 1.0f;
  int voice_ = 0;
};

}  // namespace engine
