/*
 * Keeps at most one looping voice on the audio device; voice_ holds its number, or 0 when nothing
 * plays.
 */
#include "engine/audio/music_source.h"

#include <algorithm>

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/scene_object.h"

namespace engine {

MusicSource::MusicSource(AudioClip clip, float volume) : clip_(std::move(clip)) { setVolume(volume); }

void MusicSource::setClip(AudioClip clip) {
  // Not isPlaying(): a source that was enabled without a clip is silent, and starts here once it
  // gets one.
  const bool restart = isActiveAndEnabled();
  // start() does nothing while a voice is held, so the old loop must end first.
  stop();
  clip_ = std::move(clip);
  if (restart) start();
}

void MusicSource::setVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

void MusicSource::onEnable() { start(); }

void MusicSource::onDisable() { stop(); }

void MusicSource::start() {
  if (isPlaying()) return;
  if (!clip_.isSet()) {
    log::warning("the music source of '" + sceneObject().name() + "' has no clip: set one in the scene",
                 &sceneObject());
    return;
  }
  const int voice = engine().audioDevice().startLoop(clip_, volume_);
  voice_ = voice > 0 ? voice : 0;
}

void MusicSource::stop() {
  if (!isPlaying()) return;
  engine().audioDevice().stopLoop(voice_);
  voice_ = 0;
}

}  // namespace engine
