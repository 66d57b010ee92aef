#pragma once
// AudioClip: a sound asset, named for logs and records, and the file it is played from.
// Scenes hold clips by value; a default-constructed clip is "no clip" and plays nothing.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AppData;

struct AudioClip {
  std::string name;
  std::filesystem::path path;

  bool isSet() const { return !path.empty(); }

  // The clip at a path relative to the data folder ("Sounds/Pop1.mp3"), named after the file's stem.
  // Nothing, with an error naming the full path, when no such file exists or is on its way.
  static std::optional<AudioClip> load(const AppData& appData, std::string_view relativePath);
};

}  // namespace engine
