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

std::string FileSystem::ReadAllText(const std::string& filePath, std::uintmax_t maxBytes) {
  return ReadAllTextOnAndroid(filePath, maxBytes);
}

std::string FileSystem::ReadAllTextOnAndroid(const std::string& filePath, std::uintmax_t maxBytes) {
  // The engine's request is synchronous: it has finished when it returns.
  engine::ReadResult read;
  if (filePath.find("://") != std::string::npos) {
    const engine::AppData requester{fs::path(), fs::path()};
    read = requester.request(filePath, maxBytes);
  } else {
    read = engine::AppData::readFile(fs::path(filePath), maxBytes);
  }
  if (!read.ok) throw FileSystemError(read.error);
  return std::move(read.text);
}

std::optional<nlohmann::json> FileSystem::LoadJson(const std::string& filePath, std::uintmax_t maxBytes) {
  const std::string text = ReadAllText(filePath, maxBytes);
  if (text.empty()) return std::nullopt;
  return nlohmann::json::parse(text);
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

namespace {

// One container on the way down to the value being checked, and where in it the walk is.
struct Frame {
  const nlohmann::json* node;
  nlohmann::json::const_iterator next;
  std::size_t index = 0;          // of the child being checked, in an array
  const std::string* key = nullptr;  // of the child being checked, in an object
};

// "LevelData[2][0]": the field, then the place of each container's current child.
std::string PathOf(std::string_view field, const std::vector<Frame>& frames) {
  std::string path(field);
  for (const Frame& frame : frames)
    path += frame.key ? "." + *frame.key : "[" + std::to_string(frame.index) + "]";
  return path;
}

}  // namespace

void FileSystem::RequireNumbers(const nlohmann::json& value, std::string_view path, JsonNumbers numbers) {
  constexpr auto lowest = static_cast<double>(std::numeric_limits<std::int32_t>::min());
  constexpr auto highest = static_cast<double>(std::numeric_limits<std::int32_t>::max());
  constexpr auto floatMax = static_cast<double>(std::numeric_limits<float>::max());
  std::vector<Frame> frames;
  const auto check = [&](const nlohmann::json& node) {
    const auto refuse = [&](const std::string& what) { throw JsonNumberError(PathOf(path, frames) + ": " + what); };
    const auto outsideIntegers = [&] { refuse("the number " + node.dump() + " is outside the 32-bit integer range"); };
    switch (node.type()) {
      case nlohmann::json::value_t::number_integer: {
        const auto v = node.get<std::int64_t>();
        if (numbers != JsonNumbers::Decimal &&
            (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()))
          outsideIntegers();
        break;
      }
      case nlohmann::json::value_t::number_unsigned:
        if (numbers != JsonNumbers::Decimal &&
            node.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
          outsideIntegers();
        break;
      case nlohmann::json::value_t::number_float: {
        const auto v = node.get<double>();
        if (numbers == JsonNumbers::Whole) refuse("the number " + node.dump() + " is not a whole number");
        if (numbers == JsonNumbers::Decimal && !(std::isfinite(v) && std::fabs(v) <= floatMax))
          refuse("the number " + node.dump() + " is beyond the range of a single-precision number");
        if (numbers == JsonNumbers::InRange && !(std::isfinite(v) && v >= lowest && v <= highest)) outsideIntegers();
        break;
      }
      case nlohmann::json::value_t::boolean:
        if (numbers != JsonNumbers::InRange) refuse(node.dump() + " stands where a number belongs");
        break;
      default:
        break;
    }
  };

  // Depth first in reading order, with a stack of its own, so that deeply nested text can exhaust
  // neither the call stack nor memory (the path of a value is built only when it is refused).
  if (!value.is_structured()) return check(value);
  frames.push_back({&value, value.begin()});
  while (!frames.empty()) {
    Frame& top = frames.back();
    if (top.next == top.node->end()) {
      frames.pop_back();
      continue;
    }
    if (top.node->is_object()) {
      top.key = &top.next.key();
    } else if (top.next != top.node->begin()) {
      ++top.index;
    }
    const nlohmann::json& child = *top.next;
    ++top.next;
    if (child.is_structured()) {
      frames.push_back({&child, child.begin()});
    } else {
      check(child);
    }
  }
}

}  // namespace tq::vorn::framework::io
