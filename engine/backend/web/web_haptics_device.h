#pragma once
// WebHapticsDevice: haptic presets as vibration patterns through navigator.vibrate, on the browsers
// that have it (most phones' but Safari's); elsewhere nothing happens. Browsers vibrate only once
// the player has touched the page.

#include "engine/haptics/haptics_device.h"

namespace engine {

class WebHapticsDevice final : public HapticsDevice {
 public:
  void play(HapticPreset preset) override;
};

}  // namespace engine
