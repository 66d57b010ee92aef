#pragma once
// WebAudioDevice: sound clips and looping music through the browser's Web Audio (web_audio.js).
// Clips are decoded by the browser from the module's files on first use. Browsers keep audio
// suspended until the player first touches, clicks or types; sounds asked for before then are not
// played, and music starts with that first touch. Where no audio context opens the game goes on
// silently: one warning, then every call does nothing.

#include "engine/audio/audio_device.h"

namespace engine {

class WebAudioDevice final : public AudioDevice {
 public:
  WebAudioDevice();

  void playOnce(const AudioClip& clip, float volume) override;
  int startLoop(const AudioClip& clip, float volume) override;
  void stopLoop(int voice) override;
  // Holds every sound while the page is hidden.
  void setHidden(bool hidden);

 private:
  bool open_ = false;
};

}  // namespace engine
