#include "engine/core/app_data.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#ifndef PICSTACK_VERSION
#error "PICSTACK_VERSION must be defined by the build"
#endif

namespace engine {
namespace fs = std::filesystem;

AppData::AppData(fs::path dataPath, fs::path userPath)
    : dataPath_(std::move(dataPath)), userPath_(std::move(userPath)) {}

std::string_view AppData::version() { return PICSTACK_VERSION; }

namespace {

// What a path that is not a regular file is instead, in a player's words.
std::string kindOf(fs::file_type type) {
  switch (type) {
    case fs::file_type::directory: return "a folder";
    case fs::file_type::fifo: return "a FIFO";
    case fs::file_type::character: return "a character device";
    case fs::file_type::block: return "a block device";
    case fs::file_type::socket: return "a socket";
    default: return "not a regular file";
  }
}

}  // namespace

std::optional<std::string> AppData::refusalOf(const fs::path& path, std::uintmax_t maxBytes) {
  // The file's kind and size come before it is opened: opening a FIFO would wait for a writer forever.
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (ec) return ec.message();
  if (status.type() != fs::file_type::regular) return "it is " + kindOf(status.type()) + ", not a regular file";
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec) return ec.message();
  if (size > maxBytes)
    return "it holds " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) +
           " a file of this kind may have";
  return std::nullopt;
}

std::optional<std::string> AppData::writeFileDurably(const fs::path& path, std::string_view bytes) {
  std::error_code ec;
  const fs::path folder = path.parent_path();
  if (!folder.empty()) fs::create_directories(folder, ec);
  if (ec) return "cannot create the folder '" + folder.string() + "': " + ec.message();
  const fs::path side = fs::path(path).concat(".new");
  const auto failed = [&](const char* what) {
    const std::string reason = std::string("cannot ") + what + " '" + side.string() + "': " + std::strerror(errno);
    fs::remove(side, ec);
    return reason;
  };
  const int fd = ::open(side.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return failed("create");
  for (std::size_t at = 0; at < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      return failed("write");
    }
    at += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) {
    ::close(fd);
    return failed("flush");
  }
  if (::close(fd) != 0) return failed("close");
  fs::rename(side, path, ec);
  if (ec) {
    fs::remove(side, ec);
    return "cannot put '" + path.string() + "' in place: " + ec.message();
  }
  // The rename itself is on the disk once the folder is.
  if (const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return std::nullopt;
}

ReadResult AppData::readFile(const fs::path& path, std::uintmax_t maxBytes) {
  ReadResult result;
  const auto fail = [&](const std::string& why) {
    result.error = "cannot read '" + path.string() + "': " + why;
    return result;
  };
  if (std::optional<std::string> refusal = refusalOf(path, maxBytes)) return fail(*refusal);

  errno = 0;
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return fail(errno ? std::generic_category().message(errno) : "it cannot be opened");
  // Read to the end rather than trust the size: a file may grow, and some report no size at all.
  std::string text;
  char buffer[64 * 1024];
  while (true) {
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
    if (got > 0) {
      if (text.size() + got > maxBytes)
        return fail("it holds more than the " + std::to_string(maxBytes) + " bytes a file of this kind may have");
      text.append(buffer, got);
    }
    if (got < sizeof buffer) break;
  }
  if (std::ferror(file.get())) return fail(errno ? std::generic_category().message(errno) : "a read failed");
  result.ok = true;
  result.text = std::move(text);
  return result;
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

ReadResult AppData::request(std::string_view url, std::uintmax_t maxBytes) const {
  const std::optional<fs::path> path = pathFromFileUrl(url);
  if (!path) {
    ReadResult refused;
    refused.error = "cannot request '" + std::string(url) + "': only file:// URLs are served, there is no network";
    return refused;
  }
  return readFile(*path, maxBytes);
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
