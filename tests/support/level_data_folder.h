#pragma once
// A data folder like the repository's data/ with level files of the test's own: pictures, sprites,
// sounds and fonts are links to data/, LevelDatas holds a link to data's camera file and the given
// level files. Removed with everything in it at the end.

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <system_error>

namespace testing_support {

class LevelDataFolder {
 public:
  // Level file number -> its JSON text.
  LevelDataFolder(const std::filesystem::path& source, const std::map<int, std::string>& levels) {
    namespace fs = std::filesystem;
    static std::atomic<int> counter{0};
    path_ = fs::temp_directory_path() /
            ("picstack-levels-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::create_directories(path_ / "LevelDatas");
    for (const fs::directory_entry& entry : fs::directory_iterator(source))
      if (entry.path().filename() != "LevelDatas") fs::create_symlink(entry.path(), path_ / entry.path().filename());
    fs::create_symlink(source / "LevelDatas" / "Camera.json", path_ / "LevelDatas" / "Camera.json");
    for (const auto& [number, json] : levels) {
      char name[64];
      std::snprintf(name, sizeof name, "LevelData_%04d.json", number);
      std::ofstream(path_ / "LevelDatas" / name) << json;
    }
  }
  ~LevelDataFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  LevelDataFolder(const LevelDataFolder&) = delete;
  LevelDataFolder& operator=(const LevelDataFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace testing_support
