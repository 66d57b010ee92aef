#pragma once
// What a backend's sound output must do. The headless backend records every call; SDL plays it.

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// A sound asset: a name for logs and records, and the file it comes from.
struct AudioClip {
  std::string name;
  std::filesystem::path path;
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Plays the clip once at a volume (0..1).
  virtual void playOnce(const AudioClip& clip, float volume) = 0;
  // Starts the clip looping; returns a voice id for stopLoop.
  virtual int startLoop(const AudioClip& clip, float volume) = 0;
  virtual void stopLoop(int voice) = 0;
};

}  // namespace engine
