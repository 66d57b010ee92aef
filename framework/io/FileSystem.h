#pragma once
// FileSystem: reads and writes records as UTF-8 JSON files. A path with "://" is a URL and is read
// through the engine's request (the read-only data folder is addressed that way on some platforms);
// any other path is read from the file system.
//
// Failures are thrown, not caught here: FileSystemError for a file that cannot be read or written
// (with the system's reason), nlohmann::json exceptions for text that is not JSON or does not fit the
// record, and JsonNumberError for a number the record's field cannot hold. Callers that read outside
// data catch them.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace tq::vorn::framework::io {

struct FileSystemError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct JsonNumberError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// What a field's numbers may be. The JSON reader would otherwise read true as 1, 1.7 as 1 and
// 99999999999 as whatever its low bits say, turning a broken file into a wrong record without a word.
enum class JsonNumbers {
  Whole,     // 32-bit integers only: no fraction (not even 1.0), no true or false
  Decimal,   // any finite number a float holds; no true or false
  InRange,   // any number within the 32-bit integer range, so that no conversion is undefined
};

struct JsonField {
  std::string name;
  JsonNumbers numbers;
};

// The record's own fields with what their numbers may be; only these are checked, so a key that no
// field reads is ignored whatever it holds. Records specialise it; the default takes the keys the
// record's writer writes, Whole for an int, Decimal for a float and InRange for anything else.
template <class T>
struct JsonNumberFields {
  static const std::vector<JsonField>& Of();
};

class FileSystem {
 public:
  // What Load reads at most unless told otherwise.
  static constexpr std::uintmax_t DefaultMaxBytes = std::uintmax_t{64} << 20;

  // Writes `value` as JSON text, creating missing folders, replacing the file, with no byte-order mark.
  template <class T>
  static void Save(const std::string& filePath, const T& value) {
    const nlohmann::json json = value;
    WriteAllText(filePath, json.dump(4, ' ', false, nlohmann::json::error_handler_t::replace));
  }

  // The record in the file; nothing when the file is empty. A file larger than maxBytes is refused.
  template <class T>
  static std::optional<T> Load(const std::string& filePath, std::uintmax_t maxBytes = DefaultMaxBytes) {
    std::optional<nlohmann::json> json = LoadJson(filePath, maxBytes);
    if (!json) return std::nullopt;
    return FromJson<T>(*json);
  }

  // The JSON value in the file; nothing when the file is empty.
  static std::optional<nlohmann::json> LoadJson(const std::string& filePath,
                                                std::uintmax_t maxBytes = DefaultMaxBytes);

  // The record a JSON value holds, its own fields' numbers checked first (JsonNumberFields).
  template <class T>
  static T FromJson(const nlohmann::json& json) {
    if (json.is_object())
      for (const JsonField& field : JsonNumberFields<T>::Of())
        if (const auto it = json.find(field.name); it != json.end()) RequireNumbers(*it, field.name, field.numbers);
    return json.get<T>();
  }

  // Throws JsonNumberError, naming the place ("LevelData[2][0]: 2.9 is not a whole number"), when a
  // number or a true/false under `value` is not what `numbers` allows.
  static void RequireNumbers(const nlohmann::json& value, std::string_view path, JsonNumbers numbers);

  static std::string ReadAllText(const std::string& filePath, std::uintmax_t maxBytes = DefaultMaxBytes);

 private:
  static std::string ReadAllTextOnAndroid(const std::string& filePath, std::uintmax_t maxBytes);
  static void WriteAllText(const std::string& filePath, const std::string& text);
};

template <class T>
const std::vector<JsonField>& JsonNumberFields<T>::Of() {
  static const std::vector<JsonField> fields = [] {
    // The keys of a default record are the keys its writer writes: the record's own fields.
    const nlohmann::json record = T{};
    std::vector<JsonField> own;
    for (auto it = record.begin(); it != record.end(); ++it) {
      JsonNumbers numbers = JsonNumbers::InRange;
      if (it->is_number_integer()) numbers = JsonNumbers::Whole;
      if (it->is_number_float()) numbers = JsonNumbers::Decimal;
      own.push_back({it.key(), numbers});
    }
    return own;
  }();
  return fields;
}

}  // namespace tq::vorn::framework::io
