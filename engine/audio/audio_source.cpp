/*
 * Turns a request for a sound effect into one call on the engine's audio device, once the clip and
 * then the component's state have passed their checks.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/scene_object.h"

namespace engine {

void AudioSource::setVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::playOneShot(const AudioClip& clip, float volumeScale) {
  if (!clip.isSet()) {
    log::warning("playOneShot without a clip on '" + sceneObject().name() + "': set the clip in the scene",
                 &sceneObject());
    return;
  }
  if (!isActiveAndEnabled()) {
    log::warning("cannot play '" + clip.name + "' on the disabled or inactive audio source of '" +
                     sceneObject().name() + "': enable it first",
                 &sceneObject());
    return;
  }
  // Both factors lie in 0..1, so the product does too: a source at 0.5 with a scale of 3 plays at
  // 0.5.
  engine().audioDevice().playOnce(clip, volume_ * std::clamp(volumeScale, 0.0f, 1.0f));
}

}  // namespace engine
