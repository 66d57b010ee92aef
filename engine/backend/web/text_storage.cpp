/*
 * Keeps text values in a sorted map that lives only in memory.
 */
#include "engine/backend/web/text_storage.h"

namespace engine {

std::optional<std::string> MemoryTextStorage::get(std::string_view key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

bool MemoryTextStorage::set(std::string_view key, std::string_view value) {
  if (refuseWrites_) return false;
  values_.insert_or_assign(std::string(key), std::string(value));
  return true;
}

// Removing an absent key still succeeds; only refused writes give false.
bool MemoryTextStorage::remove(std::string_view key) {
  if (refuseWrites_) return false;
  if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
  return true;
}

std::vector<std::string> MemoryTextStorage::keys(std::string_view prefix) const {
  std::vector<std::string> out;
  // Sorted order keeps keys with one prefix side by side, so the walk stops at the first mismatch;
  // an empty prefix takes all.
  for (auto it = values_.lower_bound(prefix); it != values_.end() && it->first.starts_with(prefix); ++it)
    out.push_back(it->first);
  return out;
}

// Writes straight into the map, so refuseWrites_ does not stop it.
void MemoryTextStorage::copyFrom(const TextStorage& from, std::string_view prefix) {
  for (const std::string& key : from.keys(prefix))
    if (std::optional<std::string> value = from.get(key)) values_.insert_or_assign(key, std::move(*value));
}

}  // namespace engine
