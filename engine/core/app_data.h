#pragma once
// App data access: the read-only data folder, reading whole text files by path or by URL, and the
// app's version string.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What a request for a URL delivered. There is no network: only file:// URLs are served.
struct WebResponse {
  bool ok = false;
  std::string text;   // the whole body, when ok
  std::string error;  // why it failed, when not ok
};

class AppData {
 public:
  AppData(std::filesystem::path dataPath, std::filesystem::path userPath);

  // The read-only data folder (data/ of the build, or --data-dir).
  const std::filesystem::path& dataPath() const { return dataPath_; }
  // The per-user writable folder (the store and the analytics log live here).
  const std::filesystem::path& userPath() const { return userPath_; }

  // Reads a file given by a file:// URL. Any other scheme fails: the game has no network.
  WebResponse request(std::string_view url) const;

  // The version string of the app, from the project version of the build ("0.1.0").
  static std::string_view version();

  // Reads a whole file as bytes; nothing when it cannot be opened or read.
  static std::optional<std::string> readFile(const std::filesystem::path& path);
  // The data/ folder found relative to the running executable (beside it, or one level up).
  static std::filesystem::path defaultDataPath(const std::filesystem::path& executable);
  // The platform's per-user data folder for the game ($XDG_DATA_HOME/picstack, ~/.local/share/picstack).
  static std::filesystem::path defaultUserPath();
  // The path a file:// URL names (host empty or "localhost"), percent-decoded, without query or
  // fragment; nothing when the text is not such a URL or encodes a NUL.
  static std::optional<std::filesystem::path> pathFromFileUrl(std::string_view url);

 private:
  std::filesystem::path dataPath_;
  std::filesystem::path userPath_;
};

}  // namespace engine
