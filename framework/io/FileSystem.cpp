#include "framework/io/FileSystem.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

#include "engine/core/app_data.h"

namespace tq::vorn::framework::io {

namespace fs = std::filesystem;

std::string FileSystem::ReadAllText(const std::string& filePath) { return ReadAllTextOnAndroid(filePath); }

std::string FileSystem::ReadAllTextOnAndroid(const std::string& filePath) {
  if (filePath.find("://") != std::string::npos) {
    // The engine's request is synchronous: it has finished when it returns. A failed request
    // delivers no bytes, which reads as an empty text.
    const engine::AppData requester{fs::path(), fs::path()};
    engine::WebResponse response = requester.request(filePath);
    return response.ok ? std::move(response.text) : std::string();
  }
  std::optional<std::string> text = engine::AppData::readFile(fs::path(filePath));
  if (!text) throw FileSystemError("cannot read '" + filePath + "'");
  return std::move(*text);
}

void FileSystem::WriteAllText(const std::string& filePath, const std::string& text) {
  const fs::path path(filePath);
  const fs::path folder = path.parent_path();
  std::error_code ec;
  if (!folder.empty() && !fs::is_directory(folder, ec)) {
    fs::create_directories(folder, ec);
    if (ec) throw FileSystemError("cannot create the folder '" + folder.string() + "': " + ec.message());
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw FileSystemError("cannot open '" + filePath + "' for writing");
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  if (!out) throw FileSystemError("cannot write '" + filePath + "'");
}

void FileSystem::RequireRepresentableNumbers(const nlohmann::json& json, bool wholeNumbersOnly) {
  constexpr auto lowest = static_cast<double>(std::numeric_limits<std::int32_t>::min());
  constexpr auto highest = static_cast<double>(std::numeric_limits<std::int32_t>::max());
  // Iterative, so that deeply nested text cannot exhaust the stack.
  std::vector<const nlohmann::json*> pending{&json};
  while (!pending.empty()) {
    const nlohmann::json& node = *pending.back();
    pending.pop_back();
    switch (node.type()) {
      case nlohmann::json::value_t::object:
      case nlohmann::json::value_t::array:
        for (const nlohmann::json& child : node) pending.push_back(&child);
        break;
      case nlohmann::json::value_t::number_integer: {
        const auto v = node.get<std::int64_t>();
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
          throw JsonNumberError("the number " + node.dump() + " is outside the 32-bit integer range");
        break;
      }
      case nlohmann::json::value_t::number_unsigned:
        if (node.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
          throw JsonNumberError("the number " + node.dump() + " is outside the 32-bit integer range");
        break;
      case nlohmann::json::value_t::boolean:
        if (wholeNumbersOnly) throw JsonNumberError(node.dump() + " stands where a whole number belongs");
        break;
      case nlohmann::json::value_t::number_float: {
        if (wholeNumbersOnly) throw JsonNumberError("the number " + node.dump() + " is not a whole number");
        const auto v = node.get<double>();
        if (!std::isfinite(v) || v < lowest || v > highest)
          throw JsonNumberError("the number " + node.dump() + " is outside the 32-bit integer range");
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace tq::vorn::framework::io
