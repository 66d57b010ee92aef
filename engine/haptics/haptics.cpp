/*
 * Passes presets to the haptics device, fetched from the engine on each call, and gives presets
 * printable names.
 */
#include "engine/haptics/haptics.h"

#include "engine/engine.h"
#include "engine/haptics/haptics_device.h"

namespace engine {

void Haptics::play(HapticPreset preset) { engine_.hapticsDevice().play(preset); }

std::string_view toString(HapticPreset preset) {
  switch (preset) {
    case HapticPreset::Selection: return "Selection";
    case HapticPreset::Success: return "Success";
    case HapticPreset::Warning: return "Warning";
    case HapticPreset::Failure: return "Failure";
    case HapticPreset::LightImpact: return "LightImpact";
    case HapticPreset::MediumImpact: return "MediumImpact";
    case HapticPreset::HeavyImpact: return "HeavyImpact";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "?";
}

}  // namespace engine
