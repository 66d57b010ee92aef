#pragma once
// What a backend's haptic output must do. The headless backend records every call.

namespace engine {

enum class HapticPreset { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact };

class HapticsDevice {
 public:
  virtual ~HapticsDevice() = default;
  virtual void play(HapticPreset preset) = 0;
};

}  // namespace engine
