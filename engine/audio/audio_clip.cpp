#include "engine/audio/audio_clip.h"

#include <limits>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/app_data.h"
#include "engine/core/log.h"

namespace engine {

std::optional<AudioClip> AudioClip::load(const AppData& appData, std::string_view relativePath) {
  const std::filesystem::path path = appData.dataPath() / std::filesystem::path(relativePath);
  std::error_code ec;
  // A link that leads nowhere is as missing as no file; anything else that is there but no sound
  // file (a FIFO, a device, a folder) is said for what it is.
  if (!std::filesystem::exists(path, ec)) {
    log::error(fmt::format("the sound '{}' is missing: no file at '{}'; it will not be played", relativePath,
                           path.string()));
    return std::nullopt;
  }
  if (const std::optional<std::string> refusal = AppData::refusalOf(path, std::numeric_limits<std::uintmax_t>::max())) {
    log::error(fmt::format("the sound '{}' cannot be played from '{}': {}; it will not be played", relativePath,
                           path.string(), *refusal));
    return std::nullopt;
  }
  return AudioClip{path.stem().string(), path};
}

}  // namespace engine
