#include "engine/audio/audio_clip.h"

#include <system_error>

#include "engine/core/app_data.h"
#include "engine/core/log.h"

namespace engine {

std::optional<AudioClip> AudioClip::load(const AppData& appData, std::string_view relativePath) {
  const std::filesystem::path path = appData.dataPath() / std::filesystem::path(relativePath);
  std::error_code ec;
  // A sound still on its way (the browser's) plays once it is here.
  if (!appData.coming(path) && !std::filesystem::is_regular_file(path, ec)) {
    log::error("the sound '" + std::string(relativePath) + "' is missing: no file at '" + path.string() +
               "'; it will not be played");
    return std::nullopt;
  }
  return AudioClip{path.stem().string(), path};
}

}  // namespace engine
