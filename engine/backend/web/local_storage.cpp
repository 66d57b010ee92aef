/*
 * Carries storage calls over to the page's JavaScript: keys and values go out as NUL-terminated
 * copies, and returned strings pass through one helper that takes ownership of them.
 */
#include "engine/backend/web/local_storage.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/backend/web/js_imports.h"

namespace engine {
namespace {

// Takes a string the page allocated.
std::optional<std::string> adopt(char* text) {
  if (!text) return std::nullopt;
  // Copied before the buffer is freed. Null was answered above, so a stored empty string still
  // counts as present.
  std::string out(text);
  std::free(text);
  return out;
}

}  // namespace

std::shared_ptr<LocalStorage> LocalStorage::open(std::string* why) {
  if (std::optional<std::string> problem = adopt(picstack_storage_problem())) {
    if (why) *why = *problem;
    return nullptr;
  }
  return std::make_shared<LocalStorage>();
}

std::optional<std::string> LocalStorage::get(std::string_view key) const {
  // A string_view need not end in NUL, hence the copy, which lives until the call returns.
  return adopt(picstack_storage_get(std::string(key).c_str()));
}

bool LocalStorage::set(std::string_view key, std::string_view value) {
  return picstack_storage_set(std::string(key).c_str(), std::string(value).c_str()) != 0;
}

bool LocalStorage::remove(std::string_view key) { return picstack_storage_remove(std::string(key).c_str()) != 0; }

std::vector<std::string> LocalStorage::keys(std::string_view prefix) const {
  // A null answer reads as an empty list, and unparsable text as a non-array, so neither throws.
  const nlohmann::json list =
      nlohmann::json::parse(adopt(picstack_storage_keys(std::string(prefix).c_str())).value_or("[]"), nullptr, false);
  std::vector<std::string> out;
  if (!list.is_array()) return out;
  for (const nlohmann::json& key : list)
    if (key.is_string()) out.push_back(key.get<std::string>());
  return out;
}

}  // namespace engine
