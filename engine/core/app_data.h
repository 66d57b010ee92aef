#pragma once
// App data access: the read-only data folder, reading whole text files by path or by URL, and the
// app's version string.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A whole file read into memory, or why it was not: a file read by path, or a request for a URL.
// There is no network: only file:// URLs are served.
struct ReadResult {
  bool ok = false;
  std::string text;   // the whole content, when ok
  std::string error;  // why it failed, when not ok: names the file and gives the system's reason
};

class AppData {
 public:
  AppData(std::filesystem::path dataPath, std::filesystem::path userPath);

  // The read-only data folder (data/ of the build, or --data-dir).
  const std::filesystem::path& dataPath() const { return dataPath_; }
  // The per-user writable folder (the store and the analytics log live here).
  const std::filesystem::path& userPath() const { return userPath_; }

  // Reads a file given by a file:// URL, as readFile does. Any other scheme fails: the game has no network.
  ReadResult request(std::string_view url, std::uintmax_t maxBytes = kDefaultMaxBytes) const;

  // The version string of the app, from the project version of the build ("0.1.0").
  static std::string_view version();

  // What readFile reads at most unless told otherwise: more than any data file of the game holds.
  static constexpr std::uintmax_t kDefaultMaxBytes = std::uintmax_t{64} << 20;
  // Reads a whole regular file (a link to one is followed) as bytes. A folder, a FIFO, a device or a
  // file of more than maxBytes is refused without being read, so that no data file can block the game
  // or fill its memory; the error says which and, for a file that cannot be opened, what the system said.
  static ReadResult readFile(const std::filesystem::path& path, std::uintmax_t maxBytes = kDefaultMaxBytes);
  // Why readFile would refuse the path before reading it (not a regular file, larger than maxBytes,
  // or what the system said when asked about it); nothing when it may be read.
  static std::optional<std::string> refusalOf(const std::filesystem::path& path,
                                              std::uintmax_t maxBytes = kDefaultMaxBytes);
  // Writes a whole file so that it is either the old file or the new one whatever ends the game
  // meanwhile: into a file beside it, flushed to the disk, then renamed over it (the folder is made
  // when missing). Nothing when it was written; else why not, naming the file.
  static std::optional<std::string> writeFileDurably(const std::filesystem::path& path, std::string_view bytes);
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
