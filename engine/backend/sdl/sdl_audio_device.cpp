/*
 * Plays clips on SDL_mixer channels and caches each loaded chunk by path until the destructor.
 * Both kinds of playback go through play, which loads on demand and takes a free channel. Loops
 * are known outside by voice numbers instead of channels, because the mixer reuses a channel once
 * its sound ends. With the device closed, chunkFor returns null and so nothing starts.
 */
#include "engine/backend/sdl/sdl_audio_device.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/log.h"

namespace engine {
namespace {

// Sounds that can play at once; when all are busy, a new one gets no channel and is dropped.
constexpr int kChannels = 24;

int mixerVolume(float volume) {
  // Clamped first, then scaled to the mixer's 0 to 128: a volume of 0.5 gives 64.
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

SdlAudioDevice::SdlAudioDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::warning(std::string("no audio device (") + SDL_GetError() + "); the game plays silently");
    return;
  }
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    log::warning(std::string("the audio device does not open (") + Mix_GetError() + "); the game plays silently");
    // Balances the init above, since the destructor returns early when the device is not open.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  Mix_AllocateChannels(kChannels);
  open_ = true;
}

SdlAudioDevice::~SdlAudioDevice() {
  if (!open_) return;
  // Channels stop before their chunks are freed, and the chunks go before the mixer closes.
  Mix_HaltChannel(-1);
  for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioDevice::chunkFor(const AudioClip& clip) {
  if (!open_ || !clip.isSet()) return nullptr;
  const std::string key = clip.path.string();
  if (const auto it = chunks_.find(key); it != chunks_.end()) return it->second;
  if (failed_.count(key)) return nullptr;
  Mix_Chunk* chunk = Mix_LoadWAV(key.c_str());
  if (!chunk) {
    // Once per file: a clip played every drop would otherwise flood the log.
    failed_.insert(key);
    log::error("cannot play the sound '" + key + "' (" + Mix_GetError() + "); it stays silent");
    return nullptr;
  }
  chunks_.emplace(key, chunk);
  return chunk;
}

int SdlAudioDevice::play(const AudioClip& clip, float volume, int loops) {
  Mix_Chunk* chunk = chunkFor(clip);
  if (!chunk) return -1;
  // Channel -1 asks for the first free one; loops counts repeats, so 0 plays once and -1 plays
  // without end.
  const int channel = Mix_PlayChannel(-1, chunk, loops);
  // A channel keeps the volume of its previous sound, so it is set for every play.
  if (channel >= 0) Mix_Volume(channel, mixerVolume(volume));
  return channel;
}

void SdlAudioDevice::playOnce(const AudioClip& clip, float volume) { play(clip, volume, 0); }

int SdlAudioDevice::startLoop(const AudioClip& clip, float volume) {
  const int channel = play(clip, volume, -1);
  // Voices are numbered from 1, so 0 can mean that nothing started.
  if (channel < 0) return 0;
  // A one-shot may have been given the channel of a loop that ended; that loop's voice is gone.
  for (auto it = loops_.begin(); it != loops_.end();)
    it = it->second.channel == channel ? loops_.erase(it) : std::next(it);
  const int voice = nextVoice_++;
  loops_[voice] = {channel, Mix_GetChunk(channel)};
  return voice;
}

void SdlAudioDevice::stopLoop(int voice) {
  const auto it = loops_.find(voice);
  if (it == loops_.end()) return;
  // Only halt the channel if it still plays this loop; it may have been handed to another sound.
  if (Mix_Playing(it->second.channel) && Mix_GetChunk(it->second.channel) == it->second.chunk) Mix_HaltChannel(it->second.channel);
  // Forgotten even when the channel was not halted, so a second stop of the same voice does
  // nothing.
  loops_.erase(it);
}

void SdlAudioDevice::setPaused(bool paused) {
  if (!open_) return;
  if (paused) Mix_Pause(-1);
  else Mix_Resume(-1);
}

}  // namespace engine
