#pragma once
// AudioSource: the component sound effects are played on. It plays clips once, each over the others.

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

namespace engine {

class AudioSource : public Component {
 public:
  AudioSource() = default;
  explicit AudioSource(float volume) { setVolume(volume); }

  // The source's own volume (0..1); a clip plays at this times its volume scale.
  float volume() const { return volume_; }
  void setVolume(float volume);

  // Plays the clip once at the volume scale (clamped to 0..1). A source that is disabled or whose
  // object is inactive plays nothing and logs a warning; so does a clip that was never set.
  void playOneShot(const AudioClip& clip, float volumeScale = 1.0f);

 private:
  float volume_ = 1.0f;
};

}  // namespace engine
