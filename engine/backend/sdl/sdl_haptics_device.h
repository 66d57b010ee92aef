#pragma once
// SdlHapticsDevice: the haptic presets as rumbles of the first rumble device SDL finds (a phone's
// vibrator, a game pad), paced so that a burst of requests feels as a few ticks (HapticPacer).
// Without one, playing a preset does nothing.

#include "engine/haptics/haptic_pacer.h"
#include "engine/haptics/haptics_device.h"

struct _SDL_Haptic;

namespace engine {

class SdlHapticsDevice final : public HapticsDevice {
 public:
  SdlHapticsDevice();
  ~SdlHapticsDevice() override;
  SdlHapticsDevice(const SdlHapticsDevice&) = delete;
  SdlHapticsDevice& operator=(const SdlHapticsDevice&) = delete;

  void play(HapticPreset preset) override;

 private:
  _SDL_Haptic* haptic_ = nullptr;
  HapticPacer pacer_;
  bool initialised_ = false;
};

}  // namespace engine
