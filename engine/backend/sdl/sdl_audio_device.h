#pragma once
// SdlAudioDevice: sound clips and looping music through SDL2_mixer. When no audio device opens the
// game goes on silently: one warning, then every call does nothing.

#include <map>
#include <set>
#include <string>

#include "engine/audio/audio_device.h"

struct Mix_Chunk;

namespace engine {

class SdlAudioDevice final : public AudioDevice {
 public:
  SdlAudioDevice();
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  bool isOpen() const { return open_; }
  void playOnce(const AudioClip& clip, float volume) override;
  int startLoop(const AudioClip& clip, float volume) override;
  void stopLoop(int voice) override;
  // Holds every sound while the app is in the background.
  void setPaused(bool paused);

 private:
  Mix_Chunk* chunkFor(const AudioClip& clip);
  int play(const AudioClip& clip, float volume, int loops);

  bool open_ = false;
  std::map<std::string, Mix_Chunk*> chunks_;
  std::set<std::string> failed_;
  struct Loop {
    int channel;
    Mix_Chunk* chunk;
  };
  std::map<int, Loop> loops_;
  int nextVoice_ = 1;
};

}  // namespace engine
