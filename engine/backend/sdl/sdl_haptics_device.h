#pragma once
// SdlHapticsDevice: the haptic presets as rumbles of the first rumble device SDL finds (a phone's
// vibrator, a game pad). Without one, playing a preset does nothing.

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
  bool initialised_ = false;
};

}  // namespace engine
