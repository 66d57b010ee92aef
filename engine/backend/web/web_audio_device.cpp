/*
 * Forwards sound calls to the page's Web Audio, each guarded by whether the constructor got a
 * context open.
 */
#include "engine/backend/web/web_audio_device.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/backend/web/js_imports.h"
#include "engine/core/log.h"

namespace engine {

WebAudioDevice::WebAudioDevice() {
  if (char* problem = picstack_audio_open()) {
    log::warning(std::string("no audio context opens (") + problem + "); the game plays silently");
    // The page allocated the reason, so it is freed here, after the warning has copied it.
    std::free(problem);
    return;
  }
  open_ = true;
}

void WebAudioDevice::playOnce(const AudioClip& clip, float volume) {
  if (!open_ || !clip.isSet()) return;
  picstack_audio_play(clip.path.c_str(), std::clamp(volume, 0.0f, 1.0f), 0);
}

int WebAudioDevice::startLoop(const AudioClip& clip, float volume) {
  // 0 is also the page's answer when nothing will play, so callers see one value for no voice.
  if (!open_ || !clip.isSet()) return 0;
  return picstack_audio_play(clip.path.c_str(), std::clamp(volume, 0.0f, 1.0f), 1);
}

void WebAudioDevice::stopLoop(int voice) {
  // Skips that 0, so stopping a loop that never started does nothing.
  if (open_ && voice > 0) picstack_audio_stop(voice);
}

void WebAudioDevice::setHidden(bool hidden) {
  if (open_) picstack_audio_set_hidden(hidden ? 1 : 0);
}

}  // namespace engine
