#pragma once
// What a backend's sound output must do. The headless backend records every call; SDL plays it.

#include "engine/audio/audio_clip.h"

namespace engine {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Plays the clip once at a volume (0..1), over whatever else is playing.
  virtual void playOnce(const AudioClip& clip, float volume) = 0;
  // Starts the clip looping; returns a positive voice id for stopLoop, or 0 or less when nothing plays.
  virtual int startLoop(const AudioClip& clip, float volume) = 0;
  // Stops a loop started by startLoop; an id that plays nothing is ignored.
  virtual void stopLoop(int voice) = 0;
};

}  // namespace engine
