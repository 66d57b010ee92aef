/*
 * Holds at most one rumble device for the object's lifetime and plays presets on it. The
 * constructor leaves haptic_ null when no device can rumble, which play checks first. Otherwise
 * the preset becomes a strength and a length, and the pacer decides whether the rumble is sent.
 */
#include "engine/backend/sdl/sdl_haptics_device.h"

#include <SDL.h>

#include <chrono>

#include "engine/core/log.h"

namespace engine {
namespace {

struct Rumble {
  float strength;
  Uint32 milliseconds;
};

Rumble rumbleFor(HapticPreset preset) {
  switch (preset) {
    case HapticPreset::Selection: return {0.25f, 15};
    case HapticPreset::Success: return {0.6f, 70};
    case HapticPreset::Warning: return {0.7f, 90};
    case HapticPreset::Failure: return {0.9f, 140};
    case HapticPreset::LightImpact: return {0.3f, 20};
    case HapticPreset::MediumImpact: return {0.5f, 30};
    case HapticPreset::HeavyImpact: return {0.8f, 45};
  }
  // Reached only by a value outside the named presets, which then feels like a medium impact.
  return {0.5f, 30};
}

}  // namespace

SdlHapticsDevice::SdlHapticsDevice() {
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
  // Kept apart from haptic_: the subsystem has to be quit even when no device was kept.
  initialised_ = true;
  for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
    SDL_Haptic* haptic = SDL_HapticOpen(i);
    if (!haptic) continue;
    if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) {
      haptic_ = haptic;
      log::info(std::string("haptics through '") + (SDL_HapticName(i) ? SDL_HapticName(i) : "a rumble device") + "'");
    } else {
      SDL_HapticClose(haptic);
    }
  }
}

SdlHapticsDevice::~SdlHapticsDevice() {
  // The device is closed while its subsystem is still up.
  if (haptic_) SDL_HapticClose(haptic_);
  if (initialised_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlHapticsDevice::play(HapticPreset preset) {
  if (!haptic_) return;
  const Rumble rumble = rumbleFor(preset);
  const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  // The pacer takes seconds, so 15 ms goes in as 0.015. A refused request is dropped, not queued.
  if (!pacer_.admit(now, rumble.milliseconds / 1000.0)) return;
  SDL_HapticRumblePlay(haptic_, rumble.strength, rumble.milliseconds);
}

}  // namespace engine
