#include "engine/core/app_data.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#ifndef PICSTACK_VERSION
#error "PICSTACK_VERSION must be defined by the build"
#endif

namespace engine {
namespace fs = std::filesystem;

AppData::AppData(fs::path dataPath, fs::path userPath)
    : dataPath_(std::move(dataPath)), userPath_(std::move(userPath)) {}

std::string_view AppData::version() { return PICSTACK_VERSION; }

std::optional<std::string> AppData::readFile(const fs::path& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(buffer).str();
}

std::optional<fs::path> AppData::pathFromFileUrl(std::string_view url) {
  constexpr std::string_view scheme = "file://";
  if (url.size() < scheme.size()) return std::nullopt;
  // Schemes are case-insensitive ("FILE://" is the same URL).
  for (std::size_t i = 0; i < scheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return std::nullopt;
  std::string_view rest = url.substr(scheme.size());
  // A query or a fragment is not part of the path (a '?' or '#' in a file name comes encoded).
  rest = rest.substr(0, rest.find_first_of("?#"));
  // "file://localhost/x" and "file:///x" both name /x; any other host is not ours to read.
  if (rest.substr(0, 10) == "localhost/") rest.remove_prefix(9);
  if (rest.empty() || rest.front() != '/') return std::nullopt;

  std::string decoded;
  decoded.reserve(rest.size());
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const char c = rest[i];
    if (c == '%' && i + 2 < rest.size()) {
      const auto hex = [](char h) -> int {
        if (h >= '0' && h <= '9') return h - '0';
        if (h >= 'a' && h <= 'f') return h - 'a' + 10;
        if (h >= 'A' && h <= 'F') return h - 'A' + 10;
        return -1;
      };
      const int hi = hex(rest[i + 1]);
      const int lo = hex(rest[i + 2]);
      if (hi >= 0 && lo >= 0) {
        // An encoded NUL would cut the path short where the file is opened: no such URL is valid.
        if (hi == 0 && lo == 0) return std::nullopt;
        decoded.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    decoded.push_back(c);
  }
  return fs::path(decoded);
}

WebResponse AppData::request(std::string_view url) const {
  WebResponse response;
  const std::optional<fs::path> path = pathFromFileUrl(url);
  if (!path) {
    response.error = "cannot request '" + std::string(url) + "': only file:// URLs are served, there is no network";
    return response;
  }
  std::optional<std::string> text = readFile(*path);
  if (!text) {
    response.error = "cannot read '" + path->string() + "'";
    return response;
  }
  response.ok = true;
  response.text = std::move(*text);
  return response;
}

fs::path AppData::defaultDataPath(const fs::path& executable) {
  std::error_code ec;
  fs::path exe = fs::weakly_canonical(executable, ec);
  if (ec) exe = executable;
  const fs::path dir = exe.parent_path();
  for (const fs::path& candidate : {dir / "data", dir.parent_path() / "data"}) {
    if (fs::is_directory(candidate, ec)) return candidate;
  }
  return dir / "data";
}

fs::path AppData::defaultUserPath() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "picstack";
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "share" / "picstack";
  return fs::current_path() / "picstack-user";
}

}  // namespace engine
