#pragma once
// Haptics: the engine's haptic feedback service (engine.haptics()). Game code plays presets here and
// never reaches for the backend's device; whether the player wants haptics is the game's setting.

#include <string_view>

#include "engine/haptics/haptics_device.h"

namespace engine {

class Engine;

class Haptics {
 public:
  explicit Haptics(Engine& engine) : engine_(engine) {}

  // Plays the preset once on the backend's device (headless: recorded).
  void play(HapticPreset preset);

 private:
  Engine& engine_;
};

std::string_view toString(HapticPreset preset);

}  // namespace engine
