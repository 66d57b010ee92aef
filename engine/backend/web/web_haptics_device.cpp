#include "engine/backend/web/web_haptics_device.h"

#include <chrono>
#include <numeric>
#include <vector>

#include "engine/backend/web/js_imports.h"

namespace engine {
namespace {

// Milliseconds on, off, on...: the impacts one short pulse by weight, the notifications a pattern
// a player tells apart without looking.
std::vector<int> patternOf(HapticPreset preset) {
  switch (preset) {
    case HapticPreset::Selection: return {10};
    case HapticPreset::LightImpact: return {15};
    case HapticPreset::MediumImpact: return {25};
    case HapticPreset::HeavyImpact: return {40};
    case HapticPreset::Success: return {30, 60, 40};
    case HapticPreset::Warning: return {40, 80, 40};
    case HapticPreset::Failure: return {60, 60, 60, 60, 60};
  }
  return {25};
}

}  // namespace

void WebHapticsDevice::play(HapticPreset preset) {
  const std::vector<int> pattern = patternOf(preset);
  const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  if (!pacer_.admit(now, std::accumulate(pattern.begin(), pattern.end(), 0) / 1000.0)) return;
  picstack_page_vibrate(pattern.data(), static_cast<int>(pattern.size()));
}

}  // namespace engine
