#pragma once
// WebHapticsDevice: haptic presets as vibration patterns through navigator.vibrate, on the browsers
// that have it (most phones' but Safari's), paced so that a burst of requests feels as a few ticks
// (HapticPacer); elsewhere nothing happens. The page vibrates only once the player has touched it.

#include "engine/haptics/haptic_pacer.h"
#include "engine/haptics/haptics_device.h"

namespace engine {

class WebHapticsDevice final : public HapticsDevice {
 public:
  void play(HapticPreset preset) override;

 private:
  HapticPacer pacer_;
};

}  // namespace engine
