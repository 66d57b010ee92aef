#pragma once
// FileSystem: reads and writes records as UTF-8 JSON files. A path with "://" is a URL and is read
// through the engine's request (the read-only data folder is addressed that way on some platforms);
// any other path is read from the file system.
//
// Failures are thrown, not caught here: FileSystemError for a file that cannot be read or written,
// nlohmann::json exceptions for text that is not JSON or does not fit the record, and
// JsonNumberError for a number no record field can hold. Callers that read outside data catch them.

#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace tq::vorn::framework::io {

struct FileSystemError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct JsonNumberError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Records whose numbers are all whole (level files) specialise this to true: the JSON reader would
// otherwise read true as 1 and 1.7 as 1, turning a broken file into a wrong record without a word.
template <class T>
struct JsonWholeNumbers : std::false_type {};

class FileSystem {
 public:
  // Writes `value` as JSON text, creating missing folders, replacing the file, with no byte-order mark.
  template <class T>
  static void Save(const std::string& filePath, const T& value) {
    const nlohmann::json json = value;
    WriteAllText(filePath, json.dump(4, ' ', false, nlohmann::json::error_handler_t::replace));
  }

  // The record in the file; nothing when the file is empty.
  template <class T>
  static std::optional<T> Load(const std::string& filePath) {
    const std::string text = ReadAllText(filePath);
    if (text.empty()) return std::nullopt;
    const nlohmann::json json = nlohmann::json::parse(text);
    RequireRepresentableNumbers(json, JsonWholeNumbers<T>::value);
    return json.get<T>();
  }

  static std::string ReadAllText(const std::string& filePath);

  // Throws JsonNumberError when some number in the tree lies outside the 32-bit integer range:
  // converting it to an int or float field would be undefined, and no record holds such a value.
  // With wholeNumbersOnly, also when a value is a fraction or a true/false where a number belongs.
  static void RequireRepresentableNumbers(const nlohmann::json& json, bool wholeNumbersOnly = false);

 private:
  static std::string ReadAllTextOnAndroid(const std::string& filePath);
  static void WriteAllText(const std::string& filePath, const std::string& text);
};

}  // namespace tq::vorn::framework::io
